// SPDX-License-Identifier: MIT
// Advanced SIMD's lane operations on AArch64 and the kernels built on
// them, the pair's in its fused form. Included by subrf_array.cpp alone,
// inside its anonymous namespace.

namespace neon {
#define SUBRF_LANES_TARGET
constexpr std::size_t LANES = 4;
constexpr bool PACKS_LANES = true;
constexpr bool DECAYING_POWERS_BY_DOUBLE = false;
using Floats = float32x4_t;
using Doubles = float64x2_t;
using Ints = int32x4_t;
using Mask = uint32x4_t;
using LaneBits = unsigned;  // a set of lanes, bit i for lane i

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

}  // namespace fused
}  // namespace neon
