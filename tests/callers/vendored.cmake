# SPDX-License-Identifier: MIT
# A vendored copy as docs/vendoring.md makes one: its commands that make
# the directory and copy the files, run as they stand (from a root whose
# subrf/ is the library's, with DEST beside it), then the copy's sources
# compiled with the command it gives (EXTRA: what this target needs
# besides, such as SSE on i686) and no CMake, and linked with the C and
# C++ callers, which check the known cases' bits:
#   cmake -DDOC=docs/vendoring.md -DREADME=README.md -DSOURCE_DIR=... -DCXX=... -DCC=... -DEXTRA=... -DWORK=...
#         -P vendored.cmake
cmake_policy(VERSION 3.25)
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
# The copy holds the four sources (the SVE and RISC-V vector lanes'
# compiled apart, each on its architecture alone) and every header they
# include, in turn, from subrf/, and nothing more; the README and the
# page count them.
set(copied_sources subrf.cpp subrf_array.cpp subrf_array_sve.cpp subrf_array_rvv.cpp)
set(needed ${copied_sources})
set(unread ${needed})
while(unread)
  list(POP_FRONT unread file)
  file(STRINGS "${SOURCE_DIR}/subrf/${file}" includes REGEX "^#[ ]*include \"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#[ ]*include \"([^\"]+)\".*" "\\1" header "${line}")
    if(EXISTS "${SOURCE_DIR}/subrf/${header}" AND NOT header IN_LIST needed)
      list(APPEND needed ${header})
      list(APPEND unread ${header})
    endif()
  endforeach()
endwhile()
list(SORT needed)
if(NOT copied STREQUAL needed)
  message(FATAL_ERROR "the copy holds ${copied}; the sources need ${needed}")
endif()
list(LENGTH needed files)
list(LENGTH copied_sources source_files)
math(EXPR headers "${files} - ${source_files}")
set(number_words zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen seventeen eighteen)
list(GET number_words ${headers} headers_word)
list(GET number_words ${files} files_word)
list(GET number_words ${source_files} sources_word)
file(READ "${README}" readme)
string(REGEX REPLACE "[ \n]+" " " readme "${readme}")
string(REGEX REPLACE "[ \n]+" " " prose "${doc}")
foreach(want "README:${sources_word} C++20 sources and ${headers_word} headers"
    "DOC:library's ${files_word} files" "DOC:and ${headers_word} headers, `subrf.h`")
  string(REGEX REPLACE "^([A-Z]+):.*" "\\1" where "${want}")
  string(REGEX REPLACE "^[A-Z]+:" "" want "${want}")
  if(where STREQUAL "README")
    string(FIND "${readme}" "${want}" at)
  else()
    string(FIND "${prose}" "${want}" at)
  endif()
  if(at EQUAL -1)
    message(FATAL_ERROR "the ${where} does not say '${want}' (the copy needs ${needed})")
  endif()
endforeach()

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

# The page's commands that link the tool with the copy, run as they stand
# (CLI and CONFORMANCE: this build's libraries, where the page builds them
# in build/check; c++: this build's compiler), then the check, at the
# stride of a quick one.
if(NOT CLI)
  return()
endif()
if(NOT doc MATCHES "\n### Checking the copy\n.*\n```sh\n(cmake --preset check[^\n]*)\n(c\\+\\+ [^`]*)\n(\\./subrf-copy check)\n```\n")
  message(FATAL_ERROR "${DOC} gives no commands that check a copy")
endif()
set(link_command "${CMAKE_MATCH_2}")
file(MAKE_DIRECTORY "${WORK}/root/build/check/tools" "${WORK}/root/build/check/conformance")
file(CREATE_LINK "${SOURCE_DIR}/tools" "${WORK}/root/tools" SYMBOLIC)
file(CREATE_LINK "${SOURCE_DIR}/conformance" "${WORK}/root/conformance" SYMBOLIC)
file(CREATE_LINK "${CLI}" "${WORK}/root/build/check/tools/libsubrf_cli.a" SYMBOLIC)
file(CREATE_LINK "${CONFORMANCE}" "${WORK}/root/build/check/conformance/libsubrf_conformance.a" SYMBOLIC)
message("linking the tool with the copy:\n${link_command}")
# The page's c++ is this build's compiler.
file(WRITE "${WORK}/bin/c++" "#!/bin/sh\nexec \"${CXX}\" \"$@\"\n")
file(CHMOD "${WORK}/bin/c++" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${WORK}/bin:$ENV{PATH}"
    sh -e -c "${copy_commands}${link_command}\n"
  WORKING_DIRECTORY "${WORK}/root" RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the commands that link the tool with the copy fail:\n${err}")
endif()
execute_process(COMMAND "${WORK}/root/subrf-copy" check --stride 997 RESULT_VARIABLE status OUTPUT_VARIABLE out)
message("${out}")
if(NOT status EQUAL 0 OR NOT out MATCHES "\nverdict: PASS")
  message(FATAL_ERROR "the tool linked with the copy: exit ${status}")
endif()
