# SPDX-License-Identifier: MIT
# Run by CPack after it has built the packages (CPACK_POST_BUILD_SCRIPTS):
# takes the ldconfig-only postinst and postrm out of the runtime package,
# whose ldconfig trigger does their work. A script with anything else in it
# is left alone, and so fails lintian as it should.
find_program(SUBRF_DPKG_DEB dpkg-deb REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  set(tree ${deb}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND ${SUBRF_DPKG_DEB} --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  set(dropped FALSE)
  foreach(script postinst postrm)
    set(file ${tree}/DEBIAN/${script})
    if(EXISTS ${file})
      file(STRINGS ${file} lines)
      list(FILTER lines EXCLUDE REGEX "^(#.*|[ \t]*|set -e|fi|then|exit 0|[ \t]*ldconfig|if \\[ \"\\$1\" = \"(configure|remove)\" \\]; then)$")
      if(lines STREQUAL "")
        file(REMOVE ${file})
        set(dropped TRUE)
      endif()
    endif()
  endforeach()
  if(dropped)
    execute_process(COMMAND ${SUBRF_DPKG_DEB} --root-owner-group --build ${tree} ${deb}
      OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  endif()
  file(REMOVE_RECURSE ${tree})
endforeach()
