# SPDX-License-Identifier: MIT
# Cross build for powerpc64-linux-gnu (POWER 64-bit big-endian, ELFv1 ABI),
# run under qemu-ppc64 from qemu-user.
# Debian: g++-powerpc64-linux-gnu qemu-user googletest
set(SUBRF_CROSS_TRIPLE powerpc64-linux-gnu)
set(SUBRF_CROSS_PROCESSOR ppc64)
set(SUBRF_CROSS_QEMU qemu-ppc64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
