# SPDX-License-Identifier: MIT
# Cross build for riscv64-linux-gnu (RISC-V 64, fused multiply-add in
# hardware), run under qemu-riscv64 from qemu-user.
# Debian: g++-riscv64-linux-gnu qemu-user googletest
set(SUBRF_CROSS_TRIPLE riscv64-linux-gnu)
set(SUBRF_CROSS_PROCESSOR riscv64)
set(SUBRF_CROSS_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
