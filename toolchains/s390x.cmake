# SPDX-License-Identifier: MIT
# Cross build for s390x-linux-gnu (s390x, 64-bit big-endian), run under
# qemu-s390x from qemu-user.
# Debian: g++-s390x-linux-gnu qemu-user googletest
set(SUBRF_CROSS_TRIPLE s390x-linux-gnu)
set(SUBRF_CROSS_PROCESSOR s390x)
set(SUBRF_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
