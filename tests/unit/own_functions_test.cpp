// SPDX-License-Identifier: MIT
// The library's own _expf, _coshf, _sinhf and _half_expf over every float
// (under emulation, at a fixed stride), against digests of the correctly
// rounded results. The digests were computed from MPFR's values, not the
// library's, by reference/own_functions_exhaustive.cpp, which found every
// one of the 2^32 results of each function correctly rounded, on each path
// of the exponential. A target whose arithmetic rounds differently fails
// here. Every test runs on each path this build and CPU have; a path they
// lack is skipped with a message.
#include "own_functions.h"
#include "cases.h"
#include "cpu_features.h"
#include "sweep.h"
#include "test_support.h"

#include <cstdint>
#include <iostream>

namespace {

struct KnownDigest {
    const char *name;
    float (*function)(float);
    std::uint64_t stride_1;
    std::uint64_t stride_61;
    std::uint64_t stride_997;
};

const KnownDigest OWN_FUNCTIONS[] = {
    {"_expf", subrf_internal::_expf, 0xBFCE'31E1'36A7'D48F, 0xEF7D'D700'9955'328E,
     0x0919'778D'0D24'B981},
    {"_coshf", subrf_internal::_coshf, 0x9AF0'CD10'3041'5CFA, 0xB81E'6A22'9977'2304,
     0x0672'27C9'5E11'B8D5},
    {"_sinhf", subrf_internal::_sinhf, 0xDB64'DEBD'91AD'AE12, 0x44BE'6C2A'AD06'8F98,
     0x12A0'0EE3'CE36'5300},
    {"_half_expf", subrf_internal::_half_expf, 0x8A2C'1DA3'6BB5'8F3D,
     0x0C52'BF98'C868'48ED, 0x23C7'2A18'5064'412D},
};

// Runs the test's body on each path of the exponential the CPU has, and
// restores the process's own path after.
template <typename Body>
void on_each_path(Body body) {
    using subrf_internal::ExpPath;
    const ExpPath own = subrf_internal::exp_path_taken();
    for (const ExpPath path : {ExpPath::separate, ExpPath::fused}) {
        const char *name = path == ExpPath::fused ? "fused multiply-adds" : "separate operations";
        if (!subrf_internal::take_exp_path(path)) {
            std::cout << "skipped: the exponential on " << name << ", which this build or CPU lacks\n";
            continue;
        }
        SCOPED_TRACE(name);
        body();
    }
    subrf_internal::take_exp_path(own);
}

// The fused path exists exactly where CPUID and XCR0, read here, report
// FMA and the YMM state, and a process starts on it there (each test runs
// in a process of its own, so nothing has chosen a path before this).
TEST(OwnFunctions, FusedPathWhereTheCpuReportsFma) {
    using subrf_internal::ExpPath;
    const subrf_test::CpuFeatures cpu = subrf_test::cpu_features();
    if (!cpu.x86_64) GTEST_SKIP() << "the fused path is x86-64's";
    if (subrf_conformance::cchshf_follows_platform()) GTEST_SKIP() << "built with SUBRF_HOST_LIBM: no own exponential";
    const bool starts_fused = subrf_internal::exp_path_taken() == ExpPath::fused;
    EXPECT_EQ(subrf_internal::exp_path_available(ExpPath::fused), cpu.fma);
    EXPECT_EQ(starts_fused, cpu.fma) << "the path a process starts on";
}

TEST(OwnFunctionsExhaustive, DigestsOfCorrectlyRoundedResults) {
    if (subrf_conformance::cchshf_follows_platform()) {
        GTEST_SKIP() << "built with SUBRF_HOST_LIBM: these are the platform's functions";
    }
    constexpr std::uint32_t stride = SUBRF_SWEEP_STRIDE;
    static_assert(stride == 1 || stride == 61 || stride == 997, "digests are known for strides 1, 61 and 997");
    on_each_path([] {
        for (const KnownDigest &f : OWN_FUNCTIONS) {
            const std::uint64_t want = stride == 1 ? f.stride_1 : stride == 61 ? f.stride_61 : f.stride_997;
            const std::uint64_t got = subrf_conformance::sweep_function_digest(stride, SUBRF_SWEEP_THREADS, f.function);
            EXPECT_EQ(got, want) << f.name << std::hex << ": digest 0x" << got << ", want 0x" << want;
        }
    });
}

// The inputs whose exact values lie closest to a float midpoint, of each
// function and of each table entry's inputs: off every stride's grid, they
// are where a slightly wrong table entry, coefficient, rounding test or
// accurate path shows first.
TEST(OwnFunctions, HardestToRoundCases) {
    if (subrf_conformance::cchshf_follows_platform()) {
        GTEST_SKIP() << "built with SUBRF_HOST_LIBM: these are the platform's functions";
    }
    using subrf_test::describe;
    using subrf_test::float_of;
    using subrf_test::SameResult;
    on_each_path([] {
        for (const auto &c : subrf_conformance::hardest_cases()) {
            const float x = float_of(c.x);
            EXPECT_TRUE(SameResult(subrf_test::bits_of(subrf_internal::_expf(x)), c.exp)) << "_expf " << describe(c.x);
            EXPECT_TRUE(SameResult(subrf_test::bits_of(subrf_internal::_coshf(x)), c.cosh)) << "_coshf " << describe(c.x);
            EXPECT_TRUE(SameResult(subrf_test::bits_of(subrf_internal::_sinhf(x)), c.sinh)) << "_sinhf " << describe(c.x);
            EXPECT_TRUE(SameResult(subrf_test::bits_of(subrf_internal::_half_expf(x)), c.half_exp))
                << "_half_expf " << describe(c.x);
        }
    });
}

}  // namespace
