# SPDX-License-Identifier: MIT
# Cross build for sparc64-linux-gnu (64-bit big-endian SPARC; default NaN
# 0x7FFFFFFF), run under qemu-sparc64 from qemu-user.
# Debian: g++-sparc64-linux-gnu qemu-user googletest
set(SUBRF_CROSS_TRIPLE sparc64-linux-gnu)
set(SUBRF_CROSS_PROCESSOR sparc64)
set(SUBRF_CROSS_QEMU qemu-sparc64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
