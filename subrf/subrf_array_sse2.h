// SPDX-License-Identifier: MIT
// SSE2's lane operations, x86-64's baseline, and the kernels built on them.
// Included by subrf_array.cpp alone, inside its anonymous namespace.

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
using LaneBits = unsigned;  // a set of lanes, bit i for lane i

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
