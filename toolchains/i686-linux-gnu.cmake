# Cross build for i686-linux-gnu, run under qemu-i386 from qemu-user.
# Debian: g++-i686-linux-gnu qemu-user googletest
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386 -L /usr/i686-linux-gnu)
# No prebuilt GoogleTest for the target: build it from Debian's sources.
set(SUBRF_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
# qemu-i386 7.2 hangs when a program starts a thread: sweep on one.
set(SUBRF_SWEEP_THREADS 1 CACHE STRING "Threads of the exhaustive sweep")
