# SPDX-License-Identifier: MIT
# Cross build for powerpc64le-linux-gnu (POWER little-endian, fused multiply-
# add), run under qemu-ppc64le from qemu-user.
# Debian: g++-powerpc64le-linux-gnu qemu-user googletest
set(SUBRF_CROSS_TRIPLE powerpc64le-linux-gnu)
set(SUBRF_CROSS_PROCESSOR ppc64le)
set(SUBRF_CROSS_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
