# SPDX-License-Identifier: MIT
# A vendored copy as docs/vendoring.md makes one: its commands that make
# the directory and copy the files, run as they stand (from a root whose
# subrf/ is the library's, with DEST beside it), then the copy's sources
# compiled with the command it gives (EXTRA: what this target needs
# besides, such as SSE on i686) and no CMake, and linked with the C and
# C++ callers, which check the known cases' bits:
#   cmake -DDOC=docs/vendoring.md -DSOURCE_DIR=... -DCXX=... -DCC=... -DEXTRA=... -DWORK=...
#         -P vendored.cmake
file(READ "${DOC}" doc)
if(NOT doc MATCHES "\n```sh\n(DEST=[^\n]*\nmkdir -p [^\n]*\ncp [^\n]*\n)```\n")
  message(FATAL_ERROR "${DOC} gives no commands that make a vendored copy")
endif()
set(copy_commands "${CMAKE_MATCH_1}")
if(NOT doc MATCHES "\n(c\\+\\+ -std=c\\+\\+20 [^\n]*) -c (subrf.cpp subrf_array.cpp)\n")
  message(FATAL_ERROR "${DOC} gives no command that compiles a vendored copy")
endif()
separate_arguments(options UNIX_COMMAND "${CMAKE_MATCH_1}")
separate_arguments(sources UNIX_COMMAND "${CMAKE_MATCH_2}")
list(REMOVE_AT options 0)  # the compiler: this build's
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/root")
file(CREATE_LINK "${SOURCE_DIR}/subrf" "${WORK}/root/subrf" SYMBOLIC)
message("making the copy with:\n${copy_commands}")
execute_process(COMMAND sh -e -c "${copy_commands}" WORKING_DIRECTORY "${WORK}/root"
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the commands that make the copy fail:\n${err}")
endif()
string(REGEX MATCH "^DEST=([^\n]*)" ignored "${copy_commands}")
get_filename_component(copy "${WORK}/root/${CMAKE_MATCH_1}/third_party/subrf" ABSOLUTE)
file(GLOB copied RELATIVE "${copy}" "${copy}/*")
list(SORT copied)
message("the copy holds: ${copied}")
string(REPLACE ";" " " shown "${options}")
message("compiling the copy with: ${CXX} ${shown} ${EXTRA}")
execute_process(COMMAND ${CXX} ${options} ${EXTRA} -c ${sources}
  WORKING_DIRECTORY "${copy}" RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the copy does not compile:\n${err}")
endif()
function(run_caller name compiler language_options)
  execute_process(COMMAND ${compiler} ${language_options} -O2 ${EXTRA} -I${copy}
      ${SOURCE_DIR}/tests/callers/${name} ${copy}/subrf.o ${copy}/subrf_array.o -lm -o ${WORK}/${name}.bin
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
