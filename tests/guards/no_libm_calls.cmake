# SPDX-License-Identifier: MIT
# Fails if the library calls the platform's exponential or hyperbolic
# functions: cmake -DNM=... -DLIBRARY=... -P no_libm_calls.cmake
execute_process(COMMAND ${NM} -u ${LIBRARY} RESULT_VARIABLE status OUTPUT_VARIABLE symbols)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} -u ${LIBRARY} failed")
endif()
message("undefined symbols:\n${symbols}")
string(REGEX MATCHALL "[^\n]*[ _](expf?|coshf?|sinhf?)(@[^\n]*)?\n" calls "${symbols}")
if(calls)
  message(FATAL_ERROR "the library calls the platform's: ${calls}")
endif()
