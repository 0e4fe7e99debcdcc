# SPDX-License-Identifier: MIT
# Cross build for alpha-linux-gnu (64-bit Alpha; its C library is libc6.1),
# run under qemu-alpha from qemu-user.
# Debian: g++-alpha-linux-gnu qemu-user googletest
set(SUBRF_CROSS_TRIPLE alpha-linux-gnu)
set(SUBRF_CROSS_PROCESSOR alpha)
set(SUBRF_CROSS_QEMU qemu-alpha)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
