# SPDX-License-Identifier: MIT
# Cross build for Windows x64 (x86_64-w64-mingw32, the Windows x64 C ABI:
# an 8-byte _Complex float passes in a general register), linked
# statically and run under wine64.
# Debian: g++-mingw-w64-x86-64-posix wine64 googletest
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(SUBRF_CROSS_TRIPLE x86_64-w64-mingw32)
# The posix flavour, for std::thread.
set(CMAKE_C_COMPILER ${SUBRF_CROSS_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SUBRF_CROSS_TRIPLE}-g++-posix)
set(CMAKE_FIND_ROOT_PATH /usr/${SUBRF_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static, so that no MinGW runtime DLL has to be found at run time.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# Debian installs wine64's runner outside PATH; WINEDEBUG keeps its own
# diagnostics out of what the tests read.
find_program(SUBRF_WINE64 wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env WINEDEBUG=-all ${SUBRF_WINE64})
set(SUBRF_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
