# SPDX-License-Identifier: MIT
# The body every cross toolchain here shares: Debian's cross compilers for
# SUBRF_CROSS_TRIPLE, their sysroot under /usr/<triple>, and the matching
# qemu-user to run what they build. The per-target files set the triple,
# the processor and the qemu binary (and SUBRF_CROSS_CLANG for clang
# instead of GCC, and SUBRF_CROSS_CLANG_SUFFIX for a version of it, such
# as -19), then include this.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${SUBRF_CROSS_PROCESSOR})
if(SUBRF_CROSS_CLANG)
  # clang for the same triple, with GCC's cross libraries and sysroot.
  set(CMAKE_C_COMPILER clang${SUBRF_CROSS_CLANG_SUFFIX})
  set(CMAKE_CXX_COMPILER clang++${SUBRF_CROSS_CLANG_SUFFIX})
  set(CMAKE_C_COMPILER_TARGET ${SUBRF_CROSS_TRIPLE})
  set(CMAKE_CXX_COMPILER_TARGET ${SUBRF_CROSS_TRIPLE})
else()
  set(CMAKE_C_COMPILER ${SUBRF_CROSS_TRIPLE}-gcc)
  set(CMAKE_CXX_COMPILER ${SUBRF_CROSS_TRIPLE}-g++)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${SUBRF_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SUBRF_CROSS_QEMU} -L /usr/${SUBRF_CROSS_TRIPLE})
# No prebuilt GoogleTest for the target: build it from Debian's sources.
set(SUBRF_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
