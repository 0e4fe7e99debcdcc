# SPDX-License-Identifier: MIT
include(CMakePackageConfigHelpers)

# Three components, as a distribution packages them: the shared library
# (runtime), the files to build against it (dev), and the tool (tool).
install(TARGETS subrf EXPORT subrfTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
if(TARGET subrf_static)
  install(TARGETS subrf_static ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
endif()

set(SUBRF_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/subrf)
install(EXPORT subrfTargets NAMESPACE subrf:: DESTINATION ${SUBRF_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/subrfConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/subrfConfig.cmake
  INSTALL_DESTINATION ${SUBRF_CMAKE_DIR})
# A release that changes any result raises the minor version, so only the
# same major and minor version satisfies a request.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/subrfConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/subrfConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/subrfConfigVersion.cmake
  DESTINATION ${SUBRF_CMAKE_DIR} COMPONENT dev)

# pkg-config: the paths are written relative to ${prefix} where they lie
# under it, and as given where CMAKE_INSTALL_LIBDIR or ..._INCLUDEDIR is
# absolute. With a relative libdir the prefix is found from the file's own
# place, so that `cmake --install --prefix DIR` gives a working file too.
# A static link from C needs libm besides the library only where
# _cchshf calls the platform's functions.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(SUBRF_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  set(SUBRF_PC_PREFIX "\${pcfiledir}")
  string(REPLACE "/" ";" pc_dir_parts "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
  foreach(part IN LISTS pc_dir_parts)
    if(NOT part STREQUAL "" AND NOT part STREQUAL ".")
      string(APPEND SUBRF_PC_PREFIX "/..")
    endif()
  endforeach()
endif()
foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    set(SUBRF_PC_${kind} "${CMAKE_INSTALL_${kind}}")
  else()
    set(SUBRF_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()
set(SUBRF_PC_LIBS_PRIVATE "")
set(SUBRF_PC_LIBS "-lsubrf")
if(SUBRF_LIBM AND SUBRF_HOST_LIBM)
  set(SUBRF_PC_LIBS_PRIVATE "-lm")
  # A static-only install is linked like a static library even without
  # --static, so libm goes with it.
  if(NOT BUILD_SHARED_LIBS)
    string(APPEND SUBRF_PC_LIBS " -lm")
  endif()
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/subrf.pc.in ${CMAKE_CURRENT_BINARY_DIR}/subrf.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/subrf.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT dev)

# Installs FILE as NAME, gzipped where gzip is found, into DESTINATION.
find_program(SUBRF_GZIP gzip)
set(SUBRF_DOC_DIR ${CMAKE_CURRENT_BINARY_DIR}/doc)
function(subrf_install_compressed file name destination component)
  if(SUBRF_GZIP)
    set(gz ${SUBRF_DOC_DIR}/${component}/${name}.gz)
    add_custom_command(OUTPUT ${gz}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${SUBRF_DOC_DIR}/${component}
      COMMAND ${SUBRF_GZIP} -9nc ${file} > ${gz}
      DEPENDS ${file} VERBATIM)
    string(MAKE_C_IDENTIFIER "subrf_gz_${component}_${name}" target)
    add_custom_target(${target} ALL DEPENDS ${gz})
    install(FILES ${gz} DESTINATION ${destination} COMPONENT ${component})
  else()
    install(FILES ${file} DESTINATION ${destination} RENAME ${name} COMPONENT ${component})
  endif()
endfunction()

# The section 3 pages, subrf(3) and one for each entry point, from their
# templates in man/ and the header's comments. They are written when the
# build is configured, as subrf(1) is, and again whenever the header or a
# template changes.
set(SUBRF_MAN3_PAGES subrf _redupif _ctansf _cchshf subrf_redupif_array subrf_ctansf_array subrf_cchshf_array)
set(SUBRF_MAN3_DIR ${CMAKE_CURRENT_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${SUBRF_MAN3_DIR})
set(subrf_man3_sources ${PROJECT_SOURCE_DIR}/subrf/subrf.h ${CMAKE_CURRENT_LIST_DIR}/subrf_manpage3.cmake)
foreach(page IN LISTS SUBRF_MAN3_PAGES)
  list(APPEND subrf_man3_sources ${PROJECT_SOURCE_DIR}/man/${page}.3.in)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${subrf_man3_sources})
execute_process(COMMAND ${CMAKE_COMMAND} -DHEADER=${PROJECT_SOURCE_DIR}/subrf/subrf.h
    -DVERSION=${PROJECT_VERSION} -DTEMPLATES=${PROJECT_SOURCE_DIR}/man -DOUT_DIR=${SUBRF_MAN3_DIR}
    -P ${CMAKE_CURRENT_LIST_DIR}/subrf_manpage3.cmake
  RESULT_VARIABLE subrf_man3_status)
if(NOT subrf_man3_status EQUAL 0)
  message(FATAL_ERROR "subrf: the section 3 manual pages could not be written from man/ and subrf.h")
endif()
foreach(page IN LISTS SUBRF_MAN3_PAGES)
  subrf_install_compressed(${SUBRF_MAN3_DIR}/${page}.3 ${page}.3 ${CMAKE_INSTALL_MANDIR}/man3 dev)
endforeach()

# The licence and the changelog: in one share/doc/subrf, or as the Debian
# packages hold them, one copy under each package's name.
option(SUBRF_DEB_PACKAGES "Lay the documentation out as the Debian packages hold it, and set up cpack to build them (the package preset)" OFF)
if(SUBRF_DEB_PACKAGES AND PROJECT_IS_TOP_LEVEL)
  include(${CMAKE_CURRENT_LIST_DIR}/SubrfPackage.cmake)
else()
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT runtime)
endif()
