# SPDX-License-Identifier: MIT
# Cross build for mips-linux-gnu (32-bit big-endian MIPS, legacy NaN
# encoding), run under qemu-mips from qemu-user.
# Debian: g++-mips-linux-gnu qemu-user googletest
set(SUBRF_CROSS_TRIPLE mips-linux-gnu)
set(SUBRF_CROSS_PROCESSOR mips)
set(SUBRF_CROSS_QEMU qemu-mips)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
