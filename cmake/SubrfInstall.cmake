include(CMakePackageConfigHelpers)

install(TARGETS subrf EXPORT subrfTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(SUBRF_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/subrf)
install(EXPORT subrfTargets NAMESPACE subrf:: DESTINATION ${SUBRF_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/subrfConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/subrfConfig.cmake
  INSTALL_DESTINATION ${SUBRF_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/subrfConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/subrfConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/subrfConfigVersion.cmake
  DESTINATION ${SUBRF_CMAKE_DIR})

# pkg-config: the paths are written relative to ${prefix} where they lie
# under it, and as given where CMAKE_INSTALL_LIBDIR or ..._INCLUDEDIR is
# absolute. With a relative libdir the prefix is found from the file's own
# place, so that `cmake --install --prefix DIR` gives a working file too.
# A static link from C needs libm besides the library.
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
if(SUBRF_LIBM)
  set(SUBRF_PC_LIBS_PRIVATE "-lm")
  # A static-only install is linked like a static library even without
  # --static, so libm goes with it.
  if(NOT BUILD_SHARED_LIBS)
    string(APPEND SUBRF_PC_LIBS " -lm")
  endif()
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/subrf.pc.in ${CMAKE_CURRENT_BINARY_DIR}/subrf.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/subrf.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
