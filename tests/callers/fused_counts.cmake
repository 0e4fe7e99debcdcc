# SPDX-License-Identifier: MIT
# The counts of the table of fused builds in docs/platforms.md: each g++
# row's build of subrf.cpp, with -march=haswell, without and with
# -ffp-contract=off, counted as the page counts them (objdump -d and the
# fused instructions' names). The counts are GCC 12's; the test is added
# for that compiler only.
#   cmake -DDOC=docs/platforms.md -DSOURCE=subrf/subrf.cpp -DCXX=... -DOBJDUMP=... -DWORK=...
#         -P fused_counts.cmake
file(READ "${DOC}" doc)
string(REGEX MATCHALL "\n\\| `g\\+\\+ -O[0-9s]` \\| [0-9]+ \\| [0-9]+ \\|" rows "${doc}")
list(LENGTH rows count)
if(count EQUAL 0)
  message(FATAL_ERROR "${DOC} has no row of g++ builds in its table of fused builds")
endif()
file(MAKE_DIRECTORY "${WORK}")
set(faults "")
foreach(row IN LISTS rows)
  string(REGEX MATCH "`g\\+\\+ (-O[0-9s])` \\| ([0-9]+) \\| ([0-9]+) \\|" ignored "${row}")
  set(level ${CMAKE_MATCH_1})
  set(want_fused ${CMAKE_MATCH_2})
  set(want_off ${CMAKE_MATCH_3})
  foreach(contract fused off)
    set(options -std=c++20 ${level} -march=haswell -fvisibility=hidden -fno-exceptions -fno-rtti)
    if(contract STREQUAL "off")
      list(APPEND options -ffp-contract=off)
    endif()
    set(object "${WORK}/subrf${level}-${contract}.o")
    execute_process(COMMAND ${CXX} ${options} -c "${SOURCE}" -o "${object}"
      RESULT_VARIABLE status ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${CXX} ${options} does not compile subrf.cpp:\n${err}")
    endif()
    execute_process(COMMAND ${OBJDUMP} -d "${object}" OUTPUT_VARIABLE listing RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${OBJDUMP} -d failed on ${object}")
    endif()
    # Lines, as grep -c counts them.
    string(REGEX MATCHALL "[^\n]*vfn?m(add|sub)[^\n]*" fused "${listing}")
    list(LENGTH fused counted)
    message("g++ ${level}, contraction ${contract}: ${counted} multiply-adds, the page says ${want_${contract}}")
    if(NOT counted EQUAL want_${contract})
      string(APPEND faults "g++ ${level} (contraction ${contract}): ${counted}, the page says ${want_${contract}}\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "the table of fused builds in ${DOC} is out of date:\n${faults}")
endif()
