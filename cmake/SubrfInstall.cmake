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
# absolute. A static link from C needs libm besides the library.
foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    set(SUBRF_PC_${kind} "${CMAKE_INSTALL_${kind}}")
  else()
    set(SUBRF_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()
set(SUBRF_PC_LIBS_PRIVATE "")
if(SUBRF_LIBM)
  set(SUBRF_PC_LIBS_PRIVATE "-lm")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/subrf.pc.in ${CMAKE_CURRENT_BINARY_DIR}/subrf.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/subrf.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
