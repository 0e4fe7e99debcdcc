# SPDX-License-Identifier: MIT
# Fails if the code holds a fused multiply-add instruction (x86-64's FMA3
# and AVX-512 forms; AArch64's scalar and NEON forms; PowerPC's, VSX's and
# RISC-V's): the routines round every product by itself, on every path.
# CODE is a list of objects, of which ONLY, if given, names the ones to
# read (by the source's name); each of FUNCTIONS, if given, must be among
# the functions listed.
#   cmake -DOBJDUMP=... -DCODE=objects... [-DONLY=name] [-DFUNCTIONS=names...] -P no_fused_multiply_add.cmake
if(ONLY)
  list(FILTER CODE INCLUDE REGEX "/${ONLY}\\.[^/]*$")
  if(NOT CODE)
    message(FATAL_ERROR "no object of ${ONLY} among the objects given")
  endif()
endif()
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${CODE} RESULT_VARIABLE status
  OUTPUT_VARIABLE listing ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -d ${CODE} failed: ${err}")
endif()
string(REGEX MATCHALL "\n[^\n]*[ \t](v?fn?m(add|sub)[a-z0-9.]*|fml[as][a-z0-9]*|x[sv]n?m(add|sub)[a-z0-9]*)[ \t][^\n]*"
  fused "${listing}")
# A listing without a single function would pass for the wrong reason.
if(NOT listing MATCHES "\n[0-9a-f]+ <[^>\n]+>:\n")
  message(FATAL_ERROR "${OBJDUMP} shows no function in ${CODE}")
endif()
foreach(function IN LISTS FUNCTIONS)
  if(NOT listing MATCHES "\n[0-9a-f]+ <${function}>:\n")
    message(FATAL_ERROR "${OBJDUMP} shows no function ${function} in ${CODE}")
  endif()
endforeach()
if(fused)
  list(LENGTH fused count)
  list(SUBLIST fused 0 5 first)
  message(FATAL_ERROR "${count} fused multiply-add instructions in ${CODE}, as:${first}")
endif()
message("no fused multiply-add in ${CODE}, ${FUNCTIONS} included")
