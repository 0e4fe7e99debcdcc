# SPDX-License-Identifier: MIT
# A tool's output cannot be written: to /dev/full, to a closed standard
# output, or to one open for reading only. It must say so, with the error
# the system gave for the write that failed, and exit with 3, whatever the
# command:
#   cmake -DTOOL=... -DARGS=a|b -DHOW=full|closed|readonly [-DNAME=subrf_accuracy]
#     [-DEXIT=2 -DSTDERR=regex] -P write_error.cmake
# EXIT and STDERR stand for another outcome: a refused command line exits
# with 2 and its own line however standard output is.
string(REPLACE "|" ";" args "${ARGS}")
if(NOT DEFINED NAME)
  set(NAME subrf)
endif()
if(NOT DEFINED EXIT)
  set(EXIT 3)
  # ENOSPC and EBADF as the C library words them.
  if(HOW STREQUAL "full")
    set(STDERR "^${NAME}: write error: No space left on device\n$")
  else()
    set(STDERR "^${NAME}: write error: Bad file descriptor\n$")
  endif()
endif()
if(HOW STREQUAL "full")
  execute_process(COMMAND ${TOOL} ${args} OUTPUT_FILE /dev/full
    RESULT_VARIABLE status ERROR_VARIABLE err)
else()
  list(JOIN args " " joined)
  if(HOW STREQUAL "readonly")
    set(redirection "1</dev/null")
  else()
    set(redirection ">&-")
  endif()
  execute_process(COMMAND sh -c "exec \"$0\" ${joined} ${redirection}" ${TOOL}
    RESULT_VARIABLE status ERROR_VARIABLE err)
endif()
message("exit ${status}\nstderr:\n${err}")
if(NOT status STREQUAL "${EXIT}")
  message(FATAL_ERROR "exit status ${status}, want ${EXIT}")
endif()
if(NOT err MATCHES "${STDERR}")
  message(FATAL_ERROR "stderr does not match '${STDERR}'")
endif()
