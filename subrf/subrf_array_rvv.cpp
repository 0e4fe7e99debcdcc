// SPDX-License-Identifier: MIT
// The RISC-V vector extension's lane operations and the kernels built on
// them, the pair's in its fused form, for one vector length: this source
// is compiled once for each VLEN it serves, with -march=rv64gcv
// -mrvv-vector-bits=N -DSUBRF_RVV_VLEN=N, into the namespace rvvN (see
// subrf_array_rvv.h). The kernels need a number of lanes fixed when they
// are compiled, which the fixed-length vector types give: a vector of N
// bits holds N/32 floats, and a vector of doubles half as many. Compiled
// without the vector extension, or without a fixed length, it holds
// nothing.
//
// Every lane operation is the IEEE operation of the scalar routine's step,
// rounded in the dynamic rounding mode, as the scalar instructions are;
// the double lanes of a vector of floats are the widened low and high
// halves, each a vector of its own.

// The guards on the float arithmetic first, before anything is compiled.
#include "subrf_internal.h"

#include "subrf.h"
#include "subrf_array_rvv.h"

#if defined(__riscv_vector) && defined(__riscv_v_fixed_vlen) && defined(SUBRF_RVV_VLEN)

#include <riscv_vector.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

static_assert(__riscv_v_fixed_vlen == SUBRF_RVV_VLEN, "-mrvv-vector-bits and SUBRF_RVV_VLEN name one length");

#if SUBRF_HOST_LIBM
// On the platform's exponential the pair's lanes are not built, and the
// lane operations and constants only they take are left unused.
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wunused-const-variable"
#endif

#include "subrf_array_tables.h"

#define SUBRF_RVV_PASTE(a, b) a##b
#define SUBRF_RVV_NAME(a, b) SUBRF_RVV_PASTE(a, b)
#define SUBRF_RVV_BUILD SUBRF_RVV_NAME(rvv, SUBRF_RVV_VLEN)

