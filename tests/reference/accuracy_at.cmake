# SPDX-License-Identifier: MIT
# 'subrf_accuracy at': one JSON object with the error at the input, the
# bound of the region that holds it (and for _ctansf its proven bound), and
# the region; refusals exit 2.
#   cmake -DACCURACY=... -DDOC=docs/accuracy.md -P accuracy_at.cmake
function(at expected_region out)
  execute_process(COMMAND ${ACCURACY} at ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE json)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "subrf_accuracy at ${ARGN} exited with ${status}")
  endif()
  string(JSON region GET "${json}" region)
  if(NOT region STREQUAL expected_region)
    message(FATAL_ERROR "at ${ARGN}: region '${region}', want '${expected_region}'")
  endif()
  set(values "")
  foreach(key error_ulps bound_ulps proven_ulps)
    string(JSON type TYPE "${json}" ${key})
    if(type STREQUAL "NULL")
      list(APPEND values null)
    elseif(type STREQUAL "NUMBER")
      string(JSON value GET "${json}" ${key})
      list(APPEND values ${value})
    else()
      message(FATAL_ERROR "at ${ARGN}: ${key} is ${type}")
    endif()
  endforeach()
  set(${out} "${values}" PARENT_SCOPE)
endfunction()

function(expect_between what value low high)
  if(NOT (value GREATER_EQUAL low AND value LESS_EQUAL high))
    message(FATAL_ERROR "${what} is ${value}, want it in [${low}, ${high}]")
  endif()
endfunction()

# A known bad input of the series, beside its band's bound.
at("odd multiple, 3 < |b| <= 3.25" found _ctansf 0.950045466 3.10617614)
list(GET found 0 error)
list(GET found 1 bound)
expect_between("the error at 0.950045466 + 3.10617614i" ${error} 8.198 8.199)
expect_between("its band's bound" ${bound} ${error} 100)
list(GET found 2 proven)
expect_between("its band's proven bound" ${proven} ${bound} 100)

# The worst float of _cchshf is its region's bound.
at("negative tail, -89.4159851 <= x <= -87.3365479" found _cchshf bits:C2B2D49F)
list(GET found 0 error)
list(GET found 1 bound)
expect_between("the error at -89.4152756" ${error} 8.358 8.359)
expect_between("its region's bound" ${bound} 8.358 8.359)
list(GET found 2 proven)
if(NOT proven STREQUAL "null")
  message(FATAL_ERROR "at -89.4152756: proven_ulps '${proven}', want null (measured over every float)")
endif()

at("1e4 < |x| <= 2^24" found _redupif 3282879.5)
list(GET found 0 error)
expect_between("the error at 3282879.5" ${error} 0.5005 0.5006)

# No bound, and no finite error, where the result is +inf.
at("|b| >= 6.79609442: +inf" found _ctansf 0 7)
if(NOT found STREQUAL "null;null;null")
  message(FATAL_ERROR "at 0 + 7i: error, bound and proven bound '${found}', want null, null and null")
endif()

# The example in docs/accuracy.md is what the tool prints.
include(${CMAKE_CURRENT_LIST_DIR}/../readme_block.cmake)
readme_block("${DOC}" "## Measuring" "```json" example)
execute_process(COMMAND ${ACCURACY} at _ctansf 0.950045466 3.10617614 OUTPUT_VARIABLE printed)
if(NOT example STREQUAL printed)
  message(FATAL_ERROR "${DOC}'s example:\n${example}subrf_accuracy at:\n${printed}")
endif()

foreach(refused "_ctansf;x;7" "_ctansf;1" "_tan;1" "_redupif;1;2")
  execute_process(COMMAND ${ACCURACY} at ${refused} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 2 OR NOT out STREQUAL "")
    message(FATAL_ERROR "at ${refused}: exit ${status}, output '${out}'; want exit 2 and no output")
  endif()
endforeach()
