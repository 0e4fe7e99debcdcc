// SPDX-License-Identifier: MIT
// AVX2's lane operations and the kernels built on them, the pair's in
// both forms. Included by subrf_array.cpp alone, inside its anonymous
// namespace.

namespace avx2 {
#define SUBRF_LANES_TARGET __attribute__((target("avx2")))
constexpr std::size_t LANES = 8;
constexpr bool PACKS_LANES = true;
constexpr bool DECAYING_POWERS_BY_DOUBLE = false;
using Floats = __m256;
using Doubles = __m256d;
using Ints = __m256i;
using Mask = __m256;
using LaneBits = unsigned;  // a set of lanes, bit i for lane i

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
