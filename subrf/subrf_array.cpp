// SPDX-License-Identifier: MIT
// subrf: the array entry points. Each takes its path, once chosen per
// process: a loop of the scalar routine, or vector lanes on the widest
// instruction set the CPU runs (SSE2, AVX2, AVX-512 on x86-64; NEON on
// AArch64). Every lane performs the scalar routine's IEEE operations in
// its order, so every path gives the scalar bits. The vector paths are
// compiled with a target attribute each, so the library's build needs no
// instruction-set option. None uses fused multiply-add but the pair's
// exponential, cosh and sinh in the AVX2, AVX-512 and NEON lanes' fused
// form (the namespaces avx2::fused, avx512::fused and neon::fused), taken
// on x86-64 where the process's exponential takes FMA, and on AArch64,
// whose every CPU has it, always.

// The guards on the float arithmetic first, before anything is compiled.
#include "subrf_internal.h"

#include "subrf.h"

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

#if defined(__x86_64__) && defined(__GNUC__)
#define SUBRF_ARRAY_X86_64 1
#include <cpuid.h>
#include <immintrin.h>
#elif defined(__aarch64__) && defined(__ARM_NEON)
#define SUBRF_ARRAY_NEON 1
#include <arm_neon.h>
#endif

#if SUBRF_HOST_LIBM && defined(__clang__)
// On the platform's exponential the pair's lanes are not built, and the
// lane operations and constants only they take are left unused: clang
// would say so of each, where the build treats warnings as errors.
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wunused-const-variable"
#endif