namespace {
namespace SUBRF_RVV_BUILD {
#define SUBRF_LANES_TARGET
constexpr std::size_t LANES = SUBRF_RVV_VLEN / 32;
constexpr std::size_t DOUBLE_LANES = LANES / 2;
static_assert(LANES == static_cast<std::size_t>(subrf_rvv::SUBRF_RVV_BUILD::LANES));
// vcompress and vrgather pack and unpack lanes in one instruction each.
constexpr bool PACKS_LANES = true;
constexpr bool DECAYING_POWERS_BY_DOUBLE = false;
using Floats = vfloat32m1_t __attribute__((riscv_rvv_vector_bits(SUBRF_RVV_VLEN)));
using Doubles = vfloat64m1_t __attribute__((riscv_rvv_vector_bits(SUBRF_RVV_VLEN)));
using Ints = vint32m1_t __attribute__((riscv_rvv_vector_bits(SUBRF_RVV_VLEN)));
// The masks as integer lanes, all ones or all zeros, as NEON's: a mask
// register of fewer than 8 lanes has no fixed-length type (VLEN 128 and
// 256), and a vector of lanes is one whatever the length. Each is made a
// mask register where an instruction takes one.
using Mask = vuint32m1_t __attribute__((riscv_rvv_vector_bits(SUBRF_RVV_VLEN)));
using LaneBits = unsigned;  // a set of lanes, bit i for lane i: at most 32 lanes

constexpr std::uint32_t ALL_ONES = 0xFFFF'FFFF;
constexpr std::uint64_t ALL_ONES_DOUBLE = 0xFFFF'FFFF'FFFF'FFFF;

inline vbool32_t mask_register(Mask m) { return __riscv_vmsne_vx_u32m1_b32(m, 0, LANES); }
inline Mask lanes_of(vbool32_t b) {
    return __riscv_vmerge_vxm_u32m1(__riscv_vmv_v_x_u32m1(0, LANES), ALL_ONES, b, LANES);
}

inline Floats load(const float *p) { return __riscv_vle32_v_f32m1(p, LANES); }
inline void store(float *p, Floats v) { __riscv_vse32_v_f32m1(p, v, LANES); }
inline void load_parts(const float *z, Floats &re, Floats &im) {
    const vfloat32m1x2_t parts = __riscv_vlseg2e32_v_f32m1x2(z, LANES);
    re = __riscv_vget_v_f32m1x2_f32m1(parts, 0);
    im = __riscv_vget_v_f32m1x2_f32m1(parts, 1);
}
inline Floats splat(float f) { return __riscv_vfmv_v_f_f32m1(f, LANES); }
inline Floats add(Floats a, Floats b) { return __riscv_vfadd_vv_f32m1(a, b, LANES); }
inline Floats subtract(Floats a, Floats b) { return __riscv_vfsub_vv_f32m1(a, b, LANES); }
inline Floats multiply(Floats a, Floats b) { return __riscv_vfmul_vv_f32m1(a, b, LANES); }
inline Floats divide(Floats a, Floats b) { return __riscv_vfdiv_vv_f32m1(a, b, LANES); }
inline Floats absolute(Floats a) { return __riscv_vfabs_v_f32m1(a, LANES); }
// 0.5 with q's sign bit, by sign injection: the bits of the scalar
// routine's copysign.
inline Floats half_with_sign_of(Floats q) { return __riscv_vfsgnj_vv_f32m1(splat(0.5f), q, LANES); }
// vfcvt.rtz.x.f saturates out of range as the routine does, but gives
// INT32_MAX for NaN: the merge puts INT32_MIN there, the routine's
// multiple. (A NaN lane's result is the canonical NaN whatever its
// multiple, so no output shows the merge; the lane keeps the routine's
// steps all the same.)
inline Ints truncate_saturating(Floats q) {
    const Ints n = __riscv_vfcvt_rtz_x_f_v_i32m1(q, LANES);
    const vbool32_t is_nan = __riscv_vmfne_vv_f32m1_b32(q, q, LANES);
    return __riscv_vmerge_vxm_i32m1(n, std::numeric_limits<std::int32_t>::min(), is_nan, LANES);
}
inline Floats to_float(Ints n) { return __riscv_vfcvt_f_x_v_f32m1(n, LANES); }
// The widening conversion gives a register pair, whose halves are the low
// and the high lanes; narrowing takes the pair back.
inline vfloat64m2_t widen(Floats f) { return __riscv_vfwcvt_f_f_v_f64m2(f, LANES); }
inline Doubles widen_low(Floats f) { return __riscv_vget_v_f64m2_f64m1(widen(f), 0); }
inline Doubles widen_high(Floats f) { return __riscv_vget_v_f64m2_f64m1(widen(f), 1); }
inline Floats narrow(Doubles low, Doubles high) {
    return __riscv_vfncvt_f_f_w_f32m1(__riscv_vcreate_v_f64m1_f64m2(low, high), LANES);
}
inline Doubles splat_double(double d) { return __riscv_vfmv_v_f_f64m1(d, DOUBLE_LANES); }
inline Doubles subtract(Doubles a, Doubles b) { return __riscv_vfsub_vv_f64m1(a, b, DOUBLE_LANES); }
inline Doubles divide(Doubles a, Doubles b) { return __riscv_vfdiv_vv_f64m1(a, b, DOUBLE_LANES); }
inline Doubles multiply(Doubles a, Doubles b) { return __riscv_vfmul_vv_f64m1(a, b, DOUBLE_LANES); }
// For the pair: double lanes, their masks (integer lanes too), and their
// bits.
using Bits = vuint64m1_t __attribute__((riscv_rvv_vector_bits(SUBRF_RVV_VLEN)));
using DoubleMask = Bits;
inline vbool64_t mask_register(DoubleMask m) { return __riscv_vmsne_vx_u64m1_b64(m, 0, DOUBLE_LANES); }
inline DoubleMask lanes_of(vbool64_t b) {
    return __riscv_vmerge_vxm_u64m1(__riscv_vmv_v_x_u64m1(0, DOUBLE_LANES), ALL_ONES_DOUBLE, b, DOUBLE_LANES);
}
// The low half's lanes and the high half's, narrowed to float lanes' masks
// in order.
inline Mask narrow_mask(DoubleMask low, DoubleMask high) {
    return __riscv_vncvt_x_x_w_u32m1(__riscv_vcreate_v_u64m1_u64m2(low, high), LANES);
}
inline Mask greater(Doubles a_low, Doubles b_low, Doubles a_high, Doubles b_high) {
    return narrow_mask(lanes_of(__riscv_vmfgt_vv_f64m1_b64(a_low, b_low, DOUBLE_LANES)),
                       lanes_of(__riscv_vmfgt_vv_f64m1_b64(a_high, b_high, DOUBLE_LANES)));
}
inline Mask both(Mask a, Mask b) { return __riscv_vand_vv_u32m1(a, b, LANES); }
inline Floats select(Mask m, Floats if_set, Floats if_clear) {
    return __riscv_vmerge_vvm_f32m1(if_clear, if_set, mask_register(m), LANES);
}
inline Doubles add(Doubles a, Doubles b) { return __riscv_vfadd_vv_f64m1(a, b, DOUBLE_LANES); }
inline Doubles absolute(Doubles a) { return __riscv_vfabs_v_f64m1(a, DOUBLE_LANES); }
inline DoubleMask at_most(Doubles a, Doubles b) { return lanes_of(__riscv_vmfle_vv_f64m1_b64(a, b, DOUBLE_LANES)); }
inline DoubleMask at_least(Doubles a, Doubles b) { return lanes_of(__riscv_vmfge_vv_f64m1_b64(a, b, DOUBLE_LANES)); }
inline Doubles select(DoubleMask m, Doubles if_set, Doubles if_clear) {
    return __riscv_vmerge_vvm_f64m1(if_clear, if_set, mask_register(m), DOUBLE_LANES);
}
inline DoubleMask both(DoubleMask a, DoubleMask b) { return __riscv_vand_vv_u64m1(a, b, DOUBLE_LANES); }
inline DoubleMask either(DoubleMask a, DoubleMask b) { return __riscv_vor_vv_u64m1(a, b, DOUBLE_LANES); }
inline DoubleMask inverse(DoubleMask a) { return __riscv_vnot_v_u64m1(a, DOUBLE_LANES); }
inline Bits bits_of(Doubles d) { return __riscv_vreinterpret_v_f64m1_u64m1(d); }
inline Bits splat_bits(std::uint64_t b) { return __riscv_vmv_v_x_u64m1(b, DOUBLE_LANES); }
inline Bits subtract_bits(Bits a, Bits b) { return __riscv_vsub_vv_u64m1(a, b, DOUBLE_LANES); }
inline Bits and_bits(Bits a, Bits b) { return __riscv_vand_vv_u64m1(a, b, DOUBLE_LANES); }
inline DoubleMask exceeds_bits(Bits a, std::uint64_t b) {
    return lanes_of(__riscv_vmsgtu_vx_u64m1_b64(a, b, DOUBLE_LANES));
}
inline Doubles bits_as_double(Bits b) { return __riscv_vreinterpret_v_u64m1_f64m1(b); }
// As for AVX2, with the entry by an indexed load from the table of eight:
// a register of 128 bits holds two of its doubles, so no one register
// holds the table at every length. Each lane's byte offset is 8(k & 7).
constexpr int EXP_TABLE_BITS = 3;
constexpr std::uint64_t EXP_TABLE_INDEX = 7;
constexpr std::size_t EXP_TABLE_ENTRY_SHIFT = 3;  // 8 bytes an entry
constexpr std::size_t EXP_TABLE_EXPONENT_SHIFT = 49;  // k >> 3 to the exponent field
inline Doubles times_exp2(Bits k, Doubles p) {
    const Bits offsets = __riscv_vsll_vx_u64m1(and_bits(k, splat_bits(EXP_TABLE_INDEX)), EXP_TABLE_ENTRY_SHIFT,
                                               DOUBLE_LANES);
    const Doubles entry = __riscv_vluxei64_v_f64m1(EXP2_EIGHTHS, offsets, DOUBLE_LANES);
    const Bits exponent =
        and_bits(__riscv_vsll_vx_u64m1(k, EXP_TABLE_EXPONENT_SHIFT, DOUBLE_LANES), splat_bits(EXPONENT_FIELD));
    return multiply(bits_as_double(__riscv_vadd_vv_u64m1(bits_of(entry), exponent, DOUBLE_LANES)), p);
}
inline Mask at_most(Floats a, Floats b) { return lanes_of(__riscv_vmfle_vv_f32m1_b32(a, b, LANES)); }
inline Mask at_least(Floats a, Floats b) { return lanes_of(__riscv_vmfge_vv_f32m1_b32(a, b, LANES)); }
inline Mask less_than(Floats a, Floats b) { return lanes_of(__riscv_vmflt_vv_f32m1_b32(a, b, LANES)); }
inline Mask equal(Floats a, Floats b) { return lanes_of(__riscv_vmfeq_vv_f32m1_b32(a, b, LANES)); }
inline Mask either(Mask a, Mask b) { return __riscv_vor_vv_u32m1(a, b, LANES); }
// A mask register's first 32 bits are its lanes' bits, lane i at bit i,
// at every length: read as the first lane of a vector of 32-bit lanes.
// The bits past the lanes are the register's tail, which a comparison
// may leave as anything: they are cleared, or a block of small lanes
// alone would not be seen as one.
constexpr LaneBits LANES_OF_A_VECTOR = ~LaneBits{0} >> (32 - LANES);
inline LaneBits lane_bits(Mask m) {
    return __riscv_vmv_x_s_u32m1_u32(__riscv_vreinterpret_v_b32_u32m1(mask_register(m))) & LANES_OF_A_VECTOR;
}
// And back: bits, in every lane of a vector, read as a mask register.
inline vbool32_t mask_register_of_bits(LaneBits bits) {
    return __riscv_vreinterpret_v_u32m1_b32(__riscv_vmv_v_x_u32m1(bits, LANES));
}
inline Mask mask_of_bits(LaneBits bits) { return lanes_of(mask_register_of_bits(bits)); }
// Counted by the vector unit: the base ISA has no instruction that counts
// bits, and GCC's run-time library would be called for one.
inline std::size_t lanes_set(LaneBits bits) {
    return static_cast<std::size_t>(__riscv_vcpop_m_b32(mask_register_of_bits(bits), LANES));
}
// For the tangent's packing: vcompress packs the lanes set, in order; each
// lane set takes back the packed lane of its rank among them (viota).
inline Floats compress(Floats v, LaneBits bits) {
    return __riscv_vcompress_vm_f32m1(v, mask_register_of_bits(bits), LANES);
}
inline Floats expand_into(Floats base, Floats packed, LaneBits bits) {
    const vbool32_t set = mask_register_of_bits(bits);
    const vuint32m1_t rank = __riscv_viota_m_u32m1(set, LANES);
    return __riscv_vrgather_vv_f32m1_mu(set, base, packed, rank, LANES);
}
#include "subrf_array_lanes.h"
#undef SUBRF_LANES_TARGET

// The pair's lanes again, their exponential, cosh and sinh on fused
// multiply-adds, which the vector extension always has: the form the
// entry point takes, every float proven through it as through NEON's.
namespace fused {
#define SUBRF_LANES_TARGET
// a b + c, and c - a b, each rounded once.
inline Doubles multiply_add(Doubles a, Doubles b, Doubles c) { return __riscv_vfmadd_vv_f64m1(a, b, c, DOUBLE_LANES); }
inline Doubles negated_multiply_add(Doubles a, Doubles b, Doubles c) {
    return __riscv_vfnmsac_vv_f64m1(c, a, b, DOUBLE_LANES);
}
#define SUBRF_PAIR_LANES_ONLY 1
#include "subrf_array_lanes.h"
#undef SUBRF_PAIR_LANES_ONLY
#undef SUBRF_LANES_TARGET

}  // namespace fused
}  // namespace SUBRF_RVV_BUILD
}  // namespace

// The build's entry points, under its length's name, for the chooser.
namespace subrf_rvv::SUBRF_RVV_BUILD {
void redupif_array(std::size_t n, const float *x, float *result) {
    ::SUBRF_RVV_BUILD::redupif_array(n, x, result);
}
void ctansf_array(std::size_t n, const float *z, float *result) { ::SUBRF_RVV_BUILD::ctansf_array(n, z, result); }
void series_goes_on_array(int pass, std::size_t n, const float *w, const float *sum, unsigned char *goes_on) {
    ::SUBRF_RVV_BUILD::series_goes_on_array(pass, n, w, sum, goes_on);
}
#if !SUBRF_HOST_LIBM
void cchshf_array(std::size_t n, const float *x, float *cosh_x, float *sinh_x) {
    ::SUBRF_RVV_BUILD::fused::cchshf_array_fused(n, x, cosh_x, sinh_x);
}
#endif
}  // namespace subrf_rvv::SUBRF_RVV_BUILD

#if SUBRF_RVV_VLEN == 128
std::size_t subrf_rvv::vector_bits() { return 8 * __riscv_vlenb(); }
#endif

#endif
