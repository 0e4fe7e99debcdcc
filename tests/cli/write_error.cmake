# SPDX-License-Identifier: MIT
# The tool's output cannot be written: to /dev/full, or to a closed
# standard output. It must say so and exit with 3, whatever the command:
#   cmake -DTOOL=... -DARGS=a|b -DHOW=full|closed -P write_error.cmake
string(REPLACE "|" ";" args "${ARGS}")
if(HOW STREQUAL "full")
  execute_process(COMMAND ${TOOL} ${args} OUTPUT_FILE /dev/full
    RESULT_VARIABLE status ERROR_VARIABLE err)
else()
  list(JOIN args " " joined)
  execute_process(COMMAND sh -c "exec \"$0\" ${joined} >&-" ${TOOL}
    RESULT_VARIABLE status ERROR_VARIABLE err)
endif()
message("exit ${status}\nstderr:\n${err}")
if(NOT status STREQUAL "3")
  message(FATAL_ERROR "exit status ${status}, want 3")
endif()
if(NOT err MATCHES "^subrf: write error: ")
  message(FATAL_ERROR "no write error reported")
endif()
