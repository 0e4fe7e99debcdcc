// SPDX-License-Identifier: MIT
// A vector fused multiply-add of the RISC-V vector extension, which the
// object check must find: its pattern names the scalar forms and the
// vector ones apart.
#include <riscv_vector.h>

#include <cstddef>

vfloat64m1_t subrf_fused_probe_vector(vfloat64m1_t sum, vfloat64m1_t a, vfloat64m1_t b, std::size_t n) {
    return __riscv_vfmacc_vv_f64m1(sum, a, b, n);
}
