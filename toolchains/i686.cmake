# SPDX-License-Identifier: MIT
# Cross build for i686-linux-gnu, run under qemu-i386 from qemu-user.
# Debian: g++-i686-linux-gnu qemu-user googletest
set(SUBRF_CROSS_TRIPLE i686-linux-gnu)
set(SUBRF_CROSS_PROCESSOR i686)
set(SUBRF_CROSS_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
# qemu-i386 7.2 hangs when a program starts a thread: sweep on one.
set(SUBRF_SWEEP_THREADS 1 CACHE STRING "Threads of the exhaustive sweep")
