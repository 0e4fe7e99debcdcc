# SPDX-License-Identifier: MIT
# Debian packages from the build: cpack -G DEB in a build configured with
# -DBUILD_SHARED_LIBS=ON -DSUBRF_STATIC_TOO=ON (the package preset) makes
#   libsubrf1     the shared library
#   libsubrf-dev  the header, static library, CMake package, pkg-config file
#   subrf         the tool and its manual page
set(SUBRF_DEB_RUNTIME libsubrf${PROJECT_VERSION_MAJOR})
set(CPACK_PACKAGE_NAME subrf)
set(CPACK_PACKAGE_VENDOR "The subrf developers")
set(CPACK_PACKAGE_CONTACT "The subrf developers <subrf-devel@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev tool)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/subrf")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${SUBRF_DEB_RUNTIME})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY "=")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/deb/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_BINARY_DIR}/deb/triggers)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)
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
include(CPack)
