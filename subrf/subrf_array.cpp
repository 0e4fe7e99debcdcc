// SPDX-License-Identifier: MIT
// subrf: the array entry points. Each takes its path, once chosen per
// process: a loop of the scalar routine, or vector lanes on the widest
// instruction set the CPU runs (SSE2, AVX2, AVX-512 on x86-64; NEON, or
// SVE at the vector length the hardware has, on AArch64; the vector
// extension on RISC-V, in the build made for the hart's vector length).
// Every lane performs the scalar routine's IEEE operations in its order,
// so every path gives the scalar bits. The x86-64 and NEON paths are
// compiled with a target attribute each, so the library's build needs no
// instruction-set option; SVE's and RISC-V's are objects of their own
// (subrf_array_sve.cpp, subrf_array_rvv.cpp), each compiled once for each
// vector length, where the build defines SUBRF_ARRAY_SVE or
// SUBRF_ARRAY_RVV. None uses fused multiply-add but the pair's
// exponential, cosh and sinh in the AVX2, AVX-512, NEON, SVE and RISC-V
// vector lanes' fused form (the namespaces avx2::fused, avx512::fused,
// neon::fused, each SVE length's fused and rvv128::fused to
// rvv1024::fused), taken on x86-64 where the process's exponential takes
// FMA, and on AArch64 and RISC-V's vector extension, which always have
// it, always.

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
#if SUBRF_ARRAY_SVE && defined(__linux__)
#define SUBRF_ARRAY_SVE_BUILDS 1
#include "subrf_array_sve_builds.h"

#include <sys/auxv.h>
#endif
#elif defined(__riscv) && __riscv_xlen == 64 && defined(__linux__) && SUBRF_ARRAY_RVV
// The vector builds are objects of their own (subrf_array_rvv.cpp, one
// for each length), which the build names with SUBRF_ARRAY_RVV.
#define SUBRF_ARRAY_RISCV_VECTOR 1
#include "subrf_array_rvv.h"
#include <sys/auxv.h>
#endif

#if SUBRF_HOST_LIBM && defined(__clang__)
// On the platform's exponential the pair's lanes are not built, and the
// lane operations and constants only they take are left unused: clang
// would say so of each, where the build treats warnings as errors.
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wunused-const-variable"
#endif

#include "subrf_array_tables.h"

