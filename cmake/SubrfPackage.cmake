# SPDX-License-Identifier: MIT
# Debian packages from the build: cpack -G DEB in a build configured with
# -DBUILD_SHARED_LIBS=ON -DSUBRF_STATIC_TOO=ON -DSUBRF_DEB_PACKAGES=ON (the
# package preset) makes
#   libsubrf1     the shared library
#   libsubrf-dev  the header, static library, CMake package, pkg-config file
#   subrf         the tool and its manual page
set(SUBRF_DEB_MAINTAINER_UNSET "The subrf developers <maintainer@subrf.invalid>")
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(subrf_deb_maintainer_default "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(subrf_deb_maintainer_default "${SUBRF_DEB_MAINTAINER_UNSET}")
endif()
set(SUBRF_DEB_MAINTAINER "${subrf_deb_maintainer_default}" CACHE STRING
  "Maintainer field of the Debian packages (default: DEBFULLNAME <DEBEMAIL>)")
set(SUBRF_HOMEPAGE "" CACHE STRING "Homepage field of the Debian packages (none if empty)")

set(SUBRF_DEB_RUNTIME libsubrf${PROJECT_VERSION_MAJOR})
set(CPACK_PACKAGE_NAME subrf)
set(CPACK_PACKAGE_VENDOR "The subrf developers")
# Who ships the packages is the packager's to say (SUBRF_DEB_MAINTAINER, or
# Debian's DEBFULLNAME and DEBEMAIL). The default's address is under the
# reserved domain .invalid, which reaches no one and says so.
set(CPACK_PACKAGE_CONTACT "${SUBRF_DEB_MAINTAINER}")
if(SUBRF_DEB_MAINTAINER STREQUAL SUBRF_DEB_MAINTAINER_UNSET)
  message(STATUS "subrf: the Debian packages name no maintainer; set SUBRF_DEB_MAINTAINER "
    "(or DEBFULLNAME and DEBEMAIL) to ship them")
endif()
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev tool)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# No Homepage field unless the packager names one.
if(SUBRF_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SUBRF_HOMEPAGE}")
endif()

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${SUBRF_DEB_RUNTIME})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY "=")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/deb/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_BINARY_DIR}/deb/triggers)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack also writes postinst and postrm scripts that call ldconfig into a
# package with a library under /usr/lib, and no setting stops it; the
# trigger above does that work, so the scripts are taken out of the built
# package again.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/subrf_deb_drop_ldconfig_scripts.cmake)
# The default library calls no other library, not even the C library's, so
# it lists none as needed: lintian's warning of that is answered here.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/deb/lintian-overrides
  "# The routines call nothing outside the library; it needs no other library.\n"
  "${SUBRF_DEB_RUNTIME}: shared-library-lacks-prerequisites [usr/lib/*/libsubrf.so.*]\n")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/deb/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME ${SUBRF_DEB_RUNTIME} COMPONENT runtime)
# Each description's synopsis is the project's own one-line description.
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
  "Three support routines for a math library's single-precision complex
functions: reduction of a float modulo pi, the series for the complex
tangent's denominator near its poles, and cosh and sinh of one float
together. Every result is specified to the bit and is the same on every
platform.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libsubrf-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${SUBRF_DEB_RUNTIME} (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEV_PACKAGE_ARCHITECTURE_INDEPENDENT OFF)
set(CPACK_DEBIAN_DEV_DESCRIPTION
  "The development files: the header subrf.h, the static library, the CMake
package (find_package) and the pkg-config file of subrf, and the manual
page of its routines.")

set(CPACK_DEBIAN_TOOL_PACKAGE_NAME subrf)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION math)
set(CPACK_DEBIAN_TOOL_PACKAGE_SHLIBDEPS ON)
# The tool's own library comes from the runtime package of this build.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_CURRENT_BINARY_DIR})
set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS "${SUBRF_DEB_RUNTIME} (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_TOOL_DESCRIPTION
  "The subrf tool runs the conformance check of the library (its known cases
and a sweep over every float) and prints what each routine gives for the
numbers it is given, with their bits.")
# Each component's documentation under the name of its Debian package:
# the licence as its copyright file, the changelog, and in Debian's form
# the release's changelog entry, compressed as Debian installs them.
string(TIMESTAMP SUBRF_RELEASE_DATE "%a, %d %b %Y 00:00:00 +0000" UTC)
file(WRITE ${SUBRF_DOC_DIR}/changelog
  "subrf (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
  "  * Release ${PROJECT_VERSION}; its changes are in CHANGELOG.md beside this file.\n\n"
  " -- ${SUBRF_DEB_MAINTAINER}  ${SUBRF_RELEASE_DATE}\n")

foreach(component_package runtime:libsubrf${PROJECT_VERSION_MAJOR} dev:libsubrf-dev tool:subrf)
  string(REPLACE ":" ";" pair ${component_package})
  list(GET pair 0 component)
  list(GET pair 1 package)
  set(dir ${CMAKE_INSTALL_DATADIR}/doc/${package})
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${dir} RENAME copyright COMPONENT ${component})
  install(FILES ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION ${dir} COMPONENT ${component})
  subrf_install_compressed(${SUBRF_DOC_DIR}/changelog changelog ${dir} ${component})
endforeach()

include(CPack)
