# SPDX-License-Identifier: MIT
# Cross build for riscv64-linux-gnu with clang 19, whose vector intrinsics
# for fixed lengths build the vector extension's path (GCC 12 has none),
# run under qemu-riscv64 from qemu-user: by default on a hart without the
# vector extension, and the array tests again on harts of each VLEN.
# Debian: clang-19 g++-riscv64-linux-gnu qemu-user googletest
set(SUBRF_CROSS_TRIPLE riscv64-linux-gnu)
set(SUBRF_CROSS_PROCESSOR riscv64)
set(SUBRF_CROSS_QEMU qemu-riscv64)
set(SUBRF_CROSS_CLANG ON)
set(SUBRF_CROSS_CLANG_SUFFIX -19)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
