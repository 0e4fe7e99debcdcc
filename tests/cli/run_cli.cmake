# SPDX-License-Identifier: MIT
# Runs the tool with ARGS (separated by '|') and checks its exit status and
# what it printed: cmake -DTOOL=... -DARGS=a|b -DEXIT=n [-DSTDOUT=regex]
# [-DSTDERR=regex] [-DEMULATOR=...] [-DEMPTY_LAST_ARG=ON] -P run_cli.cmake
string(REPLACE "|" ";" args "${ARGS}")
string(REPLACE "|" ";" emulator "${EMULATOR}")
if(EMPTY_LAST_ARG)
  execute_process(COMMAND ${emulator} ${TOOL} ${args} ""
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
else()
  execute_process(COMMAND ${emulator} ${TOOL} ${args}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()
message("exit ${status}\nstdout:\n${out}stderr:\n${err}")
if(NOT status STREQUAL "${EXIT}")
  message(FATAL_ERROR "exit status ${status}, want ${EXIT}")
endif()
if(DEFINED STDOUT AND NOT out MATCHES "${STDOUT}")
  message(FATAL_ERROR "stdout does not match '${STDOUT}'")
endif()
if(DEFINED STDERR AND NOT err MATCHES "${STDERR}")
  message(FATAL_ERROR "stderr does not match '${STDERR}'")
endif()
if(EXIT STREQUAL "2" AND NOT out STREQUAL "")
  message(FATAL_ERROR "refused input, yet something was printed on stdout")
endif()
