// SPDX-License-Identifier: MIT
// What the CPU and the operating system report, read here apart from the
// library, so that a test can hold the library's choice of path to it.
#ifndef SUBRF_TESTS_CPU_FEATURES_H
#define SUBRF_TESTS_CPU_FEATURES_H

#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#elif defined(__riscv) && __riscv_xlen == 64 && defined(__linux__)
#define SUBRF_TEST_RISCV_VECTOR 1
#include <sys/auxv.h>
#endif
#if defined(__aarch64__) && defined(__linux__)
#include <sys/auxv.h>
#include <sys/prctl.h>
#endif

namespace subrf_test {

struct CpuFeatures {
    bool x86_64 = false;
    bool avx = false;      // AVX, with the YMM state saved
    bool avx2 = false;     // AVX2, with the YMM state saved
    bool avx512f = false;  // AVX-512 F, with the mask and ZMM state saved
    bool fma = false;      // FMA, with the YMM state saved
    bool riscv64 = false;
    unsigned riscv_vector_bits = 0;  // VLEN where the hart has the vector extension, else 0
    bool aarch64 = false;
    unsigned sve_bits = 0;  // SVE's vector length in bits, 0 without SVE
};

#if SUBRF_TEST_RISCV_VECTOR
// VLEN from the vlenb register, by its number (0xC22), which every
// assembler takes without the vector extension named; read only where the
// kernel reports the extension ('V' in AT_HWCAP).
inline unsigned riscv_vector_bits() {
    constexpr unsigned long HWCAP_VECTOR = 1ul << ('V' - 'A');
    if ((getauxval(AT_HWCAP) & HWCAP_VECTOR) == 0) return 0;
    unsigned long bytes;
    __asm__ volatile("csrr %0, 0xc22" : "=r"(bytes));
    return static_cast<unsigned>(8 * bytes);
}
#endif

#if defined(__aarch64__) && defined(__linux__)
// As the kernel reports them: HWCAP_SVE (bit 22) and this thread's vector
// length, in bytes in the low 16 bits of PR_SVE_GET_VL's answer.
constexpr unsigned long HWCAP_SVE_BIT = 1ul << 22;
constexpr int PR_SVE_GET_VL_OPTION = 51;
constexpr unsigned SVE_VL_LENGTH_MASK = 0xFFFF;

inline unsigned sve_bits() {
    if ((getauxval(AT_HWCAP) & HWCAP_SVE_BIT) == 0) return 0;
    const int answer = prctl(PR_SVE_GET_VL_OPTION, 0, 0, 0, 0);
    return answer < 0 ? 0 : 8 * (static_cast<unsigned>(answer) & SVE_VL_LENGTH_MASK);
}

// Sets this thread's vector length (PR_SVE_SET_VL); returns the length in
// bits the thread then has.
constexpr int PR_SVE_SET_VL_OPTION = 50;
inline unsigned set_sve_bits(unsigned bits) {
    if (prctl(PR_SVE_SET_VL_OPTION, bits / 8, 0, 0, 0) < 0) return 0;
    return sve_bits();
}
#else
inline unsigned set_sve_bits(unsigned) { return 0; }
#endif
// The shortest length SVE has.
constexpr unsigned SVE_SHORTEST_BITS = 128;

inline CpuFeatures cpu_features() {
    CpuFeatures f;
#if SUBRF_TEST_RISCV_VECTOR
    f.riscv64 = true;
    f.riscv_vector_bits = riscv_vector_bits();
#endif
#if defined(__aarch64__) && defined(__linux__)
    f.aarch64 = true;
    f.sve_bits = sve_bits();
#endif
#if defined(__x86_64__) && defined(__GNUC__)
    f.x86_64 = true;
    unsigned leaf1[4] = {};
    if (!__get_cpuid(1, &leaf1[0], &leaf1[1], &leaf1[2], &leaf1[3])) return f;
    const bool osxsave = (leaf1[2] >> 27) & 1;
    const bool avx = (leaf1[2] >> 28) & 1;
    if (!osxsave || !avx) return f;
    std::uint32_t xcr0 = 0;
    std::uint32_t xcr0_high = 0;
    __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0_high) : "c"(0));
    const bool ymm_state = (xcr0 & 0x6) == 0x6;        // SSE and AVX
    const bool zmm_state = (xcr0 & 0xE6) == 0xE6;      // and opmask, ZMM_Hi256, Hi16_ZMM
    f.avx = ymm_state;
    f.fma = ymm_state && ((leaf1[2] >> 12) & 1);
    unsigned leaf7[4] = {};
    if (!__get_cpuid_count(7, 0, &leaf7[0], &leaf7[1], &leaf7[2], &leaf7[3])) return f;
    f.avx2 = ymm_state && ((leaf7[1] >> 5) & 1);
    f.avx512f = zmm_state && ((leaf7[1] >> 16) & 1);
#endif
    return f;
}

}  // namespace subrf_test

#endif
