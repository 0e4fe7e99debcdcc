# SPDX-License-Identifier: MIT
# Cross build for arm-linux-gnueabihf (32-bit ARM with VFP, hard-float ABI),
# run under qemu-arm from qemu-user.
# Debian: g++-arm-linux-gnueabihf qemu-user googletest
set(SUBRF_CROSS_TRIPLE arm-linux-gnueabihf)
set(SUBRF_CROSS_PROCESSOR arm)
set(SUBRF_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
