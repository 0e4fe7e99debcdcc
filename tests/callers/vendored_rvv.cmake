# SPDX-License-Identifier: MIT
# A vendored copy with the RISC-V vector builds, as docs/vendoring.md
# makes one: the library's sources and headers copied, its commands for
# the vector builds run as they stand but for the compiler (clang++-19
# there, this build's CXX and TARGET here), and the C caller, which
# checks the known cases' bits, linked with the six objects and run on a
# hart without the vector extension and on one of each VLEN given.
#   cmake -DDOC=docs/vendoring.md -DSOURCE_DIR=... -DCXX=... -DCC=... -DNM=... -DTARGET=riscv64-linux-gnu
#         "-DEMULATOR=qemu-riscv64;-L;..." -DLENGTHS=128|256 -DWORK=... -P vendored_rvv.cmake
cmake_policy(VERSION 3.25)
string(REPLACE "|" ";" lengths "${LENGTHS}")
file(READ "${DOC}" doc)
if(NOT doc MATCHES "\n### The RISC-V vector path\n.*\n```sh\n(for n in [^`]*clang\\+\\+-19 [^`]*)```\n")
  message(FATAL_ERROR "${DOC} gives no commands that build the RISC-V vector path of a copy")
endif()
set(commands "${CMAKE_MATCH_1}")
string(REPLACE "clang++-19 " "\"${CXX}\" --target=${TARGET} " commands "${commands}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/copy")
file(GLOB headers "${SOURCE_DIR}/subrf/*.h")
file(COPY ${headers} ${SOURCE_DIR}/subrf/subrf.cpp ${SOURCE_DIR}/subrf/subrf_array.cpp
  ${SOURCE_DIR}/subrf/subrf_array_rvv.cpp DESTINATION "${WORK}/copy")
message("building the copy with:\n${commands}")
execute_process(COMMAND sh -e -c "${commands}" WORKING_DIRECTORY "${WORK}/copy"
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the commands that build the copy fail:\n${err}")
endif()
file(GLOB objects "${WORK}/copy/*.o")
list(LENGTH objects count)
if(NOT count EQUAL 6)
  message(FATAL_ERROR "the copy's commands make ${count} objects, not the two sources' and four vector builds'")
endif()
# The chooser is built to call the vector builds: a copy whose
# subrf_array.o does not would take the scalar loop, with the same bits.
execute_process(COMMAND ${NM} -u ${WORK}/copy/subrf_array.o OUTPUT_VARIABLE undefined RESULT_VARIABLE status)
foreach(length IN LISTS lengths)
  if(NOT undefined MATCHES "_ZN9subrf_rvv[0-9]rvv${length}[0-9]")
    message(FATAL_ERROR "the copy's subrf_array.o does not call the vector build of VLEN ${length}:\n${undefined}")
  endif()
endforeach()
execute_process(COMMAND ${CC} --target=${TARGET} -std=gnu11 -O2 -ffp-contract=off -I${WORK}/copy
    ${SOURCE_DIR}/tests/callers/c_caller.c ${objects} -lm -o ${WORK}/c_caller
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the C caller does not build against the copy:\n${err}")
endif()
set(cpus rv64 ${lengths})
foreach(cpu IN LISTS cpus)
  if(NOT cpu STREQUAL "rv64")
    set(cpu "rv64,v=true,vlen=${cpu}")
  endif()
  execute_process(COMMAND ${EMULATOR} -cpu ${cpu} ${WORK}/c_caller RESULT_VARIABLE status OUTPUT_VARIABLE out)
  message("on ${cpu}:\n${out}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the C caller against the copy on ${cpu}: exit ${status}")
  endif()
endforeach()
