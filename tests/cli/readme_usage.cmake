# SPDX-License-Identifier: MIT
# The first code block under '## Usage' in docs/tool.md is exactly what
# 'subrf help' prints: cmake -DDOC=docs/tool.md -DTOOL=... -P readme_usage.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../readme_block.cmake)
readme_block("${DOC}" "## Usage" "```" block)
execute_process(COMMAND ${TOOL} help RESULT_VARIABLE status OUTPUT_VARIABLE usage)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "subrf help exited with ${status}")
endif()
if(NOT block STREQUAL usage)
  message(FATAL_ERROR "${DOC}'s usage:\n${block}\nsubrf help:\n${usage}")
endif()

# The check's example under '## What `subrf check` checks' counts the
# cases each array path matches as the tool does where the tool runs both
# paths of the exponential (a static build on a CPU with FMA); elsewhere a
# vector path counts the pair's cases once, and only the scalar path's
# count, which is the same everywhere, is compared. A SUBRF_HOST_LIBM
# build leaves out the cases that hold _cchshf to the library's own
# exponential, so its counts are its own.
if(HOST_LIBM)
  return()
endif()
readme_block("${DOC}" "## What `subrf check` checks" "```" example)
execute_process(COMMAND ${TOOL} check --stride 997 RESULT_VARIABLE status OUTPUT_VARIABLE printed)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "subrf check --stride 997 exited with ${status}:\n${printed}")
endif()
string(REGEX MATCHALL "array path [a-z0-9]+[^:\n]*: [0-9]+ of [0-9]+ cases match" shown "${example}")
if(NOT shown)
  message(FATAL_ERROR "${DOC}'s example of the check shows no array path's cases")
endif()
# A path of another architecture, or one this CPU does not run, has no
# count to compare; the scalar path runs everywhere.
string(FIND "${printed}" "  path     exponential on fused multiply-adds" fused_at)
set(compared 0)
foreach(line IN LISTS shown)
  string(REGEX MATCH "array path ([a-z0-9]+)[^:\n]*: ([0-9]+) of ([0-9]+)" ignored "${line}")
  set(path ${CMAKE_MATCH_1})
  if(fused_at EQUAL -1 AND NOT path STREQUAL "scalar")
    message("path ${path}: not compared, this build or CPU runs one path of the exponential")
    continue()
  endif()
  set(count "${CMAKE_MATCH_2} of ${CMAKE_MATCH_3}")
  if(printed MATCHES "array path ${path}[^:\n]*: ([0-9]+ of [0-9]+) cases match")
    if(NOT CMAKE_MATCH_1 STREQUAL count)
      message(FATAL_ERROR "${DOC} says path ${path} matches ${count} cases; the tool: ${CMAKE_MATCH_1}")
    endif()
    math(EXPR compared "${compared} + 1")
  endif()
endforeach()
if(compared EQUAL 0)
  message(FATAL_ERROR "none of the array paths of ${DOC}'s example ran here:\n${printed}")
endif()
