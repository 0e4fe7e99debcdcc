# SPDX-License-Identifier: MIT
# Cross build for aarch64-linux-gnu with clang instead of GCC, run under
# qemu-aarch64 from qemu-user.
# Debian: clang g++-aarch64-linux-gnu qemu-user googletest
set(SUBRF_CROSS_TRIPLE aarch64-linux-gnu)
set(SUBRF_CROSS_PROCESSOR aarch64)
set(SUBRF_CROSS_QEMU qemu-aarch64)
set(SUBRF_CROSS_CLANG ON)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