namespace {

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
#if SUBRF_ARRAY_SVE_BUILDS
#define SUBRF_SVE_PATH(bits) SVE##bits,
    SUBRF_SVE_EACH_LENGTH(SUBRF_SVE_PATH)
#undef SUBRF_SVE_PATH
#endif
#elif SUBRF_ARRAY_RISCV_VECTOR
    RVV128,
    RVV256,
    RVV512,
    RVV1024,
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
#if SUBRF_ARRAY_SVE_BUILDS
#define SUBRF_SVE_PATH_NAME(bits) "sve" #bits,
    SUBRF_SVE_EACH_LENGTH(SUBRF_SVE_PATH_NAME)
#undef SUBRF_SVE_PATH_NAME
#endif
#elif SUBRF_ARRAY_RISCV_VECTOR
    "rvv128",
    "rvv256",
    "rvv512",
    "rvv1024",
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

#include "subrf_array_sse2.h"
#include "subrf_array_avx2.h"
#include "subrf_array_avx512.h"

#elif SUBRF_ARRAY_NEON

#if SUBRF_ARRAY_SVE_BUILDS
// This thread's vector length in bits, by SVE's own instruction (rdvl),
// which the library's build need not enable: run only where the kernel
// reports SVE (HWCAP_SVE, bit 22 of AT_HWCAP).
constexpr unsigned long HWCAP_SVE_BIT = 1ul << 22;
std::size_t thread_vector_bits() {
    std::uint64_t bytes;
    __asm__ volatile(".arch_extension sve\n\trdvl %0, #1" : "=r"(bytes));
    return static_cast<std::size_t>(bytes) * 8;
}

std::size_t sve_vector_bits() { return (getauxval(AT_HWCAP) & HWCAP_SVE_BIT) == 0 ? 0 : thread_vector_bits(); }

// Each path's vector length in bits, where it is an SVE build's; 0 for
// the others.
constexpr std::size_t sve_path_bits(Path path) {
    switch (path) {
#define SUBRF_SVE_PATH_BITS(bits) \
    case SVE##bits: return bits;
        SUBRF_SVE_EACH_LENGTH(SUBRF_SVE_PATH_BITS)
#undef SUBRF_SVE_PATH_BITS
    default: return 0;
    }
}

// NEON's vectors, in bits.
constexpr std::size_t SVE_AS_WIDE_AS_NEON_BITS = 128;

// The path chosen, or NEON where it is an SVE build of another length
// than this thread's: a thread may set a length of its own (prctl's
// PR_SVE_SET_VL), after the choice, and a build of another length would
// load and store past its elements.
Path fitting_this_thread(Path path) {
    const std::size_t bits = sve_path_bits(path);
    return bits == 0 || bits == thread_vector_bits() ? path : NEON;
}

// Every AArch64 CPU has NEON, with double lanes and division; an SVE path
// runs only at its own length.
bool cpu_runs(Path path) { return sve_path_bits(path) == 0 || sve_path_bits(path) == sve_vector_bits(); }
#else
// Every AArch64 CPU has NEON, with double lanes and division.
bool cpu_runs(Path) { return true; }
#endif

#include "subrf_array_neon.h"

#elif SUBRF_ARRAY_RISCV_VECTOR

// A build of fixed length runs on a hart of that VLEN alone: the kernel
// reports the vector extension ('V' in AT_HWCAP, only where it lets the
// process use it), and then vlenb gives the length.
bool cpu_runs(Path path) {
    if (path == SCALAR_LOOP) return true;
    constexpr unsigned long HWCAP_VECTOR = 1ul << ('V' - 'A');
    if ((getauxval(AT_HWCAP) & HWCAP_VECTOR) == 0) return false;
    constexpr std::size_t BITS_OF_NARROWEST = 128;  // RVV128's
    return subrf_rvv::vector_bits() == BITS_OF_NARROWEST << (path - RVV128);
}

#else

bool cpu_runs(Path) { return true; }  // the scalar loop alone

#endif

#if SUBRF_ARRAY_X86_64 || SUBRF_ARRAY_NEON || SUBRF_ARRAY_RISCV_VECTOR
// The path the entry points take: PATH_COUNT until the first call
// chooses the widest path this CPU runs. Threads that race to choose
// store the same value.
std::atomic<int> chosen_path{PATH_COUNT};

// Whether a first call takes the path where it runs. SVE's vectors of
// 128 bits are NEON's width: there NEON is taken, the same lanes without
// SVE's predicates or the gathers of the pair's table (by qemu's counts
// 7.9 against 9.9 instructions an element for _redupif, 96 against 104
// for _ctansf, 51 against 49 for the pair, whose gathers count as one).
bool taken_where_it_runs([[maybe_unused]] Path path) {
#if SUBRF_ARRAY_SVE_BUILDS
    return sve_path_bits(path) != SVE_AS_WIDE_AS_NEON_BITS;
#else
    return true;
#endif
}

Path path_in_use() {
    int path = chosen_path.load(std::memory_order_relaxed);
    if (path == PATH_COUNT) {
        path = SCALAR_LOOP;
        for (int p = PATH_COUNT - 1; p > SCALAR_LOOP; --p) {
            if (cpu_runs(static_cast<Path>(p)) && taken_where_it_runs(static_cast<Path>(p))) {
                path = p;
                break;
            }
        }
        chosen_path.store(path, std::memory_order_relaxed);
    }
#if SUBRF_ARRAY_SVE_BUILDS
    return fitting_this_thread(static_cast<Path>(path));
#else
    return static_cast<Path>(path);
#endif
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
#if SUBRF_ARRAY_SVE_BUILDS
#define SUBRF_SVE_CASE(bits) \
    case SVE##bits: return subrf_sve_builds::sve##bits::redupif_array(n, x, result);
    SUBRF_SVE_EACH_LENGTH(SUBRF_SVE_CASE)
#undef SUBRF_SVE_CASE
#endif
#elif SUBRF_ARRAY_RISCV_VECTOR
    case RVV128: return subrf_rvv::rvv128::redupif_array(n, x, result);
    case RVV256: return subrf_rvv::rvv256::redupif_array(n, x, result);
    case RVV512: return subrf_rvv::rvv512::redupif_array(n, x, result);
    case RVV1024: return subrf_rvv::rvv1024::redupif_array(n, x, result);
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
#if SUBRF_ARRAY_SVE_BUILDS
#define SUBRF_SVE_CASE(bits) \
    case SVE##bits: return subrf_sve_builds::sve##bits::ctansf_array(n, z, result);
    SUBRF_SVE_EACH_LENGTH(SUBRF_SVE_CASE)
#undef SUBRF_SVE_CASE
#endif
#elif SUBRF_ARRAY_RISCV_VECTOR
    case RVV128: return subrf_rvv::rvv128::ctansf_array(n, z, result);
    case RVV256: return subrf_rvv::rvv256::ctansf_array(n, z, result);
    case RVV512: return subrf_rvv::rvv512::ctansf_array(n, z, result);
    case RVV1024: return subrf_rvv::rvv1024::ctansf_array(n, z, result);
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
    PAIR_RVV_FUSED,
    PAIR_SVE_FUSED,
};
constexpr const char *PAIR_KERNEL_NAMES[] = {
    "the scalar routine's loop",
    "sse2 lanes",
    "avx2 lanes on separate operations",
    "avx2 lanes on fused multiply-adds",
    "avx512 lanes on separate operations",
    "avx512 lanes on fused multiply-adds",
    "neon lanes on fused multiply-adds",
    "rvv lanes on fused multiply-adds",
    "sve lanes on fused multiply-adds",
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
#elif SUBRF_ARRAY_RISCV_VECTOR
    case RVV128:
    case RVV256:
    case RVV512:
    case RVV1024: return PAIR_RVV_FUSED;
#endif
#if SUBRF_ARRAY_SVE_BUILDS
#define SUBRF_SVE_CASE(bits) case SVE##bits:
    SUBRF_SVE_EACH_LENGTH(SUBRF_SVE_CASE)
#undef SUBRF_SVE_CASE
        return PAIR_SVE_FUSED;
#endif
    default: break;
    }
#endif
    return PAIR_SCALAR_LOOP;
}

}  // namespace