namespace {

// The series' running factorials as the scalar routine forms them, after
// the first and after the second term of each pass (1 to 9): k = k + 1;
// fact = fact * k, twice a term, in float.
struct SeriesFactorials {
    float first[SERIES_MAX_PASSES + 1];
    float second[SERIES_MAX_PASSES + 1];
};

constexpr SeriesFactorials series_factorials() {
    SeriesFactorials f{};
    float k = 0.0f;
    float fact = 1.0f;
    for (int pass = 1; pass <= SERIES_MAX_PASSES; ++pass) {
        k = k + 1.0f;
        fact = fact * k;
        k = k + 1.0f;
        fact = fact * k;
        f.first[pass] = fact;
        if (pass == SERIES_MAX_PASSES) break;
        k = k + 1.0f;
        fact = fact * k;
        k = k + 1.0f;
        fact = fact * k;
        f.second[pass] = fact;
    }
    return f;
}

constexpr SeriesFactorials SERIES_FACTORIALS = series_factorials();
static_assert(std::bit_cast<std::uint32_t>(SERIES_FACTORIALS.first[1]) == 0x4000'0000);   // 2!
static_assert(std::bit_cast<std::uint32_t>(SERIES_FACTORIALS.second[8]) == 0x7A4A'B56A);  // 32!, rounded
static_assert(std::bit_cast<std::uint32_t>(SERIES_FACTORIALS.first[9]) == 0x7F5E'1BC6);   // 34!, rounded

// By pass (1 to 9), where X's powers stay normal floats through the pass:
// from 2^ceil(-62/pass) up, X^(2 pass) >= 2^-124 (and a power with X > 1
// is at least 1). Only the lanes' speed depends on these.
[[maybe_unused]] constexpr float SERIES_NORMAL_POWERS_FROM[SERIES_MAX_PASSES + 1] = {
    0.0f, 0x1p-62f, 0x1p-31f, 0x1p-20f, 0x1p-15f, 0x1p-12f, 0x1p-10f, 0x1p-8f, 0x1p-7f, 0x1p-6f,
};

// 2^(j/8) for j = 0..7, each rounded to double (relative error at most
// 2^-53): the table of the pair's lanes (see exp_lanes in
// subrf_array_lanes.h) on AVX2, AVX-512 and NEON, small enough to be held
// in registers.
[[maybe_unused]] alignas(64) constexpr double EXP2_EIGHTHS[8] = {
    1.0,                 // 0x3FF0'0000'0000'0000
    1.0905077326652577,  // 0x3FF1'72B8'3C7D'517B
    1.189207115002721,   // 0x3FF3'06FE'0A31'B715
    1.2968395546510096,  // 0x3FF4'BFDA'D536'2A27
    1.4142135623730951,  // 0x3FF6'A09E'667F'3BCD
    1.5422108254079407,  // 0x3FF8'ACE5'422A'A0DB
    1.681792830507429,   // 0x3FFA'E89F'995A'D3AD
    1.8340080864093424,  // 0x3FFD'5818'DCFB'A487
};
static_assert(std::bit_cast<std::uint64_t>(EXP2_EIGHTHS[1]) == 0x3FF1'72B8'3C7D'517B);
static_assert(std::bit_cast<std::uint64_t>(EXP2_EIGHTHS[4]) == 0x3FF6'A09E'667F'3BCD);
static_assert(std::bit_cast<std::uint64_t>(EXP2_EIGHTHS[7]) == 0x3FFD'5818'DCFB'A487);

// A double's sign and exponent bits: k >> 3, modulo 2^12, lands there.
[[maybe_unused]] constexpr std::uint64_t EXPONENT_FIELD = 0xFFF0'0000'0000'0000;

// The tangent's lanes pack the elements whose series goes on, and unpack
// their sums again, by permutations of up to eight lanes chosen by a mask
// of lanes, bit i for lane i. Byte k of compress[mask] is the lane that
// goes to lane k: the set lanes in order, then lane 0. Byte i of
// expand[mask] is the rank of lane i among the set lanes (0 where clear).
// The first 16 entries, first 4 bytes, serve four lanes.
struct LanePermutations {
    std::uint64_t compress[256];
    std::uint64_t expand[256];
};

constexpr LanePermutations lane_permutations() {
    LanePermutations p{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned rank = 0;
        for (unsigned lane = 0; lane < 8; ++lane) {
            if ((mask >> lane & 1) == 0) continue;
            p.compress[mask] |= std::uint64_t{lane} << (8 * rank);
            p.expand[mask] |= std::uint64_t{rank} << (8 * lane);
            ++rank;
        }
    }
    return p;
}

[[maybe_unused]] constexpr LanePermutations LANE_PERMUTATIONS = lane_permutations();
static_assert(LANE_PERMUTATIONS.compress[0b1010'0110] == 0x0000'0000'0705'0201);
static_assert(LANE_PERMUTATIONS.expand[0b1010'0110] == 0x0300'0200'0001'0000);

// The paths, by index: the scalar loop first, then this architecture's
// vector paths, narrowest first.
enum Path : int {
    SCALAR_LOOP,
#if SUBRF_ARRAY_X86_64
    SSE2,
    AVX2,
    AVX512,
#elif SUBRF_ARRAY_NEON
    NEON,
#endif
    PATH_COUNT
};

constexpr const char *PATH_NAMES[PATH_COUNT] = {
    "scalar",
#if SUBRF_ARRAY_X86_64
    "sse2",
    "avx2",
    "avx512",
#elif SUBRF_ARRAY_NEON
    "neon",
#endif
};

void redupif_scalar_loop(std::size_t n, const float *x, float *result) {
    for (std::size_t i = 0; i < n; ++i) result[i] = _redupif(x[i]);
}

void ctansf_scalar_loop(std::size_t n, const float *z, float *result) {
    for (std::size_t i = 0; i < n; ++i) {
        // Read before the result is written: result may be z.
        subrf_complex_float value;
        std::memcpy(&value, z + 2 * i, sizeof value);
        result[i] = _ctansf(value);
    }
}

void cchshf_scalar_loop(std::size_t n, const float *x, float *cosh_x, float *sinh_x) {
    for (std::size_t i = 0; i < n; ++i) {
        float c;
        float s;
        _cchshf(x[i], &c, &s);  // x[i] is read before either output is written
        cosh_x[i] = c;
        sinh_x[i] = s;
    }
}

#if SUBRF_ARRAY_X86_64

// What the CPU and the operating system both support: the instruction set
// and, for AVX2 and AVX-512, the saving of its registers (XCR0).
std::uint64_t extended_state_enabled() {
    std::uint32_t low;
    std::uint32_t high;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (std::uint64_t{high} << 32) | low;
}

bool cpu_runs(Path path) {
    if (path == SCALAR_LOOP || path == SSE2) return true;  // x86-64's baseline
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    constexpr unsigned OSXSAVE = 1u << 27;
    constexpr unsigned AVX = 1u << 28;
    if ((c & (OSXSAVE | AVX)) != (OSXSAVE | AVX)) return false;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    constexpr unsigned AVX2_BIT = 1u << 5;
    constexpr unsigned AVX512F_BIT = 1u << 16;
    const std::uint64_t state = extended_state_enabled();
    constexpr std::uint64_t SSE_AVX_STATE = 0x6;        // XMM and YMM registers
    constexpr std::uint64_t AVX512_STATE = 0x6 | 0xE0;  // and the mask and ZMM registers
    if (path == AVX2) return (b & AVX2_BIT) != 0 && (state & SSE_AVX_STATE) == SSE_AVX_STATE;
    return (b & AVX512F_BIT) != 0 && (state & AVX512_STATE) == AVX512_STATE;
}

namespace sse2 {
#define SUBRF_LANES_TARGET
constexpr std::size_t LANES = 4;
// No variable permutation: the tangent's lanes are never packed.
constexpr bool PACKS_LANES = false;
constexpr bool DECAYING_POWERS_BY_DOUBLE = false;
using Floats = __m128;
using Doubles = __m128d;
using Ints = __m128i;
using Mask = __m128;

inline Floats load(const float *p) { return _mm_loadu_ps(p); }
inline void store(float *p, Floats v) { _mm_storeu_ps(p, v); }
// re0 im0 re1 im1 | re2 im2 re3 im3 to re0..re3 and im0..im3.
inline void load_parts(const float *z, Floats &re, Floats &im) {
    const Floats v0 = _mm_loadu_ps(z);
    const Floats v1 = _mm_loadu_ps(z + 4);
    re = _mm_shuffle_ps(v0, v1, _MM_SHUFFLE(2, 0, 2, 0));
    im = _mm_shuffle_ps(v0, v1, _MM_SHUFFLE(3, 1, 3, 1));
}
inline Floats splat(float f) { return _mm_set1_ps(f); }
inline Floats add(Floats a, Floats b) { return _mm_add_ps(a, b); }
inline Floats subtract(Floats a, Floats b) { return _mm_sub_ps(a, b); }
inline Floats multiply(Floats a, Floats b) { return _mm_mul_ps(a, b); }
inline Floats divide(Floats a, Floats b) { return _mm_div_ps(a, b); }
inline Floats absolute(Floats a) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), a); }
inline Floats half_with_sign_of(Floats q) {
    return _mm_or_ps(_mm_and_ps(q, _mm_set1_ps(-0.0f)), _mm_set1_ps(0.5f));
}
// cvttps2dq gives INT32_MIN for NaN and out of range either way; where
// q >= 2^31 (false for NaN) the blend puts INT32_MAX.
inline Ints truncate_saturating(Floats q) {
    const Ints n = _mm_cvttps_epi32(q);
    const Ints above = _mm_castps_si128(_mm_cmpge_ps(q, _mm_set1_ps(0x1p31f)));
    const Ints max = _mm_set1_epi32(std::numeric_limits<std::int32_t>::max());
    return _mm_or_si128(_mm_and_si128(above, max), _mm_andnot_si128(above, n));
}
inline Floats to_float(Ints n) { return _mm_cvtepi32_ps(n); }
inline Doubles widen_low(Floats f) { return _mm_cvtps_pd(f); }
inline Doubles widen_high(Floats f) { return _mm_cvtps_pd(_mm_movehl_ps(f, f)); }
inline Floats narrow(Doubles low, Doubles high) { return _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high)); }
inline Doubles splat_double(double d) { return _mm_set1_pd(d); }
inline Doubles subtract(Doubles a, Doubles b) { return _mm_sub_pd(a, b); }
inline Doubles divide(Doubles a, Doubles b) { return _mm_div_pd(a, b); }
inline Doubles multiply(Doubles a, Doubles b) { return _mm_mul_pd(a, b); }
inline Mask greater(Doubles a_low, Doubles b_low, Doubles a_high, Doubles b_high) {
    const __m128 low = _mm_castpd_ps(_mm_cmpgt_pd(a_low, b_low));
    const __m128 high = _mm_castpd_ps(_mm_cmpgt_pd(a_high, b_high));
    return _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0));
}
inline Mask both(Mask a, Mask b) { return _mm_and_ps(a, b); }
inline Floats select(Mask m, Floats if_set, Floats if_clear) {
    return _mm_or_ps(_mm_and_ps(m, if_set), _mm_andnot_ps(m, if_clear));
}
// For the pair: double lanes, their masks, and their bits.
using Bits = __m128i;
using DoubleMask = __m128d;
inline Doubles add(Doubles a, Doubles b) { return _mm_add_pd(a, b); }
inline Doubles absolute(Doubles a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
inline DoubleMask at_most(Doubles a, Doubles b) { return _mm_cmple_pd(a, b); }
inline DoubleMask at_least(Doubles a, Doubles b) { return _mm_cmpge_pd(a, b); }
inline Doubles select(DoubleMask m, Doubles if_set, Doubles if_clear) {
    return _mm_or_pd(_mm_and_pd(m, if_set), _mm_andnot_pd(m, if_clear));
}
inline DoubleMask both(DoubleMask a, DoubleMask b) { return _mm_and_pd(a, b); }
inline DoubleMask either(DoubleMask a, DoubleMask b) { return _mm_or_pd(a, b); }
inline DoubleMask inverse(DoubleMask a) { return _mm_xor_pd(a, _mm_castsi128_pd(_mm_set1_epi32(-1))); }
inline Bits bits_of(Doubles d) { return _mm_castpd_si128(d); }
inline Bits splat_bits(std::uint64_t b) { return _mm_set1_epi64x(static_cast<long long>(b)); }
inline Bits subtract_bits(Bits a, Bits b) { return _mm_sub_epi64(a, b); }
inline Bits and_bits(Bits a, Bits b) { return _mm_and_si128(a, b); }
// SSE2 has no 64-bit comparison; both sides are below 2^31 here, so the
// low halves decide, and their verdict is copied to the high halves.
inline DoubleMask exceeds_bits(Bits a, std::uint64_t b) {
    const Bits low = _mm_cmpgt_epi32(a, splat_bits(b));
    return _mm_castsi128_pd(_mm_shuffle_epi32(low, _MM_SHUFFLE(2, 2, 0, 0)));
}
inline Doubles bits_as_double(Bits b) { return _mm_castsi128_pd(b); }
// p 2^k from the bits of ROUND_TO_INTEGER + k (see exp_lanes): SSE2 has
// no variable permutation, and a choice among table entries by comparisons
// costs more than the longer polynomial, so its lanes take no table. The
// shift leaves k's low 12 bits in the exponent field, where adding them to
// p's bits is exact: p and p 2^k are normal doubles.
constexpr int EXP_TABLE_BITS = 0;
inline Doubles times_exp2(Bits k, Doubles p) {
    return _mm_castsi128_pd(_mm_add_epi64(_mm_castpd_si128(p), _mm_slli_epi64(k, 52)));
}
inline Mask narrow_mask(DoubleMask low, DoubleMask high) {
    return _mm_shuffle_ps(_mm_castpd_ps(low), _mm_castpd_ps(high), _MM_SHUFFLE(2, 0, 2, 0));
}
inline Mask at_most(Floats a, Floats b) { return _mm_cmple_ps(a, b); }
inline Mask at_least(Floats a, Floats b) { return _mm_cmpge_ps(a, b); }
inline Mask less_than(Floats a, Floats b) { return _mm_cmplt_ps(a, b); }
inline Mask equal(Floats a, Floats b) { return _mm_cmpeq_ps(a, b); }
inline Mask either(Mask a, Mask b) { return _mm_or_ps(a, b); }
inline unsigned lane_bits(Mask m) { return static_cast<unsigned>(_mm_movemask_ps(m)); }
// The number of lanes set in a mask, from a table held in one integer:
// its nibble n is the number of bits set in n. Not std::popcount: SSE2
// has no popcount instruction, and GCC calls the compiler's run-time
// library for it, which the library would then need.
inline std::size_t lanes_set(unsigned bits) {
    constexpr std::uint64_t NIBBLE_COUNTS = 0x4332'3221'3221'2110;
    return (NIBBLE_COUNTS >> (4 * (bits & 15u))) & 15u;
}
// For the tangent's packing: lane k of the result is lane index[k] of v.
// SSE2 has no variable permutation: each lane of v is broadcast and kept
// where the index names it.
inline Floats permute(Floats v, __m128i index) {
    const Floats l0 = _mm_and_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(index, _mm_set1_epi32(0))), _mm_shuffle_ps(v, v, 0x00));
    const Floats l1 = _mm_and_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(index, _mm_set1_epi32(1))), _mm_shuffle_ps(v, v, 0x55));
    const Floats l2 = _mm_and_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(index, _mm_set1_epi32(2))), _mm_shuffle_ps(v, v, 0xAA));
    const Floats l3 = _mm_and_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(index, _mm_set1_epi32(3))), _mm_shuffle_ps(v, v, 0xFF));
    return _mm_or_ps(_mm_or_ps(l0, l1), _mm_or_ps(l2, l3));
}
// Four byte indices from a permutation table's entry, as 32-bit lanes.
inline __m128i lane_indices(std::uint64_t entry) {
    const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(entry & 0xFFFF'FFFF));
    const __m128i zero = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero);
}
inline Mask mask_of_bits(unsigned bits) {
    const __m128i weights = _mm_setr_epi32(1, 2, 4, 8);
    return _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(static_cast<int>(bits)), weights), weights));
}
// The lanes set in bits, packed to the low lanes in order.
inline Floats compress(Floats v, unsigned bits) { return permute(v, lane_indices(LANE_PERMUTATIONS.compress[bits])); }
// base, with the lanes set in bits taken from packed's low lanes in order.
inline Floats expand_into(Floats base, Floats packed, unsigned bits) {
    return select(mask_of_bits(bits), permute(packed, lane_indices(LANE_PERMUTATIONS.expand[bits])), base);
}
#include "subrf_array_lanes.h"
#undef SUBRF_LANES_TARGET
}  // namespace sse2

