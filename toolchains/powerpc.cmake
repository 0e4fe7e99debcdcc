# SPDX-License-Identifier: MIT
# Cross build for powerpc-linux-gnu, run under qemu-ppc from qemu-user.
# Debian: g++-powerpc-linux-gnu qemu-user googletest
set(SUBRF_CROSS_TRIPLE powerpc-linux-gnu)
set(SUBRF_CROSS_PROCESSOR powerpc)
set(SUBRF_CROSS_QEMU qemu-ppc)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
