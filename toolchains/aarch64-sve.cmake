# SPDX-License-Identifier: MIT
# Cross build for aarch64-linux-gnu with the array entry points' SVE
# builds, run under qemu-aarch64 from qemu-user on a CPU with 256-bit SVE;
# the tests whose outcome depends on the vector length run again at the
# lengths of SUBRF_SVE_TEST_LENGTHS (tests/CMakeLists.txt).
# Debian: g++-aarch64-linux-gnu qemu-user googletest
set(SUBRF_CROSS_TRIPLE aarch64-linux-gnu)
set(SUBRF_CROSS_PROCESSOR aarch64)
set(SUBRF_CROSS_QEMU qemu-aarch64 -cpu max,sve256=on)
# The other lengths, each as qemu's CPU option (2048 bits needs its
# default length named, in bytes, which is otherwise 512 bits), and the
# array tests it leaves to its check: at 2048 bits the pools in every
# lane position of the check's (a minute under qemu) and not again.
set(SUBRF_SVE_TEST_LENGTHS "128|max,sve128=on" "384|max,sve384=on" "512|max,sve512=on"
  "2048|max,sve2048=on,sve-default-vector-length=256|*PoolsInEveryLanePosition*")
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
