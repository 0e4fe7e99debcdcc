# SPDX-License-Identifier: MIT
# Cross build for mipsel-linux-gnu (32-bit little-endian MIPS, o32, legacy
# NaN encoding), run under qemu-mipsel from qemu-user.
# Debian: g++-mipsel-linux-gnu qemu-user googletest
set(SUBRF_CROSS_TRIPLE mipsel-linux-gnu)
set(SUBRF_CROSS_PROCESSOR mipsel)
set(SUBRF_CROSS_QEMU qemu-mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
