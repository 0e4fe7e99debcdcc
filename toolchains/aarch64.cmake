# SPDX-License-Identifier: MIT
# Cross build for aarch64-linux-gnu, run under qemu-aarch64 from qemu-user.
# Debian: g++-aarch64-linux-gnu qemu-user googletest
set(SUBRF_CROSS_TRIPLE aarch64-linux-gnu)
set(SUBRF_CROSS_PROCESSOR aarch64)
set(SUBRF_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
