# SPDX-License-Identifier: MIT
# Fails if the objects call a function of the C library's, or of any
# library but their own and the compiler's run-time helpers (whose names
# begin with two underscores: libgcc's, compiler-rt's, the sanitizers'),
# the block copies aside.
#   cmake -DNM=... "-DOBJECTS=a.o;b.o" [-DALLOW=expf,coshf] -P no_c_library_calls.cmake
# ALLOW names what a build is meant to call or refer to (a clang build
# under UBSan: its function type information; SUBRF_HOST_LIBM: the
# platform's expf, coshf, sinhf and exp).
cmake_policy(SET CMP0057 NEW)
string(REPLACE "," ";" ALLOW "${ALLOW}")
execute_process(COMMAND ${NM} -u ${OBJECTS} RESULT_VARIABLE status OUTPUT_VARIABLE listing)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} -u ${OBJECTS} failed")
endif()
message("undefined symbols:\n${listing}")
string(REGEX MATCHALL "U [^ \n]+" undefined "${listing}")
set(foreign "")
foreach(entry IN LISTS undefined)
  string(SUBSTRING "${entry}" 2 -1 name)
  # The library's own entry points and internal functions (those in
  # subrf_internal, such as the exponential's path, which the array lanes
  # follow), the SVE builds' entry points (in subrf_sve_builds) and the
  # RISC-V vector builds' (in subrf_rvv), called from its other sources; the
  # compiler's helpers; the linker's own table of a position-independent
  # 32-bit x86 or PowerPC object, and its displacement of the global
  # pointer for 32-bit MIPS; and the block copies that GCC and clang
  # may emit on any target, freestanding included, for a copy of a
  # length known only at run time (the arrays' last partial block, where
  # the target does not inline it) or under the sanitizers.
  if(name MATCHES "^(_redupif|_ctansf|_cchshf|subrf_[a-z_]+|_ZN14subrf_internal[0-9]+[A-Za-z_]+E[A-Za-z0-9_]*|_ZN16subrf_sve_builds[0-9]+sve[0-9]+[0-9]+[a-z_]+E[A-Za-z0-9_]*|_ZN9subrf_rvv[A-Za-z0-9_]+|__.*|_GLOBAL_OFFSET_TABLE_|_gp_disp|\\.TOC\\.|memcpy|memmove|memset)$")
    continue()
  endif()
  if(name IN_LIST ALLOW)
    continue()
  endif()
  list(APPEND foreign ${name})
endforeach()
if(foreign)
  list(JOIN foreign ", " foreign)
  message(FATAL_ERROR "calls of the C library or another library: ${foreign}")
endif()
