# SPDX-License-Identifier: MIT
# Cross build for hppa-linux-gnu (PA-RISC, legacy NaN encoding, default NaN
# 0x7FA00000), run under qemu-hppa from qemu-user.
# Debian: g++-hppa-linux-gnu qemu-user googletest
set(SUBRF_CROSS_TRIPLE hppa-linux-gnu)
set(SUBRF_CROSS_PROCESSOR hppa)
set(SUBRF_CROSS_QEMU qemu-hppa)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
