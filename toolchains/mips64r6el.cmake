# SPDX-License-Identifier: MIT
# Cross build for mipsisa64r6el-linux-gnuabi64 (MIPS R6: IEEE 754-2008 NaN
# encoding, fused multiply-add in hardware), run under qemu-mips64el from
# qemu-user.
# Debian: g++-mipsisa64r6el-linux-gnuabi64 qemu-user googletest
set(SUBRF_CROSS_TRIPLE mipsisa64r6el-linux-gnuabi64)
set(SUBRF_CROSS_PROCESSOR mips64el)
# qemu picks an R2 processor by default, which runs no R6 code.
set(SUBRF_CROSS_QEMU qemu-mips64el -cpu I6400)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
