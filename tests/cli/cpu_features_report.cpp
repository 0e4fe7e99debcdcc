// SPDX-License-Identifier: MIT
// Prints what this CPU runs, as words on one line ("x86-64 avx avx2 fma",
// "aarch64 sve256" with SVE's vector length, "riscv64 rvv256" for a RISC-V
// hart of VLEN 256, "riscv64" for one without the vector extension, or
// "none"), read apart from the library: the verdict's tests
// derive from it what the check must skip and what it must run, under the
// same emulator as the tool.
#include "cpu_features.h"

#include <cstdio>
#include <string>

int main() {
    const subrf_test::CpuFeatures cpu = subrf_test::cpu_features();
    std::string words = cpu.x86_64 ? "x86-64" : cpu.aarch64 ? "aarch64" : cpu.riscv64 ? "riscv64" : "none";
    if (cpu.sve_bits != 0) words += " sve" + std::to_string(cpu.sve_bits);
    if (cpu.riscv_vector_bits != 0) words += " rvv" + std::to_string(cpu.riscv_vector_bits);
    if (cpu.avx) words += " avx";
    if (cpu.avx2) words += " avx2";
    if (cpu.avx512f) words += " avx512f";
    if (cpu.fma) words += " fma";
    return std::printf("%s\n", words.c_str()) < 0 ? 3 : 0;
}
