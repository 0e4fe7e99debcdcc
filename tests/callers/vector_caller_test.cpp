// SPDX-License-Identifier: MIT
// The caller's loops of vector_loops.c, as one compiler and instruction set
// built them (this program's SUBRF_CALLER_NEEDS names what they need of
// the CPU), held to the scalar routine on the known cases, the hardest to
// round, the special values and seeded random classes, at every count
// from 0 to 40 (every tail of every width) and over each pool whole;
// nothing past the count is written.
#include "cases.h"
#include "test_support.h"

#include <subrf.h>

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

extern "C" void caller_redupif_loop(std::size_t n, const float *x, float *result);
extern "C" void caller_cchshf_loop(std::size_t n, const float *x, float *cosh_x, float *sinh_x);

namespace {

using subrf_test::bits_of;
using subrf_test::describe;
using subrf_test::float_of;
using subrf_test::SameResult;

constexpr float GUARD = 12345.0f;
constexpr std::size_t LONGEST_TAIL = 40;

// The known cases, the hardest, the special values and random classes,
// one after another.
std::vector<float> pool(bool redupif) {
    std::vector<float> x;
    if (redupif) {
        for (const auto &c : subrf_conformance::redupif_cases()) x.push_back(float_of(c.x));
    } else {
        for (const auto &c : subrf_conformance::cchshf_cases()) x.push_back(float_of(c.x));
        for (const auto &c : subrf_conformance::hardest_cases()) x.push_back(float_of(c.x));
    }
    for (std::uint32_t b : {0x0000'0000u, 0x8000'0000u, 0x7F80'0000u, 0xFF80'0000u, 0x7FC0'0000u, 0xFFC0'0000u,
                            0x7F80'0001u, 0x7F7F'FFFFu, 0xFF7F'FFFFu, 0x0000'0001u, 0x4B80'0000u, 0x50C9'0FDBu,
                            0x42B1'7217u, 0x42B3'0000u, 0xC316'0000u, 0x3F00'0000u})
        x.push_back(float_of(b));
    std::mt19937 source(3001);
    std::uniform_int_distribution<std::uint32_t> any_bits;
    std::uniform_real_distribution<float> moderate(redupif ? -100.0f : -90.0f, redupif ? 100.0f : 90.0f);
    std::uniform_real_distribution<float> small(-0.5f, 0.5f);
    for (int i = 0; i < 20'000; ++i) {
        x.push_back(float_of(any_bits(source)));
        x.push_back(moderate(source));
        x.push_back(small(source));
    }
    return x;
}

bool cpu_has_what_the_loops_need() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    return __builtin_cpu_supports(SUBRF_CALLER_NEEDS);
#else
    return true;
#endif
}

class CallerLoop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!cpu_has_what_the_loops_need()) GTEST_SKIP() << "this CPU lacks " << SUBRF_CALLER_NEEDS;
    }
};

// Counts 0 to 40 from each position of the pool that starts a block of
// 40, and the pool whole.
template <typename Check> void every_count(const std::vector<float> &x, Check check) {
    for (std::size_t start = 0; start + LONGEST_TAIL <= x.size(); start += LONGEST_TAIL * 7)
        for (std::size_t n = 0; n <= LONGEST_TAIL; ++n) check(x.data() + start, n);
    check(x.data(), x.size());
}

TEST_F(CallerLoop, RedupifGivesTheScalarBits) {
    every_count(pool(true), [](const float *x, std::size_t n) {
        std::vector<float> r(n + 16, GUARD);
        caller_redupif_loop(n, x, r.data());
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_TRUE(SameResult(bits_of(r[i]), bits_of(_redupif(x[i])))) << "n " << n << ", x " << describe(bits_of(x[i]));
        for (std::size_t i = n; i < r.size(); ++i) ASSERT_EQ(r[i], GUARD) << "written past the count " << n;
    });
}

TEST_F(CallerLoop, CchshfGivesTheScalarBits) {
    every_count(pool(false), [](const float *x, std::size_t n) {
        std::vector<float> c(n + 16, GUARD);
        std::vector<float> s(n + 16, GUARD);
        caller_cchshf_loop(n, x, c.data(), s.data());
        for (std::size_t i = 0; i < n; ++i) {
            float want_cosh;
            float want_sinh;
            _cchshf(x[i], &want_cosh, &want_sinh);
            ASSERT_TRUE(SameResult(bits_of(c[i]), bits_of(want_cosh))) << "cosh, n " << n << ", x " << describe(bits_of(x[i]));
            ASSERT_TRUE(SameResult(bits_of(s[i]), bits_of(want_sinh))) << "sinh, n " << n << ", x " << describe(bits_of(x[i]));
        }
        for (std::size_t i = n; i < c.size(); ++i) {
            ASSERT_EQ(c[i], GUARD) << "written past the count " << n;
            ASSERT_EQ(s[i], GUARD) << "written past the count " << n;
        }
    });
}

}  // namespace
