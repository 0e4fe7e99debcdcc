# SPDX-License-Identifier: MIT
# 'subrf_accuracy MODE --out FILE': the file is written beside FILE and
# renamed onto it only when whole. A write that fails half-way (a file
# size limit stands in for a full disk) exits 3 with one line naming the
# file and the error of the write that failed (EFBIG), and leaves FILE as
# it was and nothing beside it.
#   cmake -DTOOL=... -DDIR=scratch -P accuracy_out.cmake
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}")
set(target "${DIR}/table.md")

function(expect_alone what)
  file(GLOB left RELATIVE "${DIR}" "${DIR}/*")
  if(NOT left STREQUAL "table.md")
    message(FATAL_ERROR "${what}: the folder holds '${left}', want table.md alone")
  endif()
endfunction()

# Whole: what standard output gets.
execute_process(COMMAND ${TOOL} table OUTPUT_VARIABLE printed RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR printed STREQUAL "")
  message(FATAL_ERROR "subrf_accuracy table exits ${status}")
endif()
file(WRITE "${target}" "old\n")
execute_process(COMMAND ${TOOL} table --out "${target}" RESULT_VARIABLE status ERROR_VARIABLE err)
file(READ "${target}" written)
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT written STREQUAL printed)
  message(FATAL_ERROR "table --out exits ${status}, says '${err}', and wrote\n${written}")
endif()
expect_alone("after a whole write")

# Cut short: at most 4 blocks of 512 bytes, where the map is some 70 KB.
file(WRITE "${target}" "old\n")
execute_process(COMMAND sh -c "trap '' XFSZ; ulimit -f 4 && exec \"$0\" map 40 1 --out \"$1\"" ${TOOL} "${target}"
  RESULT_VARIABLE status ERROR_VARIABLE err)
message("cut short: exit ${status}, stderr: ${err}")
file(READ "${target}" written)
if(NOT status EQUAL 3 OR NOT err MATCHES "^subrf_accuracy: write error: [^\n]*table\\.md: File too large\n$")
  message(FATAL_ERROR "a write cut short exits ${status} and says '${err}'")
endif()
if(NOT written STREQUAL "old\n")
  message(FATAL_ERROR "a write cut short left the target as\n${written}")
endif()
expect_alone("after a write cut short")
file(REMOVE_RECURSE "${DIR}")
