# SPDX-License-Identifier: MIT
# The tool linked with a copy of the library built fused, as a vendored
# build without -ffp-contract=off on a processor with FMA would be: the
# check must pass a copy whose contractions move no result (WANT PASS) and
# fail, at its known cases, one that fuses the reduction's third step
# (WANT FAIL).
#   cmake -DTOOL=... -DWANT=PASS|FAIL -P fused_copy.cmake
file(READ /proc/cpuinfo cpuinfo)
if(NOT cpuinfo MATCHES "flags[^\n]* fma( |\n)")
  message("skipped: this processor has no FMA")
  return()
endif()
execute_process(COMMAND ${TOOL} check --stride 997 --threads 2
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(WANT STREQUAL "PASS")
  if(NOT status EQUAL 0 OR NOT out MATCHES "verdict: PASS")
    message(FATAL_ERROR "the fused copy whose contractions move no result did not pass: exit ${status}")
  endif()
else()
  foreach(want "MISMATCH redupif\\(3282879\\.5 " "MISMATCH ctansf\\(3282879\\.5 " "verdict: FAIL")
    if(NOT out MATCHES "${want}")
      message(FATAL_ERROR "the copy with a fused reduction: no '${want}' (exit ${status}); "
        "if the compiler no longer fuses it here (objdump -d), the table of fused builds in docs/platforms.md is out of date")
    endif()
  endforeach()
  if(NOT status EQUAL 1)
    message(FATAL_ERROR "the copy with a fused reduction: exit ${status}, want 1")
  endif()
endif()
