# SPDX-License-Identifier: MIT
# Cross build for mips64-linux-gnuabi64 (64-bit big-endian MIPS, n64 ABI,
# legacy NaN encoding), run under qemu-mips64 from qemu-user.
# Debian: g++-mips64-linux-gnuabi64 qemu-user googletest
set(SUBRF_CROSS_TRIPLE mips64-linux-gnuabi64)
set(SUBRF_CROSS_PROCESSOR mips64)
set(SUBRF_CROSS_QEMU qemu-mips64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
