// SPDX-License-Identifier: MIT
// SVE's lane operations at one vector length and the kernels built on
// them, the pair's in its fused form. Included by subrf_array_sve.cpp
// alone, inside its anonymous namespace, once for each length that file
// is compiled at (-msve-vector-bits=N, which sets __ARM_FEATURE_SVE_BITS):
// the kernels take a fixed number of lanes, so each length is a build of
// its own, which runs only on hardware of that length (the chooser in
// subrf_array.cpp reads it).

namespace SUBRF_SVE_NAMESPACE {
#define SUBRF_LANES_TARGET
constexpr std::size_t VECTOR_BITS = __ARM_FEATURE_SVE_BITS;
constexpr std::size_t LANES = VECTOR_BITS / 32;
constexpr std::size_t DOUBLE_LANES = LANES / 2;
// COMPACT packs a vector's lanes in one instruction; the unpacking is a
// count and a table lookup (expand_into).
constexpr bool PACKS_LANES = true;
constexpr bool DECAYING_POWERS_BY_DOUBLE = false;
typedef svfloat32_t Floats __attribute__((arm_sve_vector_bits(__ARM_FEATURE_SVE_BITS)));
typedef svfloat64_t Doubles __attribute__((arm_sve_vector_bits(__ARM_FEATURE_SVE_BITS)));
typedef svint32_t Ints __attribute__((arm_sve_vector_bits(__ARM_FEATURE_SVE_BITS)));
typedef svuint32_t Words __attribute__((arm_sve_vector_bits(__ARM_FEATURE_SVE_BITS)));
typedef svuint64_t Bits __attribute__((arm_sve_vector_bits(__ARM_FEATURE_SVE_BITS)));
// One predicate type serves float and double lanes: a float lane's bit
// is the first of its 4 bytes, a double lane's the first of its 8.
typedef svbool_t Mask __attribute__((arm_sve_vector_bits(__ARM_FEATURE_SVE_BITS)));
using DoubleMask = Mask;
// A set of lanes, bit i for lane i: 64 lanes at 2048 bits.
using LaneBits = std::conditional_t<(LANES > 32), std::uint64_t, unsigned>;

// Every float lane, every double lane: the build's length is the vector's.
inline Mask all_floats() { return svptrue_b32(); }
inline Mask all_doubles() { return svptrue_b64(); }

inline Floats load(const float *p) { return svld1_f32(all_floats(), p); }
inline void store(float *p, Floats v) { svst1_f32(all_floats(), p, v); }
inline void load_parts(const float *z, Floats &re, Floats &im) {
    const svfloat32x2_t parts = svld2_f32(all_floats(), z);
    re = svget2_f32(parts, 0);
    im = svget2_f32(parts, 1);
}
inline Floats splat(float f) { return svdup_n_f32(f); }
inline Floats add(Floats a, Floats b) { return svadd_f32_x(all_floats(), a, b); }
inline Floats subtract(Floats a, Floats b) { return svsub_f32_x(all_floats(), a, b); }
inline Floats multiply(Floats a, Floats b) { return svmul_f32_x(all_floats(), a, b); }
inline Floats divide(Floats a, Floats b) { return svdiv_f32_x(all_floats(), a, b); }
inline Floats absolute(Floats a) { return svabs_f32_x(all_floats(), a); }
inline Floats half_with_sign_of(Floats q) {
    const Words sign = svand_n_u32_x(all_floats(), svreinterpret_u32_f32(q), 0x8000'0000);
    return svreinterpret_f32_u32(svorr_n_u32_x(all_floats(), sign, std::bit_cast<std::uint32_t>(0.5f)));
}
// fcvtzs saturates out of range as the routine does, but gives 0 for
// NaN: the selection puts INT32_MIN there.
inline Ints truncate_saturating(Floats q) {
    const Ints n = svcvt_s32_f32_x(all_floats(), q);
    const Mask is_nan = svcmpuo_f32(all_floats(), q, q);
    return svsel_s32(is_nan, svdup_n_s32(std::numeric_limits<std::int32_t>::min()), n);
}
inline Floats to_float(Ints n) { return svcvt_f32_s32_x(all_floats(), n); }
// fcvt widens the even float lanes (the low half of each double's
// place): the zip puts lane i of the half there.
inline Doubles widen_low(Floats f) { return svcvt_f64_f32_x(all_doubles(), svzip1_f32(f, f)); }
inline Doubles widen_high(Floats f) { return svcvt_f64_f32_x(all_doubles(), svzip2_f32(f, f)); }
// fcvt narrows into the even float lanes; the even lanes of the two, in
// order, are the halves'.
inline Floats narrow(Doubles low, Doubles high) {
    return svuzp1_f32(svcvt_f32_f64_x(all_doubles(), low), svcvt_f32_f64_x(all_doubles(), high));
}
inline Doubles splat_double(double d) { return svdup_n_f64(d); }
inline Doubles subtract(Doubles a, Doubles b) { return svsub_f64_x(all_doubles(), a, b); }
inline Doubles divide(Doubles a, Doubles b) { return svdiv_f64_x(all_doubles(), a, b); }
inline Doubles multiply(Doubles a, Doubles b) { return svmul_f64_x(all_doubles(), a, b); }
// The two halves' double lanes' bits as float lanes' bits: the even
// 4-byte places of each, in order.
inline Mask narrow_mask(DoubleMask low, DoubleMask high) { return svuzp1_b32(low, high); }
inline Mask greater(Doubles a_low, Doubles b_low, Doubles a_high, Doubles b_high) {
    return narrow_mask(svcmpgt_f64(all_doubles(), a_low, b_low), svcmpgt_f64(all_doubles(), a_high, b_high));
}
// For float and double masks alike: neither sets a bit outside its lanes'
// first bytes, and neither does their conjunction or disjunction.
inline Mask both(Mask a, Mask b) { return svand_b_z(svptrue_b8(), a, b); }
inline Mask either(Mask a, Mask b) { return svorr_b_z(svptrue_b8(), a, b); }
inline Floats select(Mask m, Floats if_set, Floats if_clear) { return svsel_f32(m, if_set, if_clear); }
// For the pair: double lanes, their masks, and their bits.
inline Doubles add(Doubles a, Doubles b) { return svadd_f64_x(all_doubles(), a, b); }
inline Doubles absolute(Doubles a) { return svabs_f64_x(all_doubles(), a); }
inline DoubleMask at_most(Doubles a, Doubles b) { return svcmple_f64(all_doubles(), a, b); }
inline DoubleMask at_least(Doubles a, Doubles b) { return svcmpge_f64(all_doubles(), a, b); }
inline Doubles select(DoubleMask m, Doubles if_set, Doubles if_clear) { return svsel_f64(m, if_set, if_clear); }
inline DoubleMask inverse(DoubleMask a) { return svnot_b_z(all_doubles(), a); }
inline Bits bits_of(Doubles d) { return svreinterpret_u64_f64(d); }
inline Bits splat_bits(std::uint64_t b) { return svdup_n_u64(b); }
inline Bits subtract_bits(Bits a, Bits b) { return svsub_u64_x(all_doubles(), a, b); }
inline Bits and_bits(Bits a, Bits b) { return svand_u64_x(all_doubles(), a, b); }
inline DoubleMask exceeds_bits(Bits a, std::uint64_t b) { return svcmpgt_n_u64(all_doubles(), a, b); }
inline Doubles bits_as_double(Bits b) { return svreinterpret_f64_u64(b); }
// As for AVX2, with the entry of 2^((k mod 8)/8) by a table lookup in a
// register where a vector holds the eight entries (512 bits and more),
// by a gather from the table below that.
constexpr int EXP_TABLE_BITS = 3;
constexpr std::size_t EXP_TABLE_ENTRIES = 8;
inline Doubles exp2_eighths_entry(Bits j) {
    if constexpr (DOUBLE_LANES >= EXP_TABLE_ENTRIES) {
        const Doubles table = svld1_f64(svwhilelt_b64_u64(0, EXP_TABLE_ENTRIES), EXP2_EIGHTHS);
        return svtbl_f64(table, j);
    } else {
        return svld1_gather_u64index_f64(all_doubles(), EXP2_EIGHTHS, j);
    }
}
inline Doubles times_exp2(Bits k, Doubles p) {
    const Doubles entry = exp2_eighths_entry(svand_n_u64_x(all_doubles(), k, EXP_TABLE_ENTRIES - 1));
    const Bits exponent = and_bits(svlsl_n_u64_x(all_doubles(), k, 49), splat_bits(EXPONENT_FIELD));
    return multiply(bits_as_double(svadd_u64_x(all_doubles(), bits_of(entry), exponent)), p);
}
inline Mask at_most(Floats a, Floats b) { return svcmple_f32(all_floats(), a, b); }
inline Mask at_least(Floats a, Floats b) { return svcmpge_f32(all_floats(), a, b); }
inline Mask less_than(Floats a, Floats b) { return svcmplt_f32(all_floats(), a, b); }
inline Mask equal(Floats a, Floats b) { return svcmpeq_f32(all_floats(), a, b); }

// Sets of lanes and masks: lane i's bit of LaneBits is bit i % 32 of word
// i / 32, which the lane's weight, 2^(i % 32), picks out; the lanes of
// word 0 are the first 32 (all of them below 2048 bits).
constexpr std::size_t WORD_BITS = 32;
inline Words lane_weights() {
    const Words lane = svindex_u32(0, 1);
    return svlsl_u32_x(all_floats(), svdup_n_u32(1), svand_n_u32_x(all_floats(), lane, WORD_BITS - 1));
}
inline Mask first_word_lanes() { return svcmplt_n_u32(all_floats(), svindex_u32(0, 1), WORD_BITS); }
inline LaneBits lane_bits(Mask m) {
    if constexpr (LANES <= WORD_BITS) {
        return svorv_u32(m, lane_weights());
    } else {
        const LaneBits low = svorv_u32(svand_b_z(all_floats(), m, first_word_lanes()), lane_weights());
        const LaneBits high = svorv_u32(svbic_b_z(all_floats(), m, first_word_lanes()), lane_weights());
        return low | high << WORD_BITS;
    }
}
inline std::size_t lanes_set(LaneBits bits) { return static_cast<std::size_t>(std::popcount(bits)); }
inline Mask mask_of_bits(LaneBits bits) {
    Words words;
    if constexpr (LANES <= WORD_BITS) {
        words = svdup_n_u32(bits);
    } else {
        const Words low = svdup_n_u32(static_cast<std::uint32_t>(bits));
        const Words high = svdup_n_u32(static_cast<std::uint32_t>(bits >> WORD_BITS));
        words = svsel_u32(first_word_lanes(), low, high);
    }
    return svcmpne_n_u32(all_floats(), svand_u32_x(all_floats(), words, lane_weights()), 0);
}
inline Floats compress(Floats v, LaneBits bits) { return svcompact_f32(mask_of_bits(bits), v); }

// counts, each lane plus the lanes SHIFT, 2 SHIFT, 4 SHIFT, ... below it
// summed in by doubling steps: with SHIFT 1, each lane's sum of itself
// and every lane below it.
template <std::size_t SHIFT>
inline Words sums_up_to_lane(Words counts) {
    if constexpr (SHIFT >= LANES) {
        return counts;
    } else {
        const Words below = svext_u32(svdup_n_u32(0), counts, LANES - SHIFT);  // lane i - SHIFT, 0 under SHIFT
        return sums_up_to_lane<2 * SHIFT>(svadd_u32_x(all_floats(), counts, below));
    }
}
// No expansion instruction in SVE: lane i of a set lane takes the packed
// lane whose index is the number of set lanes below i.
inline Floats expand_into(Floats base, Floats packed, LaneBits bits) {
    const Mask set = mask_of_bits(bits);
    const Words ones = svsel_u32(set, svdup_n_u32(1), svdup_n_u32(0));
    const Words rank = sums_up_to_lane<1>(svext_u32(svdup_n_u32(0), ones, LANES - 1));
    return svsel_f32(set, svtbl_f32(packed, rank), base);
}
#include "subrf_array_lanes.h"
#undef SUBRF_LANES_TARGET

// The pair's lanes again, their exponential, cosh and sinh on fused
// multiply-adds, which every SVE CPU has: the form the entry point takes,
// every float proven through it as through NEON's.
namespace fused {
#define SUBRF_LANES_TARGET
inline Doubles multiply_add(Doubles a, Doubles b, Doubles c) { return svmla_f64_x(all_doubles(), c, a, b); }
inline Doubles negated_multiply_add(Doubles a, Doubles b, Doubles c) { return svmls_f64_x(all_doubles(), c, a, b); }
#define SUBRF_PAIR_LANES_ONLY 1
#include "subrf_array_lanes.h"
#undef SUBRF_PAIR_LANES_ONLY
#undef SUBRF_LANES_TARGET

}  // namespace fused
}  // namespace SUBRF_SVE_NAMESPACE