#if SUBRF_ARRAY_RISCV_VECTOR && !SUBRF_HOST_LIBM
namespace {
// The pair's lanes of the build for the path in use, one kernel of each
// length.
void cchshf_rvv(std::size_t n, const float *x, float *cosh_x, float *sinh_x) {
    switch (path_in_use()) {
    case RVV128: return subrf_rvv::rvv128::cchshf_array(n, x, cosh_x, sinh_x);
    case RVV256: return subrf_rvv::rvv256::cchshf_array(n, x, cosh_x, sinh_x);
    case RVV512: return subrf_rvv::rvv512::cchshf_array(n, x, cosh_x, sinh_x);
    case RVV1024: return subrf_rvv::rvv1024::cchshf_array(n, x, cosh_x, sinh_x);
    default: return cchshf_scalar_loop(n, x, cosh_x, sinh_x);
    }
}
}  // namespace
#endif

#if SUBRF_ARRAY_SVE_BUILDS && !SUBRF_HOST_LIBM
namespace {
// The pair's fused SVE lanes of the length `path` was built for.
void sve_cchshf_array(Path path, std::size_t n, const float *x, float *cosh_x, float *sinh_x) {
    switch (path) {
#define SUBRF_SVE_CASE(bits) \
    case SVE##bits: return subrf_sve_builds::sve##bits::cchshf_array(n, x, cosh_x, sinh_x);
        SUBRF_SVE_EACH_LENGTH(SUBRF_SVE_CASE)
#undef SUBRF_SVE_CASE
    default: return cchshf_scalar_loop(n, x, cosh_x, sinh_x);
    }
}
}  // namespace
#endif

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
#elif SUBRF_ARRAY_RISCV_VECTOR && !SUBRF_HOST_LIBM
    case PAIR_RVV_FUSED: return cchshf_rvv(n, x, cosh_x, sinh_x);
