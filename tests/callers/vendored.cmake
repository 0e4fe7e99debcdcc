# SPDX-License-Identifier: MIT
# The files the README's copy command names, copied alone into a directory,
# their sources compiled with the
# command the README gives for a vendored copy (EXTRA: what this target
# needs besides, such as SSE on i686), and linked with the C and C++
# callers, which check the known cases' bits:
#   cmake -DREADME=... -DSOURCE_DIR=... -DCXX=... -DCC=... -DEXTRA=... -DWORK=...
#         -P vendored.cmake
file(READ "${README}" readme)
if(NOT readme MATCHES "\n(c\\+\\+ -std=c\\+\\+20 [^\n]*) -c (subrf.cpp subrf_array.cpp)\n")
  message(FATAL_ERROR "the README gives no command for a vendored copy")
endif()
separate_arguments(options UNIX_COMMAND "${CMAKE_MATCH_1}")
separate_arguments(sources UNIX_COMMAND "${CMAKE_MATCH_2}")
list(REMOVE_AT options 0)  # the compiler: this build's
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/copy")
if(NOT readme MATCHES "\n(cp [^\n]*) third_party/subrf/\n")
  message(FATAL_ERROR "the README names no files for a vendored copy")
endif()
separate_arguments(copied UNIX_COMMAND "${CMAKE_MATCH_1}")
list(REMOVE_AT copied 0)  # cp
list(TRANSFORM copied PREPEND "${SOURCE_DIR}/")
file(COPY ${copied} DESTINATION "${WORK}/copy")
string(REPLACE ";" " " shown "${options}")
message("compiling the copy with: ${CXX} ${shown} ${EXTRA}")
execute_process(COMMAND ${CXX} ${options} ${EXTRA} -c ${sources}
  WORKING_DIRECTORY "${WORK}/copy" RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the copy does not compile:\n${err}")
endif()
function(run_caller name compiler language_options)
  execute_process(COMMAND ${compiler} ${language_options} -O2 ${EXTRA} -I${WORK}/copy
      ${SOURCE_DIR}/tests/callers/${name} ${WORK}/copy/subrf.o ${WORK}/copy/subrf_array.o -lm -o ${WORK}/${name}.bin
    RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} does not build against the copy:\n${err}")
  endif()
  execute_process(COMMAND ${WORK}/${name}.bin RESULT_VARIABLE status OUTPUT_VARIABLE out)
  message("${out}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} against the copy: exit ${status}")
  endif()
endfunction()
run_caller(c_caller.c ${CC} "-std=gnu11")
run_caller(cxx_caller.cpp ${CXX} "-std=c++20")
