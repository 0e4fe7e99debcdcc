# SPDX-License-Identifier: MIT
# Cross build for aarch64-linux-gnu, run under qemu-aarch64 from qemu-user
# on a CPU without SVE, as most AArch64 CPUs are: the SVE builds are made
# and left unused, NEON chosen (the aarch64-sve preset runs them).
# Debian: g++-aarch64-linux-gnu qemu-user googletest
set(SUBRF_CROSS_TRIPLE aarch64-linux-gnu)
set(SUBRF_CROSS_PROCESSOR aarch64)
set(SUBRF_CROSS_QEMU qemu-aarch64 -cpu max,sve=off)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
