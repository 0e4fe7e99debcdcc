# SPDX-License-Identifier: MIT
# Cross build for arm-linux-gnueabi (32-bit ARM, soft-float: every float
# operation in software), run under qemu-arm from qemu-user.
# Debian: g++-arm-linux-gnueabi qemu-user googletest
set(SUBRF_CROSS_TRIPLE arm-linux-gnueabi)
set(SUBRF_CROSS_PROCESSOR arm)
set(SUBRF_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
