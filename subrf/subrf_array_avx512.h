// SPDX-License-Identifier: MIT
// AVX-512F's lane operations and the kernels built on them, the pair's in
// both forms. Included by subrf_array.cpp alone, inside its anonymous
// namespace.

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
using LaneBits = unsigned;  // a set of lanes, bit i for lane i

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
