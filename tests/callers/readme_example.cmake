# SPDX-License-Identifier: MIT
# Compiles a C example of the README exactly as it stands with COMPILER
# (the first under HEADING, by default the quick start's),
# links it with the build's own C compiler and flags (LINKER, LINK_FLAGS,
# separated by '|'), runs it, and checks that it prints what its comment
# says:
#   cmake -DREADME=... -DCOMPILER=... -DLINKER=... -DLINK_FLAGS=... -DINCLUDE=...
#         -DLIBRARY=... -DWORK=... -P readme_example.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../readme_block.cmake)
if(NOT HEADING)
  set(HEADING "## Quick start")
endif()
readme_block("${README}" "${HEADING}" "```c" example)
if(NOT example MATCHES "/\\* prints ([^*]*) \\*/")
  message(FATAL_ERROR "the example does not say what it prints")
endif()
set(want "${CMAKE_MATCH_1}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/demo.c" "${example}")
execute_process(COMMAND ${COMPILER} -std=c11 -Wall -Wextra -Werror -c -o "${WORK}/demo.o"
    "${WORK}/demo.c" -I${INCLUDE}
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${COMPILER} could not compile the README's example:\n${err}")
endif()
string(REPLACE "|" ";" link_flags "${LINK_FLAGS}")
execute_process(COMMAND ${LINKER} ${link_flags} -o "${WORK}/demo" "${WORK}/demo.o" ${LIBRARY} -lm
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not link the README's example:\n${err}")
endif()
execute_process(COMMAND "${WORK}/demo" RESULT_VARIABLE status OUTPUT_VARIABLE out)
string(STRIP "${out}" out)
message("${COMPILER}: ${out}")
if(NOT status EQUAL 0 OR NOT out STREQUAL want)
  message(FATAL_ERROR "printed '${out}' (exit ${status}), the README says '${want}'")
endif()
