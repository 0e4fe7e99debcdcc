# SPDX-License-Identifier: MIT
# Fails unless the object OBJECT calls each of the symbols EXPECT (the
# vector variants a compiler should call from the caller's loops), or,
# where EXPECT is "none", unless it calls no vector variant:
#   cmake -DOBJDUMP=... -DOBJECT=... -DEXPECT=symbols... -P calls_variants.cmake
execute_process(COMMAND ${OBJDUMP} -dr ${OBJECT} RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -dr ${OBJECT} failed: ${err}")
endif()
if(EXPECT STREQUAL "none")
  if(listing MATCHES "(_ZGV[A-Za-z0-9_]+)")
    message(FATAL_ERROR "${OBJECT} calls ${CMAKE_MATCH_1}, and should call no vector variant")
  endif()
  message("${OBJECT} calls no vector variant")
  return()
endif()
foreach(symbol IN LISTS EXPECT)
  # The call's relocation names its target.
  if(NOT listing MATCHES "R_[A-Z0-9_]+(PLT32|CALL26|JUMP26)[ \t]+${symbol}[-+\n]")
    string(REGEX MATCHALL "_ZGV[A-Za-z0-9_]+" called "${listing}")
    list(REMOVE_DUPLICATES called)
    message(FATAL_ERROR "${OBJECT} does not call ${symbol}; the variants it calls: ${called}")
  endif()
endforeach()
message("${OBJECT} calls ${EXPECT}")
