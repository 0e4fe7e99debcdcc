# SPDX-License-Identifier: MIT
# Fails if the code holds a fused multiply-add instruction (x86-64's FMA3
# and AVX-512 forms; AArch64's scalar, NEON and SVE forms, SVE's
# destructive fmad, fmsb and their negations among them; PowerPC's, VSX's
# and RISC-V's, its vector extension's included) outside the functions
# that may: the routines round every
# product by itself, on every path, but for the library's own exponential,
# cosh and sinh on their fused path. CODE is a list of objects, of which
# ONLY, if given, names the ones to read (by the source's name); each of
# FUNCTIONS, if given, must be among the functions listed. FUSED_IN, if
# given, is a regular expression for the (mangled) names of the functions
# that may hold them; then some function among those must hold one, or
# the fused path would not be fused.
# DECODE, if given, is objdump's option that decodes an extension's
# instructions (llvm-objdump's --mattr=+sve): then an instruction left
# undecoded fails, since it might be a fused one.
#   cmake -DOBJDUMP=... -DCODE=objects... [-DONLY=name] [-DFUNCTIONS=names...] [-DFUSED_IN=regex]
#     [-DDECODE=option] -P no_fused_multiply_add.cmake
if(ONLY)
  list(FILTER CODE INCLUDE REGEX "/${ONLY}\\.[^/]*$")
  if(NOT CODE)
    message(FATAL_ERROR "no object of ${ONLY} among the objects given")
  endif()
endif()
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${DECODE} ${CODE} RESULT_VARIABLE status
  OUTPUT_VARIABLE listing ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -d ${CODE} failed: ${err}")
endif()
if(DEFINED DECODE AND listing MATCHES "\n[^\n]*<unknown>[^\n]*")
  message(FATAL_ERROR "${OBJDUMP} ${DECODE} leaves instructions undecoded in ${CODE}, as:${CMAKE_MATCH_0}")
endif()
set(fused_instruction "\n[^\n]*[ \t](v?fn?m(add|sub)[a-z0-9.]*|vfw?n?m(acc|sac)[a-z0-9.]*|fn?ml[as][a-z0-9]*|fn?m(ad|sb)|x[sv]n?m(add|sub)[a-z0-9]*)[ \t][^\n]*")
# A listing without a single function would pass for the wrong reason.
if(NOT listing MATCHES "\n[0-9a-f]+ <[^>\n]+>:\n")
  message(FATAL_ERROR "${OBJDUMP} shows no function in ${CODE}")
endif()
foreach(function IN LISTS FUNCTIONS)
  if(NOT listing MATCHES "\n[0-9a-f]+ <${function}>:\n")
    message(FATAL_ERROR "${OBJDUMP} shows no function ${function} in ${CODE}")
  endif()
endforeach()
# Function by function: the listing cut before each function's first line,
# as a CMake list (its own list and bracket characters replaced first).
string(REPLACE ";" "," functions "${listing}")
string(REPLACE "[" "(" functions "${functions}")
string(REPLACE "]" ")" functions "${functions}")
# The assembler's local labels (.L..., which llvm-objdump lists for
# RISC-V's pc-relative pairs) are within a function, not a function.
string(REGEX REPLACE "\n[0-9a-f]+ <\\.L[^>\n]*>:\n" "\n" functions "${functions}")
string(REGEX REPLACE "\n([0-9a-f]+ <[^>\n]+>:\n)" ";\\1" functions "${functions}")
set(fused "")
set(fused_functions "")
foreach(body IN LISTS functions)
  if(NOT body MATCHES "^[0-9a-f]+ <([^>\n]+)>:\n")
    continue()  # the object's own header
  endif()
  set(name "${CMAKE_MATCH_1}")
  string(REGEX MATCHALL "${fused_instruction}" found "${body}")
  if(NOT found)
    continue()
  endif()
  if(DEFINED FUSED_IN AND name MATCHES "${FUSED_IN}")
    list(APPEND fused_functions "${name}")
  else()
    list(APPEND fused ${found})
  endif()
endforeach()
if(fused)
  list(LENGTH fused count)
  list(SUBLIST fused 0 5 first)
  message(FATAL_ERROR "${count} fused multiply-add instructions in ${CODE}, outside the functions that may hold them, as:${first}")
endif()
if(DEFINED FUSED_IN)
  if(NOT fused_functions)
    message(FATAL_ERROR "no fused multiply-add in ${CODE}, not even in the fused path's functions (${FUSED_IN})")
  endif()
  list(JOIN fused_functions ", " fused_functions)
  if(FUNCTIONS)
    message("fused multiply-adds in ${CODE} only in ${fused_functions}; ${FUNCTIONS} included")
  else()
    message("fused multiply-adds in ${CODE} only in ${fused_functions}")
  endif()
else()
  message("no fused multiply-add in ${CODE}, ${FUNCTIONS} included")
endif()