namespace avx2 {
#define SUBRF_LANES_TARGET __attribute__((target("avx2")))
constexpr std::size_t LANES = 8;
constexpr bool PACKS_LANES = true;
constexpr bool DECAYING_POWERS_BY_DOUBLE = false;
using Floats = __m256;
using Doubles = __m256d;
using Ints = __m256i;
using Mask = __m256;

SUBRF_LANES_TARGET inline Floats load(const float *p) { return _mm256_loadu_ps(p); }
SUBRF_LANES_TARGET inline void store(float *p, Floats v) { _mm256_storeu_ps(p, v); }
// The in-lane shuffle leaves re0 re1 re4 re5 | re2 re3 re6 re7; the
// permutation of 64-bit pairs puts them in order.
SUBRF_LANES_TARGET inline void load_parts(const float *z, Floats &re, Floats &im) {
    const Floats v0 = _mm256_loadu_ps(z);
    const Floats v1 = _mm256_loadu_ps(z + 8);
    const Floats r = _mm256_shuffle_ps(v0, v1, _MM_SHUFFLE(2, 0, 2, 0));
    const Floats i = _mm256_shuffle_ps(v0, v1, _MM_SHUFFLE(3, 1, 3, 1));
    re = _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(r), _MM_SHUFFLE(3, 1, 2, 0)));
    im = _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(i), _MM_SHUFFLE(3, 1, 2, 0)));
}
SUBRF_LANES_TARGET inline Floats splat(float f) { return _mm256_set1_ps(f); }
SUBRF_LANES_TARGET inline Floats add(Floats a, Floats b) { return _mm256_add_ps(a, b); }
SUBRF_LANES_TARGET inline Floats subtract(Floats a, Floats b) { return _mm256_sub_ps(a, b); }
SUBRF_LANES_TARGET inline Floats multiply(Floats a, Floats b) { return _mm256_mul_ps(a, b); }
SUBRF_LANES_TARGET inline Floats divide(Floats a, Floats b) { return _mm256_div_ps(a, b); }
SUBRF_LANES_TARGET inline Floats absolute(Floats a) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), a); }
SUBRF_LANES_TARGET inline Floats half_with_sign_of(Floats q) {
    return _mm256_or_ps(_mm256_and_ps(q, _mm256_set1_ps(-0.0f)), _mm256_set1_ps(0.5f));
}
// As for SSE2: INT32_MIN from the conversion, INT32_MAX blended in.
SUBRF_LANES_TARGET inline Ints truncate_saturating(Floats q) {
    const Floats n = _mm256_castsi256_ps(_mm256_cvttps_epi32(q));
    const Floats above = _mm256_cmp_ps(q, _mm256_set1_ps(0x1p31f), _CMP_GE_OQ);
    const Floats max = _mm256_castsi256_ps(_mm256_set1_epi32(std::numeric_limits<std::int32_t>::max()));
    return _mm256_castps_si256(_mm256_blendv_ps(n, max, above));
}
SUBRF_LANES_TARGET inline Floats to_float(Ints n) { return _mm256_cvtepi32_ps(n); }
SUBRF_LANES_TARGET inline Doubles widen_low(Floats f) { return _mm256_cvtps_pd(_mm256_castps256_ps128(f)); }
SUBRF_LANES_TARGET inline Doubles widen_high(Floats f) { return _mm256_cvtps_pd(_mm256_extractf128_ps(f, 1)); }
SUBRF_LANES_TARGET inline Floats narrow(Doubles low, Doubles high) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(low)), _mm256_cvtpd_ps(high), 1);
}
SUBRF_LANES_TARGET inline Doubles splat_double(double d) { return _mm256_set1_pd(d); }
SUBRF_LANES_TARGET inline Doubles subtract(Doubles a, Doubles b) { return _mm256_sub_pd(a, b); }
SUBRF_LANES_TARGET inline Doubles divide(Doubles a, Doubles b) { return _mm256_div_pd(a, b); }
SUBRF_LANES_TARGET inline Doubles multiply(Doubles a, Doubles b) { return _mm256_mul_pd(a, b); }
SUBRF_LANES_TARGET inline Mask narrow_mask(__m256d low, __m256d high);
SUBRF_LANES_TARGET inline Mask greater(Doubles a_low, Doubles b_low, Doubles a_high, Doubles b_high) {
    return narrow_mask(_mm256_cmp_pd(a_low, b_low, _CMP_GT_OQ), _mm256_cmp_pd(a_high, b_high, _CMP_GT_OQ));
}
SUBRF_LANES_TARGET inline Mask both(Mask a, Mask b) { return _mm256_and_ps(a, b); }
SUBRF_LANES_TARGET inline Floats select(Mask m, Floats if_set, Floats if_clear) {
    return _mm256_blendv_ps(if_clear, if_set, m);
}
// For the pair: double lanes, their masks, and their bits.
using Bits = __m256i;
using DoubleMask = __m256d;
SUBRF_LANES_TARGET inline Doubles add(Doubles a, Doubles b) { return _mm256_add_pd(a, b); }
SUBRF_LANES_TARGET inline Doubles absolute(Doubles a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
SUBRF_LANES_TARGET inline DoubleMask at_most(Doubles a, Doubles b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
SUBRF_LANES_TARGET inline DoubleMask at_least(Doubles a, Doubles b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
SUBRF_LANES_TARGET inline Doubles select(DoubleMask m, Doubles if_set, Doubles if_clear) {
    return _mm256_blendv_pd(if_clear, if_set, m);
}
SUBRF_LANES_TARGET inline DoubleMask both(DoubleMask a, DoubleMask b) { return _mm256_and_pd(a, b); }
SUBRF_LANES_TARGET inline DoubleMask either(DoubleMask a, DoubleMask b) { return _mm256_or_pd(a, b); }
SUBRF_LANES_TARGET inline DoubleMask inverse(DoubleMask a) {
    return _mm256_xor_pd(a, _mm256_castsi256_pd(_mm256_set1_epi32(-1)));
}
SUBRF_LANES_TARGET inline Bits bits_of(Doubles d) { return _mm256_castpd_si256(d); }
SUBRF_LANES_TARGET inline Bits splat_bits(std::uint64_t b) { return _mm256_set1_epi64x(static_cast<long long>(b)); }
SUBRF_LANES_TARGET inline Bits subtract_bits(Bits a, Bits b) { return _mm256_sub_epi64(a, b); }
SUBRF_LANES_TARGET inline Bits and_bits(Bits a, Bits b) { return _mm256_and_si256(a, b); }
// A signed comparison: both sides are below 2^63 here.
SUBRF_LANES_TARGET inline DoubleMask exceeds_bits(Bits a, std::uint64_t b) {
    return _mm256_castsi256_pd(_mm256_cmpgt_epi64(a, splat_bits(b)));
}
SUBRF_LANES_TARGET inline Doubles bits_as_double(Bits b) { return _mm256_castsi256_pd(b); }
// p 2^(k >> 3) 2^((k & 7)/8) from the bits of ROUND_TO_INTEGER + k (see
// exp_lanes): the entry of k & 7, with k >> 3 added to its exponent (the
// shift leaves k's low 15 bits at the top, the mask k >> 3), times p. The
// entry by permutations of the table held in two registers of four
// entries: each lane's two 32-bit words, 2(k & 3) and 2(k & 3) + 1, from
// each register (vpermd reads the low 3 bits of each index), and bit 2 of
// k choosing between them.
constexpr int EXP_TABLE_BITS = 3;
SUBRF_LANES_TARGET inline Doubles times_exp2(Bits k, Doubles p) {
    const __m256i low_entries = _mm256_load_si256(reinterpret_cast<const __m256i *>(EXP2_EIGHTHS));
    const __m256i high_entries = _mm256_load_si256(reinterpret_cast<const __m256i *>(EXP2_EIGHTHS + 4));
    const __m256i doubled = _mm256_slli_epi64(k, 1);
    const __m256i words = _mm256_or_si256(_mm256_shuffle_epi32(doubled, _MM_SHUFFLE(2, 2, 0, 0)),
                                          _mm256_set1_epi64x(std::int64_t{1} << 32));
    const __m256d from_low = _mm256_castsi256_pd(_mm256_permutevar8x32_epi32(low_entries, words));
    const __m256d from_high = _mm256_castsi256_pd(_mm256_permutevar8x32_epi32(high_entries, words));
    const __m256d entry = _mm256_blendv_pd(from_low, from_high, _mm256_castsi256_pd(_mm256_slli_epi64(k, 61)));
    const __m256i exponent = _mm256_and_si256(_mm256_slli_epi64(k, 49), splat_bits(EXPONENT_FIELD));
    return multiply(_mm256_castsi256_pd(_mm256_add_epi64(_mm256_castpd_si256(entry), exponent)), p);
}
// The low half of each 64-bit lane, in order: integer moves, no
// conversion of the all-ones patterns, which are NaNs.
SUBRF_LANES_TARGET inline Mask narrow_mask(DoubleMask low, DoubleMask high) {
    const __m256i even = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
    const __m256i l = _mm256_permutevar8x32_epi32(_mm256_castpd_si256(low), even);
    const __m256i h = _mm256_permutevar8x32_epi32(_mm256_castpd_si256(high), even);
    return _mm256_castsi256_ps(_mm256_permute2x128_si256(l, h, 0x20));
}
SUBRF_LANES_TARGET inline Mask at_most(Floats a, Floats b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
SUBRF_LANES_TARGET inline Mask at_least(Floats a, Floats b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
SUBRF_LANES_TARGET inline Mask less_than(Floats a, Floats b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
SUBRF_LANES_TARGET inline Mask equal(Floats a, Floats b) { return _mm256_cmp_ps(a, b, _CMP_EQ_OQ); }
SUBRF_LANES_TARGET inline Mask either(Mask a, Mask b) { return _mm256_or_ps(a, b); }
SUBRF_LANES_TARGET inline unsigned lane_bits(Mask m) { return static_cast<unsigned>(_mm256_movemask_ps(m)); }
// AVX2 and AVX-512 targets include the popcount instruction.
SUBRF_LANES_TARGET inline std::size_t lanes_set(unsigned bits) { return static_cast<std::size_t>(std::popcount(bits)); }
// For the tangent's packing: eight byte indices from a permutation
// table's entry, as 32-bit lanes for vpermps.
SUBRF_LANES_TARGET inline __m256i lane_indices(std::uint64_t entry) {
    return _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(entry)));
}
SUBRF_LANES_TARGET inline Mask mask_of_bits(unsigned bits) {
    const __m256i weights = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    return _mm256_castsi256_ps(
        _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(static_cast<int>(bits)), weights), weights));
}
SUBRF_LANES_TARGET inline Floats compress(Floats v, unsigned bits) {
    return _mm256_permutevar8x32_ps(v, lane_indices(LANE_PERMUTATIONS.compress[bits]));
}
SUBRF_LANES_TARGET inline Floats expand_into(Floats base, Floats packed, unsigned bits) {
    return select(mask_of_bits(bits), _mm256_permutevar8x32_ps(packed, lane_indices(LANE_PERMUTATIONS.expand[bits])), base);
}
#include "subrf_array_lanes.h"
#undef SUBRF_LANES_TARGET

// The pair's lanes again, their exponential, cosh and sinh on fused
// multiply-adds: for a CPU with FMA, where the process's exponential
// takes them too.
namespace fused {
#define SUBRF_LANES_TARGET __attribute__((target("avx2,fma")))
SUBRF_LANES_TARGET inline Doubles multiply_add(Doubles a, Doubles b, Doubles c) { return _mm256_fmadd_pd(a, b, c); }
SUBRF_LANES_TARGET inline Doubles negated_multiply_add(Doubles a, Doubles b, Doubles c) {
    return _mm256_fnmadd_pd(a, b, c);
}
#define SUBRF_PAIR_LANES_ONLY 1
#include "subrf_array_lanes.h"
#undef SUBRF_PAIR_LANES_ONLY
#undef SUBRF_LANES_TARGET
}  // namespace fused
}  // namespace avx2

// GCC 12's AVX-512 conversions start from a self-initialised "undefined"
// register, which its own -Wmaybe-uninitialized reports, and at -O2, where
// the pair's lanes stay a function of their own, -Wuninitialized.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
namespace avx512 {
#define SUBRF_LANES_TARGET __attribute__((target("avx512f")))
constexpr std::size_t LANES = 16;
constexpr bool PACKS_LANES = true;
// The products of X's powers that fall below the normal floats by way of
// double lanes (see x_powers_lanes): measured faster on the wide set by a
// sixth, and slower near the poles by a twentieth; on SSE2 and AVX2 the
// conversions cost about what they save.
constexpr bool DECAYING_POWERS_BY_DOUBLE = true;
using Floats = __m512;
using Doubles = __m512d;
using Ints = __m512i;
using Mask = __mmask16;

SUBRF_LANES_TARGET inline Floats load(const float *p) { return _mm512_loadu_ps(p); }
SUBRF_LANES_TARGET inline void store(float *p, Floats v) { _mm512_storeu_ps(p, v); }
SUBRF_LANES_TARGET inline void load_parts(const float *z, Floats &re, Floats &im) {
    const Floats v0 = _mm512_loadu_ps(z);
    const Floats v1 = _mm512_loadu_ps(z + 16);
    const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    const __m512i odd = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
    re = _mm512_permutex2var_ps(v0, even, v1);
    im = _mm512_permutex2var_ps(v0, odd, v1);
}
SUBRF_LANES_TARGET inline Floats splat(float f) { return _mm512_set1_ps(f); }
SUBRF_LANES_TARGET inline Floats add(Floats a, Floats b) { return _mm512_add_ps(a, b); }
SUBRF_LANES_TARGET inline Floats subtract(Floats a, Floats b) { return _mm512_sub_ps(a, b); }
SUBRF_LANES_TARGET inline Floats multiply(Floats a, Floats b) { return _mm512_mul_ps(a, b); }
SUBRF_LANES_TARGET inline Floats divide(Floats a, Floats b) { return _mm512_div_ps(a, b); }
SUBRF_LANES_TARGET inline Floats absolute(Floats a) {
    return _mm512_castsi512_ps(_mm512_and_si512(_mm512_castps_si512(a), _mm512_set1_epi32(0x7FFF'FFFF)));
}
SUBRF_LANES_TARGET inline Floats half_with_sign_of(Floats q) {
    const __m512i sign = _mm512_and_si512(_mm512_castps_si512(q), _mm512_set1_epi32(std::numeric_limits<std::int32_t>::min()));
    return _mm512_castsi512_ps(_mm512_or_si512(sign, _mm512_castps_si512(_mm512_set1_ps(0.5f))));
}
// vcvttps2dq gives INT32_MIN for NaN and out of range either way, as on
// SSE2; where q >= 2^31 the masked move puts INT32_MAX.
SUBRF_LANES_TARGET inline Ints truncate_saturating(Floats q) {
    const Ints n = _mm512_cvttps_epi32(q);
    const __mmask16 above = _mm512_cmp_ps_mask(q, _mm512_set1_ps(0x1p31f), _CMP_GE_OQ);
    return _mm512_mask_mov_epi32(n, above, _mm512_set1_epi32(std::numeric_limits<std::int32_t>::max()));
}
SUBRF_LANES_TARGET inline Floats to_float(Ints n) { return _mm512_cvtepi32_ps(n); }
SUBRF_LANES_TARGET inline Doubles widen_low(Floats f) { return _mm512_cvtps_pd(_mm512_castps512_ps256(f)); }
SUBRF_LANES_TARGET inline Doubles widen_high(Floats f) {
    return _mm512_cvtps_pd(_mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(f), 1)));
}
SUBRF_LANES_TARGET inline Floats narrow(Doubles low, Doubles high) {
    const __m256d low8 = _mm256_castps_pd(_mm512_cvtpd_ps(low));
    const __m256d high8 = _mm256_castps_pd(_mm512_cvtpd_ps(high));
    return _mm512_castpd_ps(_mm512_insertf64x4(_mm512_castpd256_pd512(low8), high8, 1));
}
SUBRF_LANES_TARGET inline Doubles splat_double(double d) { return _mm512_set1_pd(d); }
SUBRF_LANES_TARGET inline Doubles subtract(Doubles a, Doubles b) { return _mm512_sub_pd(a, b); }
SUBRF_LANES_TARGET inline Doubles divide(Doubles a, Doubles b) { return _mm512_div_pd(a, b); }
SUBRF_LANES_TARGET inline Doubles multiply(Doubles a, Doubles b) { return _mm512_mul_pd(a, b); }
SUBRF_LANES_TARGET inline Mask greater(Doubles a_low, Doubles b_low, Doubles a_high, Doubles b_high) {
    const unsigned low = _mm512_cmp_pd_mask(a_low, b_low, _CMP_GT_OQ);
    const unsigned high = _mm512_cmp_pd_mask(a_high, b_high, _CMP_GT_OQ);
    return static_cast<__mmask16>(low | (high << 8));
}
SUBRF_LANES_TARGET inline Mask both(Mask a, Mask b) { return static_cast<__mmask16>(a & b); }
SUBRF_LANES_TARGET inline Floats select(Mask m, Floats if_set, Floats if_clear) {
    return _mm512_mask_blend_ps(m, if_clear, if_set);
}
// For the pair: double lanes, their masks, and their bits.
using Bits = __m512i;
using DoubleMask = __mmask8;
SUBRF_LANES_TARGET inline Doubles add(Doubles a, Doubles b) { return _mm512_add_pd(a, b); }
SUBRF_LANES_TARGET inline Doubles absolute(Doubles a) {
    return _mm512_castsi512_pd(_mm512_and_si512(_mm512_castpd_si512(a), _mm512_set1_epi64(0x7FFF'FFFF'FFFF'FFFF)));
}
SUBRF_LANES_TARGET inline DoubleMask at_most(Doubles a, Doubles b) { return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ); }
SUBRF_LANES_TARGET inline DoubleMask at_least(Doubles a, Doubles b) { return _mm512_cmp_pd_mask(a, b, _CMP_GE_OQ); }
SUBRF_LANES_TARGET inline Doubles select(DoubleMask m, Doubles if_set, Doubles if_clear) {
    return _mm512_mask_blend_pd(m, if_clear, if_set);
}
SUBRF_LANES_TARGET inline DoubleMask both(DoubleMask a, DoubleMask b) { return static_cast<DoubleMask>(a & b); }
SUBRF_LANES_TARGET inline DoubleMask either(DoubleMask a, DoubleMask b) { return static_cast<DoubleMask>(a | b); }
SUBRF_LANES_TARGET inline DoubleMask inverse(DoubleMask a) { return static_cast<DoubleMask>(~a); }
SUBRF_LANES_TARGET inline Bits bits_of(Doubles d) { return _mm512_castpd_si512(d); }
SUBRF_LANES_TARGET inline Bits splat_bits(std::uint64_t b) { return _mm512_set1_epi64(static_cast<long long>(b)); }
SUBRF_LANES_TARGET inline Bits subtract_bits(Bits a, Bits b) { return _mm512_sub_epi64(a, b); }
SUBRF_LANES_TARGET inline Bits and_bits(Bits a, Bits b) { return _mm512_and_si512(a, b); }
SUBRF_LANES_TARGET inline DoubleMask exceeds_bits(Bits a, std::uint64_t b) {
    return _mm512_cmpgt_epu64_mask(a, splat_bits(b));
}
SUBRF_LANES_TARGET inline Doubles bits_as_double(Bits b) { return _mm512_castsi512_pd(b); }
// As for AVX2, with the entry by one permutation of the table held in a
// register (vpermpd reads the low 3 bits of each index).
constexpr int EXP_TABLE_BITS = 3;
SUBRF_LANES_TARGET inline Doubles times_exp2(Bits k, Doubles p) {
    const __m512d entry = _mm512_permutexvar_pd(k, _mm512_load_pd(EXP2_EIGHTHS));
    const __m512i exponent = _mm512_and_si512(_mm512_slli_epi64(k, 49), splat_bits(EXPONENT_FIELD));
    return multiply(_mm512_castsi512_pd(_mm512_add_epi64(_mm512_castpd_si512(entry), exponent)), p);
}
SUBRF_LANES_TARGET inline Mask narrow_mask(DoubleMask low, DoubleMask high) {
    return static_cast<Mask>(static_cast<unsigned>(low) | (static_cast<unsigned>(high) << 8));
}
SUBRF_LANES_TARGET inline Mask at_most(Floats a, Floats b) { return _mm512_cmp_ps_mask(a, b, _CMP_LE_OQ); }
SUBRF_LANES_TARGET inline Mask at_least(Floats a, Floats b) { return _mm512_cmp_ps_mask(a, b, _CMP_GE_OQ); }
SUBRF_LANES_TARGET inline Mask less_than(Floats a, Floats b) { return _mm512_cmp_ps_mask(a, b, _CMP_LT_OQ); }
SUBRF_LANES_TARGET inline Mask equal(Floats a, Floats b) { return _mm512_cmp_ps_mask(a, b, _CMP_EQ_OQ); }
SUBRF_LANES_TARGET inline Mask either(Mask a, Mask b) { return static_cast<Mask>(a | b); }
SUBRF_LANES_TARGET inline unsigned lane_bits(Mask m) { return m; }
// The target includes the popcount instruction.
SUBRF_LANES_TARGET inline std::size_t lanes_set(unsigned bits) { return static_cast<std::size_t>(std::popcount(bits)); }
// For the tangent's packing, AVX-512's own compression and expansion.
SUBRF_LANES_TARGET inline Mask mask_of_bits(unsigned bits) { return static_cast<Mask>(bits); }
SUBRF_LANES_TARGET inline Floats compress(Floats v, unsigned bits) {
    return _mm512_maskz_compress_ps(static_cast<__mmask16>(bits), v);
}
SUBRF_LANES_TARGET inline Floats expand_into(Floats base, Floats packed, unsigned bits) {
    return _mm512_mask_expand_ps(base, static_cast<__mmask16>(bits), packed);
}
#include "subrf_array_lanes.h"
#undef SUBRF_LANES_TARGET

// As for AVX2: AVX-512F has the fused forms of its own, taken where the
// process's exponential takes FMA.
namespace fused {
#define SUBRF_LANES_TARGET __attribute__((target("avx512f")))
SUBRF_LANES_TARGET inline Doubles multiply_add(Doubles a, Doubles b, Doubles c) { return _mm512_fmadd_pd(a, b, c); }
SUBRF_LANES_TARGET inline Doubles negated_multiply_add(Doubles a, Doubles b, Doubles c) {
    return _mm512_fnmadd_pd(a, b, c);
}
#define SUBRF_PAIR_LANES_ONLY 1
#include "subrf_array_lanes.h"
#undef SUBRF_PAIR_LANES_ONLY
#undef SUBRF_LANES_TARGET
}  // namespace fused
}  // namespace avx512
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#elif SUBRF_ARRAY_NEON

// Every AArch64 CPU has NEON, with double lanes and division.
bool cpu_runs(Path) { return true; }

namespace neon {
#define SUBRF_LANES_TARGET
constexpr std::size_t LANES = 4;
constexpr bool PACKS_LANES = true;
constexpr bool DECAYING_POWERS_BY_DOUBLE = false;
using Floats = float32x4_t;
using Doubles = float64x2_t;
using Ints = int32x4_t;
using Mask = uint32x4_t;

inline Floats load(const float *p) { return vld1q_f32(p); }
inline void store(float *p, Floats v) { vst1q_f32(p, v); }
inline void load_parts(const float *z, Floats &re, Floats &im) {
    const float32x4x2_t parts = vld2q_f32(z);
    re = parts.val[0];
    im = parts.val[1];
}
inline Floats splat(float f) { return vdupq_n_f32(f); }
inline Floats add(Floats a, Floats b) { return vaddq_f32(a, b); }
inline Floats subtract(Floats a, Floats b) { return vsubq_f32(a, b); }
inline Floats multiply(Floats a, Floats b) { return vmulq_f32(a, b); }
inline Floats divide(Floats a, Floats b) { return vdivq_f32(a, b); }
inline Floats absolute(Floats a) { return vabsq_f32(a); }
inline Floats half_with_sign_of(Floats q) {
    const uint32x4_t sign = vandq_u32(vreinterpretq_u32_f32(q), vdupq_n_u32(0x8000'0000));
    return vreinterpretq_f32_u32(vorrq_u32(sign, vreinterpretq_u32_f32(vdupq_n_f32(0.5f))));
}
// fcvtzs saturates out of range as the routine does, but gives 0 for
// NaN: the blend puts INT32_MIN there.
inline Ints truncate_saturating(Floats q) {
    const Ints n = vcvtq_s32_f32(q);
    const uint32x4_t is_number = vceqq_f32(q, q);
    return vbslq_s32(is_number, n, vdupq_n_s32(std::numeric_limits<std::int32_t>::min()));
}
inline Floats to_float(Ints n) { return vcvtq_f32_s32(n); }
inline Doubles widen_low(Floats f) { return vcvt_f64_f32(vget_low_f32(f)); }
inline Doubles widen_high(Floats f) { return vcvt_high_f64_f32(f); }
inline Floats narrow(Doubles low, Doubles high) { return vcvt_high_f32_f64(vcvt_f32_f64(low), high); }
inline Doubles splat_double(double d) { return vdupq_n_f64(d); }
inline Doubles subtract(Doubles a, Doubles b) { return vsubq_f64(a, b); }
inline Doubles divide(Doubles a, Doubles b) { return vdivq_f64(a, b); }
inline Doubles multiply(Doubles a, Doubles b) { return vmulq_f64(a, b); }
inline Mask greater(Doubles a_low, Doubles b_low, Doubles a_high, Doubles b_high) {
    return vcombine_u32(vmovn_u64(vcgtq_f64(a_low, b_low)), vmovn_u64(vcgtq_f64(a_high, b_high)));
}
inline Mask both(Mask a, Mask b) { return vandq_u32(a, b); }
inline Floats select(Mask m, Floats if_set, Floats if_clear) { return vbslq_f32(m, if_set, if_clear); }
// For the pair: double lanes, their masks, and their bits.
using Bits = uint64x2_t;
using DoubleMask = uint64x2_t;
inline Doubles add(Doubles a, Doubles b) { return vaddq_f64(a, b); }
inline Doubles absolute(Doubles a) { return vabsq_f64(a); }
inline DoubleMask at_most(Doubles a, Doubles b) { return vcleq_f64(a, b); }
inline DoubleMask at_least(Doubles a, Doubles b) { return vcgeq_f64(a, b); }
inline Doubles select(DoubleMask m, Doubles if_set, Doubles if_clear) { return vbslq_f64(m, if_set, if_clear); }
inline DoubleMask both(DoubleMask a, DoubleMask b) { return vandq_u64(a, b); }
inline DoubleMask either(DoubleMask a, DoubleMask b) { return vorrq_u64(a, b); }
inline DoubleMask inverse(DoubleMask a) { return veorq_u64(a, vdupq_n_u64(~std::uint64_t{0})); }
inline Bits bits_of(Doubles d) { return vreinterpretq_u64_f64(d); }
inline Bits splat_bits(std::uint64_t b) { return vdupq_n_u64(b); }
inline Bits subtract_bits(Bits a, Bits b) { return vsubq_u64(a, b); }
inline Bits and_bits(Bits a, Bits b) { return vandq_u64(a, b); }
inline DoubleMask exceeds_bits(Bits a, std::uint64_t b) { return vcgtq_u64(a, splat_bits(b)); }
inline Doubles bits_as_double(Bits b) { return vreinterpretq_f64_u64(b); }
// As for AVX2, with the entry by one table lookup over the eight entries'
// 64 bytes: each lane's byte 8(k & 7) spread over its eight bytes and
// counted up.
constexpr int EXP_TABLE_BITS = 3;
inline Doubles times_exp2(Bits k, Doubles p) {
    const uint8x16x4_t table = vld1q_u8_x4(reinterpret_cast<const std::uint8_t *>(EXP2_EIGHTHS));
    const uint8x16_t first_bytes = vreinterpretq_u8_u64(vshlq_n_u64(vandq_u64(k, vdupq_n_u64(7)), 3));
    const uint8x16_t spread = {0, 0, 0, 0, 0, 0, 0, 0, 8, 8, 8, 8, 8, 8, 8, 8};
    const uint8x16_t count = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7};
    const uint8x16_t bytes = vaddq_u8(vqtbl1q_u8(first_bytes, spread), count);
    const uint64x2_t entry = vreinterpretq_u64_u8(vqtbl4q_u8(table, bytes));
    const uint64x2_t exponent = vandq_u64(vshlq_n_u64(k, 49), vdupq_n_u64(EXPONENT_FIELD));
    return vmulq_f64(vreinterpretq_f64_u64(vaddq_u64(entry, exponent)), p);
}
inline Mask narrow_mask(DoubleMask low, DoubleMask high) { return vcombine_u32(vmovn_u64(low), vmovn_u64(high)); }
inline Mask at_most(Floats a, Floats b) { return vcleq_f32(a, b); }
inline Mask at_least(Floats a, Floats b) { return vcgeq_f32(a, b); }
inline Mask less_than(Floats a, Floats b) { return vcltq_f32(a, b); }
inline Mask equal(Floats a, Floats b) { return vceqq_f32(a, b); }
inline Mask either(Mask a, Mask b) { return vorrq_u32(a, b); }
inline unsigned lane_bits(Mask m) {
    const uint32x4_t weights = {1, 2, 4, 8};
    return vaddvq_u32(vandq_u32(m, weights));
}
// AArch64 counts bits with a vector instruction of its own.
inline std::size_t lanes_set(unsigned bits) { return static_cast<std::size_t>(std::popcount(bits)); }
// For the tangent's packing: a table entry's four lane indices as the
// byte indices of tbl, lane i taking bytes 4i to 4i + 3.
inline uint8x16_t byte_indices(std::uint64_t entry) {
    const uint8x8_t lanes = vcreate_u8(entry & 0xFFFF'FFFF);
    const uint8x8_t pairs = vzip1_u8(lanes, lanes);  // i0 i0 i1 i1 i2 i2 i3 i3
    const uint8x16_t each = vzip1q_u8(vcombine_u8(pairs, pairs), vcombine_u8(pairs, pairs));  // each index 4 times
    const uint8x16_t offsets = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
    return vaddq_u8(vshlq_n_u8(each, 2), offsets);
}
inline Floats permute(Floats v, std::uint64_t entry) {
    return vreinterpretq_f32_u8(vqtbl1q_u8(vreinterpretq_u8_f32(v), byte_indices(entry)));
}
inline Mask mask_of_bits(unsigned bits) {
    const uint32x4_t weights = {1, 2, 4, 8};
    return vtstq_u32(vdupq_n_u32(bits), weights);
}
inline Floats compress(Floats v, unsigned bits) { return permute(v, LANE_PERMUTATIONS.compress[bits]); }
inline Floats expand_into(Floats base, Floats packed, unsigned bits) {
    return select(mask_of_bits(bits), permute(packed, LANE_PERMUTATIONS.expand[bits]), base);
}
#include "subrf_array_lanes.h"
#undef SUBRF_LANES_TARGET

// The pair's lanes again, their exponential, cosh and sinh on fused
// multiply-adds, which every AArch64 CPU has: the form the entry point
// takes, every float proven through it as through the x86-64 fused forms.
namespace fused {
#define SUBRF_LANES_TARGET
inline Doubles multiply_add(Doubles a, Doubles b, Doubles c) { return vfmaq_f64(c, a, b); }
inline Doubles negated_multiply_add(Doubles a, Doubles b, Doubles c) { return vfmsq_f64(c, a, b); }
#define SUBRF_PAIR_LANES_ONLY 1
#include "subrf_array_lanes.h"
#undef SUBRF_PAIR_LANES_ONLY
#undef SUBRF_LANES_TARGET

#if !SUBRF_HOST_LIBM
// Out of line under this namespace's name, whatever the compiler inlines
// into the entry point: the object check allows fused multiply-adds on
// AArch64 in this namespace's functions alone.
[[gnu::noinline]] void cchshf_array_fused(std::size_t n, const float *x, float *cosh_x, float *sinh_x) {
    cchshf_array(n, x, cosh_x, sinh_x);
}
#endif
}  // namespace fused
}  // namespace neon

#else

bool cpu_runs(Path) { return true; }  // the scalar loop alone

#endif

#if SUBRF_ARRAY_X86_64 || SUBRF_ARRAY_NEON
// The path the entry points take: PATH_COUNT until the first call
// chooses the widest path this CPU runs. Threads that race to choose
// store the same value.
std::atomic<int> chosen_path{PATH_COUNT};

Path path_in_use() {
    int path = chosen_path.load(std::memory_order_relaxed);
    if (path == PATH_COUNT) {
        path = SCALAR_LOOP;
        for (int p = PATH_COUNT - 1; p > SCALAR_LOOP; --p) {
            if (cpu_runs(static_cast<Path>(p))) {
                path = p;
                break;
            }
        }
        chosen_path.store(path, std::memory_order_relaxed);
    }
    return static_cast<Path>(path);
}

void choose_path(int path) { chosen_path.store(path, std::memory_order_relaxed); }
#else
// The scalar loop is the one path: there is nothing to choose, and so no
// atomic, which 32-bit ARM without its atomic instructions (armel) would
// take from libatomic under clang.
Path path_in_use() { return SCALAR_LOOP; }
void choose_path(int) {}
#endif

}  // namespace

extern "C" void subrf_redupif_array(std::size_t n, const float *x, float *result) {
    switch (path_in_use()) {
#if SUBRF_ARRAY_X86_64
    case SSE2: return sse2::redupif_array(n, x, result);
    case AVX2: return avx2::redupif_array(n, x, result);
    case AVX512: return avx512::redupif_array(n, x, result);
#elif SUBRF_ARRAY_NEON
    case NEON: return neon::redupif_array(n, x, result);
#endif
    default: return redupif_scalar_loop(n, x, result);
    }
}

extern "C" void subrf_ctansf_array(std::size_t n, const float *z, float *result) {
    switch (path_in_use()) {
#if SUBRF_ARRAY_X86_64
    case SSE2: return sse2::ctansf_array(n, z, result);
    case AVX2: return avx2::ctansf_array(n, z, result);
    case AVX512: return avx512::ctansf_array(n, z, result);
#elif SUBRF_ARRAY_NEON
    case NEON: return neon::ctansf_array(n, z, result);
#endif
    default: return ctansf_scalar_loop(n, z, result);
    }
}

#if SUBRF_ARRAY_X86_64 && !SUBRF_HOST_LIBM
namespace {
// The pair's AVX2 and AVX-512 lanes take their fused form exactly where
// the process's exponential takes its fused path (chosen once, from
// CPUID's FMA bit, or by the tests and the check): so the check of each
// path of the exponential holds each form of the lanes.
bool pair_lanes_fused() { return subrf_internal::exp_path_taken() == subrf_internal::ExpPath::fused; }
}  // namespace
#endif

namespace {

// The pair's array kernel the process takes now: the entry point calls
// it, and the check reads its name from the same choice, so that a sweep
// that says which exponential it ran on also says which lanes ran it. A
// build on the platform's expf, coshf and sinhf takes the loop of the
// scalar routine on every path: its results are the platform's.
enum PairKernel {
    PAIR_SCALAR_LOOP,
    PAIR_SSE2,
    PAIR_AVX2,
    PAIR_AVX2_FUSED,
    PAIR_AVX512,
    PAIR_AVX512_FUSED,
    PAIR_NEON_FUSED,
};
constexpr const char *PAIR_KERNEL_NAMES[] = {
    "the scalar routine's loop",
    "sse2 lanes",
    "avx2 lanes on separate operations",
    "avx2 lanes on fused multiply-adds",
    "avx512 lanes on separate operations",
    "avx512 lanes on fused multiply-adds",
    "neon lanes on fused multiply-adds",
};

PairKernel pair_kernel() {
#if !SUBRF_HOST_LIBM
    switch (path_in_use()) {
#if SUBRF_ARRAY_X86_64
    case SSE2: return PAIR_SSE2;
    case AVX2: return pair_lanes_fused() ? PAIR_AVX2_FUSED : PAIR_AVX2;
    case AVX512: return pair_lanes_fused() ? PAIR_AVX512_FUSED : PAIR_AVX512;
#elif SUBRF_ARRAY_NEON
    case NEON: return PAIR_NEON_FUSED;
#endif
    default: break;
    }
#endif
    return PAIR_SCALAR_LOOP;
}

}  // namespace

extern "C" void subrf_cchshf_array(std::size_t n, const float *x, float *cosh_x, float *sinh_x) {
    switch (pair_kernel()) {
#if SUBRF_ARRAY_X86_64 && !SUBRF_HOST_LIBM
    case PAIR_SSE2: return sse2::cchshf_array(n, x, cosh_x, sinh_x);
    case PAIR_AVX2: return avx2::cchshf_array(n, x, cosh_x, sinh_x);
    case PAIR_AVX2_FUSED: return avx2::fused::cchshf_array(n, x, cosh_x, sinh_x);
    case PAIR_AVX512: return avx512::cchshf_array(n, x, cosh_x, sinh_x);
    case PAIR_AVX512_FUSED: return avx512::fused::cchshf_array(n, x, cosh_x, sinh_x);
#elif SUBRF_ARRAY_NEON && !SUBRF_HOST_LIBM
    case PAIR_NEON_FUSED: return neon::fused::cchshf_array_fused(n, x, cosh_x, sinh_x);
#endif
    default: return cchshf_scalar_loop(n, x, cosh_x, sinh_x);
    }
}

namespace subrf_internal {
const char *pair_lanes_taken() { return PAIR_KERNEL_NAMES[pair_kernel()]; }
}  // namespace subrf_internal

namespace {

// The names compared character by character: the library calls nothing of
// the C library's, strcmp included.
bool is_named(const char *routine, const char *name) {
    while (*name != '\0' && *routine == *name) {
        ++routine;
        ++name;
    }
    return *routine == *name;
}

}  // namespace

// Not part of the interface: the tests and 'subrf check' run every path
// this CPU can, through these. They are exported so that a shared
// library's tool reaches them too, and declared only beside the check.
extern "C" SUBRF_API const char *subrf_internal_array_path_name(int path) {
    return path >= 0 && path < PATH_COUNT ? PATH_NAMES[path] : nullptr;
}

extern "C" SUBRF_API int subrf_internal_array_path_runs(int path) {
    return path >= 0 && path < PATH_COUNT && cpu_runs(static_cast<Path>(path));
}

// How many elements the path takes at once for the routine ("redupif",
// "ctansf" or "cchshf"): 1 where it takes the loop of the scalar routine,
// 0 for no such path or routine.
extern "C" SUBRF_API int subrf_internal_array_path_lanes(int path, const char *routine) {
    if (path < 0 || path >= PATH_COUNT || routine == nullptr) return 0;
    const bool lanes = is_named(routine, "redupif") || is_named(routine, "ctansf") ||
                       (is_named(routine, "cchshf") && !SUBRF_HOST_LIBM);
    if (!lanes) return is_named(routine, "cchshf") ? 1 : 0;
    switch (path) {
#if SUBRF_ARRAY_X86_64
    case SSE2: return static_cast<int>(sse2::LANES);
    case AVX2: return static_cast<int>(avx2::LANES);
    case AVX512: return static_cast<int>(avx512::LANES);
#elif SUBRF_ARRAY_NEON
    case NEON: return static_cast<int>(neon::LANES);
#endif
    default: return 1;
    }
}

// The entry points take `path` from here on, or choose again where it is
// -1; returns the path taken until now, or -1 (and changes nothing) for a
// path this CPU does not run.
extern "C" SUBRF_API int subrf_internal_use_array_path(int path) {
    const int before = path_in_use();
    if (path == -1) {
        choose_path(PATH_COUNT);
    } else if (subrf_internal_array_path_runs(path)) {
        choose_path(path);
    } else {
        return -1;
    }
    return before;
}

// The vector variants a compiler calls by itself, under the names of the
// vector function ABI (x86-64's and AArch64's), which the header declares
// to a caller built with -fopenmp-simd or -fopenmp. Each is the array
// kernel on one vector: the lanes of its instruction set, the scalar bits
// in every lane. A compiler calls a variant only from code built for its
// instruction set, so none chooses a path at run time.
//
// The kernels have internal linkage; these are defined at namespace scope,
// with their ABI name as the assembler name and the library's default
// visibility.
//
// The ABI's letters: b SSE2, 4 floats in an xmm register; c AVX, 8 in a
// ymm register; d AVX2, 8; e AVX-512, 16 in a zmm register; n AArch64's
// Advanced SIMD, 4 in a q register. v is the vector argument, l4 a
// pointer that steps by 4 bytes, one float, a lane: passed as the
// pointer of lane 0, in a general register.

#if SUBRF_ARRAY_X86_64 && defined(__linux__)

// The pair in every lane of the vector x of an instruction set's lanes,
// written to cosh_x[0..LANES) and sinh_x[0..LANES): the lanes' own entry
// for a vector, whose undecided lanes take the scalar routine out of the
// way. A build on the platform's functions has no pair lanes; its
// variants loop over the scalar routine.
#if SUBRF_HOST_LIBM
#define SUBRF_CCHSHF_VARIANT(isa, x, cosh_x, sinh_x)                                         \
    do {                                                                                     \
        float in[isa::LANES];                                                                \
        isa::store(in, x);                                                                   \
        for (std::size_t i = 0; i < isa::LANES; ++i) _cchshf(in[i], cosh_x + i, sinh_x + i); \
    } while (false)
#else
#define SUBRF_CCHSHF_VARIANT(isa, x, cosh_x, sinh_x)                                         \
    do {                                                                                     \
        isa::Floats c;                                                                       \
        isa::Floats s;                                                                       \
        isa::cchshf_vector(x, c, s);                                                         \
        isa::store(cosh_x, c);                                                               \
        isa::store(sinh_x, s);                                                               \
    } while (false)
#endif

// SSE2, x86-64's baseline.
SUBRF_API __m128 subrf_redupif_sse2_variant(__m128 x) __asm__("_ZGVbN4v__redupif");
SUBRF_API void subrf_cchshf_sse2_variant(__m128 x, float *cosh_x, float *sinh_x) __asm__("_ZGVbN4vl4l4__cchshf");

__m128 subrf_redupif_sse2_variant(__m128 x) { return sse2::redupif_lanes(x); }

void subrf_cchshf_sse2_variant(__m128 x, float *cosh_x, float *sinh_x) { SUBRF_CCHSHF_VARIANT(sse2, x, cosh_x, sinh_x); }

// AVX: 8 floats in a ymm register, but no 256-bit integer operations, which
// the AVX2 lanes need: two SSE2 halves, VEX-encoded here.
#define SUBRF_VARIANT_AVX __attribute__((target("avx")))
SUBRF_API SUBRF_VARIANT_AVX __m256 subrf_redupif_avx_variant(__m256 x) __asm__("_ZGVcN8v__redupif");
SUBRF_API SUBRF_VARIANT_AVX void subrf_cchshf_avx_variant(__m256 x, float *cosh_x, float *sinh_x)
    __asm__("_ZGVcN8vl4l4__cchshf");

SUBRF_VARIANT_AVX __m256 subrf_redupif_avx_variant(__m256 x) {
    const __m128 low = sse2::redupif_lanes(_mm256_castps256_ps128(x));
    const __m128 high = sse2::redupif_lanes(_mm256_extractf128_ps(x, 1));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
}

SUBRF_VARIANT_AVX void subrf_cchshf_avx_variant(__m256 x, float *cosh_x, float *sinh_x) {
    SUBRF_CCHSHF_VARIANT(sse2, _mm256_castps256_ps128(x), cosh_x, sinh_x);
    SUBRF_CCHSHF_VARIANT(sse2, _mm256_extractf128_ps(x, 1), cosh_x + sse2::LANES, sinh_x + sse2::LANES);
}
#undef SUBRF_VARIANT_AVX

// AVX2.
#define SUBRF_VARIANT_AVX2 __attribute__((target("avx2")))
SUBRF_API SUBRF_VARIANT_AVX2 __m256 subrf_redupif_avx2_variant(__m256 x) __asm__("_ZGVdN8v__redupif");
SUBRF_API SUBRF_VARIANT_AVX2 void subrf_cchshf_avx2_variant(__m256 x, float *cosh_x, float *sinh_x)
    __asm__("_ZGVdN8vl4l4__cchshf");

SUBRF_VARIANT_AVX2 __m256 subrf_redupif_avx2_variant(__m256 x) { return avx2::redupif_lanes(x); }

SUBRF_VARIANT_AVX2 void subrf_cchshf_avx2_variant(__m256 x, float *cosh_x, float *sinh_x) {
    SUBRF_CCHSHF_VARIANT(avx2, x, cosh_x, sinh_x);
}
#undef SUBRF_VARIANT_AVX2

// AVX-512 (F). The lanes inlined here start their conversions from GCC
// 12's self-initialised "undefined" registers, as in the namespace above;
// outside it GCC reports them as -Wuninitialized.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#define SUBRF_VARIANT_AVX512 __attribute__((target("avx512f")))
SUBRF_API SUBRF_VARIANT_AVX512 __m512 subrf_redupif_avx512_variant(__m512 x) __asm__("_ZGVeN16v__redupif");
SUBRF_API SUBRF_VARIANT_AVX512 void subrf_cchshf_avx512_variant(__m512 x, float *cosh_x, float *sinh_x)
    __asm__("_ZGVeN16vl4l4__cchshf");

SUBRF_VARIANT_AVX512 __m512 subrf_redupif_avx512_variant(__m512 x) { return avx512::redupif_lanes(x); }

SUBRF_VARIANT_AVX512 void subrf_cchshf_avx512_variant(__m512 x, float *cosh_x, float *sinh_x) {
    SUBRF_CCHSHF_VARIANT(avx512, x, cosh_x, sinh_x);
}
#undef SUBRF_VARIANT_AVX512
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#undef SUBRF_CCHSHF_VARIANT

#elif SUBRF_ARRAY_NEON && defined(__linux__)

// Advanced SIMD. The ABI has these variants follow the vector procedure
// call standard, under which a callee keeps q8-q23 whole; the attribute
// has the compiler do so. GCC declines a simd declaration whose arguments
// differ in size, as _cchshf's float and pointers do, so the pair has no
// variant here.
SUBRF_API __attribute__((aarch64_vector_pcs)) float32x4_t subrf_redupif_neon_variant(float32x4_t x)
    __asm__("_ZGVnN4v__redupif");

__attribute__((aarch64_vector_pcs)) float32x4_t subrf_redupif_neon_variant(float32x4_t x) {
    return neon::redupif_lanes(x);
}

#endif
