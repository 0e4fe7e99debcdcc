# SPDX-License-Identifier: MIT
# The array entry points' SVE lanes on AArch64 Linux: subrf/subrf_array_sve.cpp
# compiled once for each vector length, each build with its own length
# option, and subrf_array.cpp told (SUBRF_ARRAY_SVE) that they are there.
# Where the compiler takes no SVE, the library runs NEON, with the same bits.
set(SUBRF_SVE_LENGTHS 128 256 512 1024 2048)
set(SUBRF_SVE_OPTIONS -march=armv8.2-a+sve)

set(subrf_sve_default OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS "${SUBRF_SVE_OPTIONS} -msve-vector-bits=256")
  check_cxx_source_compiles([[
#include <arm_sve.h>
typedef svfloat32_t Floats __attribute__((arm_sve_vector_bits(256)));
Floats twice(Floats a) { return svadd_f32_x(svptrue_b32(), a, a); }
int main() { return 0; }
]] SUBRF_COMPILER_TAKES_SVE)
  unset(CMAKE_REQUIRED_FLAGS)
  set(subrf_sve_default ${SUBRF_COMPILER_TAKES_SVE})
endif()
option(SUBRF_ARRAY_SVE "Build the array entry points' SVE lanes (AArch64 Linux, a compiler with SVE)" ${subrf_sve_default})

# The builds of one library target, as object libraries of its own, with
# the library's options.
function(subrf_sve_builds target)
  if(NOT SUBRF_ARRAY_SVE)
    return()
  endif()
  target_compile_definitions(${target} PRIVATE SUBRF_ARRAY_SVE=1)
  get_target_property(type ${target} TYPE)
  set(objects "")
  foreach(bits IN LISTS SUBRF_SVE_LENGTHS)
    set(build ${target}_sve${bits})
    add_library(${build} OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/subrf/subrf_array_sve.cpp)
    target_include_directories(${build} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/subrf)
    target_compile_features(${build} PRIVATE cxx_std_20)
    subrf_strict_float(${build})
    target_compile_definitions(${build} PRIVATE SUBRF_HOST_LIBM=$<BOOL:${SUBRF_HOST_LIBM}>)
    target_compile_options(${build} PRIVATE ${SUBRF_SVE_OPTIONS} -msve-vector-bits=${bits}
      $<$<CXX_COMPILER_ID:GNU,Clang>:-fno-exceptions -fno-rtti>)
    set_target_properties(${build} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    if(type STREQUAL "SHARED_LIBRARY")
      set_target_properties(${build} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${build}>)
    list(APPEND objects $<TARGET_OBJECTS:${build}>)
  endforeach()
  # For the object checks (tests/guards).
  set(SUBRF_SVE_OBJECTS_${target} "${objects}" PARENT_SCOPE)
endfunction()