#endif
#if SUBRF_ARRAY_SVE_BUILDS && !SUBRF_HOST_LIBM
    case PAIR_SVE_FUSED: return sve_cchshf_array(path_in_use(), n, x, cosh_x, sinh_x);
#endif
    default: return cchshf_scalar_loop(n, x, cosh_x, sinh_x);
    }
}

namespace subrf_internal {
const char *pair_lanes_taken() { return PAIR_KERNEL_NAMES[pair_kernel()]; }

bool series_goes_on_on_path(int path, int pass, std::size_t n, const float *w, const float *sum,
                            unsigned char *goes_on) {
    if (path < 0 || path >= PATH_COUNT || !cpu_runs(static_cast<Path>(path))) return false;
    if (pass < 1 || pass >= SERIES_MAX_PASSES) return false;
    switch (path) {
#if SUBRF_ARRAY_X86_64
    case SSE2: sse2::series_goes_on_array(pass, n, w, sum, goes_on); break;
    case AVX2: avx2::series_goes_on_array(pass, n, w, sum, goes_on); break;
    case AVX512: avx512::series_goes_on_array(pass, n, w, sum, goes_on); break;
#elif SUBRF_ARRAY_NEON
    case NEON: neon::series_goes_on_array(pass, n, w, sum, goes_on); break;
#if SUBRF_ARRAY_SVE_BUILDS
#define SUBRF_SVE_CASE(bits) \
    case SVE##bits: subrf_sve_builds::sve##bits::series_goes_on_array(pass, n, w, sum, goes_on); break;
        SUBRF_SVE_EACH_LENGTH(SUBRF_SVE_CASE)
#undef SUBRF_SVE_CASE
#endif
#elif SUBRF_ARRAY_RISCV_VECTOR
    case RVV128: subrf_rvv::rvv128::series_goes_on_array(pass, n, w, sum, goes_on); break;
    case RVV256: subrf_rvv::rvv256::series_goes_on_array(pass, n, w, sum, goes_on); break;
    case RVV512: subrf_rvv::rvv512::series_goes_on_array(pass, n, w, sum, goes_on); break;
    case RVV1024: subrf_rvv::rvv1024::series_goes_on_array(pass, n, w, sum, goes_on); break;
#endif
    default:
        for (std::size_t i = 0; i < n; ++i) {
            const float u = w[i] / SERIES_FACTORIALS.second[pass];
            goes_on[i] = static_cast<unsigned char>(series_continues(u, sum[i]));
        }
    }
    return true;
}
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
#elif SUBRF_ARRAY_RISCV_VECTOR
    case RVV128: return subrf_rvv::rvv128::LANES;
    case RVV256: return subrf_rvv::rvv256::LANES;
    case RVV512: return subrf_rvv::rvv512::LANES;
    case RVV1024: return subrf_rvv::rvv1024::LANES;
#endif
#if SUBRF_ARRAY_SVE_BUILDS
#define SUBRF_SVE_CASE(bits) case SVE##bits:
    SUBRF_SVE_EACH_LENGTH(SUBRF_SVE_CASE)
#undef SUBRF_SVE_CASE
        return static_cast<int>(sve_path_bits(static_cast<Path>(path)) / 32);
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
