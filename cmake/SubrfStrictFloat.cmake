# SPDX-License-Identifier: MIT
# Compile options under which float and double code gives the same bits on
# every target: no multiply-add contraction (GCC contracts by default, even
# across statements) and, on 32-bit x86, SSE arithmetic instead of the x87's
# excess precision.

set(SUBRF_STRICT_FLOAT_OPTIONS -ffp-contract=off)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86|X86)$")
  list(APPEND SUBRF_STRICT_FLOAT_OPTIONS -msse2 -mfpmath=sse)
endif()

# A flag that changes results is refused here rather than at the first
# wrong bit. The sources refuse it too, for builds that bypass CMake.
foreach(flags_var CMAKE_C_FLAGS CMAKE_CXX_FLAGS)
  if("${${flags_var}}" MATCHES "-ffast-math|-Ofast|-funsafe-math-optimizations|-ffp-contract=fast|-mfpmath=387")
    message(FATAL_ERROR
      "subrf: ${flags_var} holds '${CMAKE_MATCH_0}', which changes the library's results. "
      "Build subrf without it.")
  endif()
endforeach()

function(subrf_strict_float target)
  target_compile_options(${target} PRIVATE ${SUBRF_STRICT_FLOAT_OPTIONS})
endfunction()
