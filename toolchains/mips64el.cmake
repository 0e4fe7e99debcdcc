# SPDX-License-Identifier: MIT
# Cross build for mips64el-linux-gnuabi64 (64-bit little-endian MIPS, n64
# ABI), run under qemu-mips64el from qemu-user.
# Debian: g++-mips64el-linux-gnuabi64 qemu-user googletest
set(SUBRF_CROSS_TRIPLE mips64el-linux-gnuabi64)
set(SUBRF_CROSS_PROCESSOR mips64el)
set(SUBRF_CROSS_QEMU qemu-mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
