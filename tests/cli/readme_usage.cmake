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
