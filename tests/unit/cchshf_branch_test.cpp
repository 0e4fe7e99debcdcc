// SPDX-License-Identifier: MIT
// Which branch _cchshf takes, seen through the stand-ins for coshf, sinhf
// and expf: at 0.5 the real functions give the same bits on both branches
// on some platforms, so only the stand-ins tell the branches apart.
#include "cases.h"
#include "test_support.h"

#include <subrf.h>

#include <cstdint>

namespace {

using subrf_test::describe;
using subrf_test::float_of;

struct Results {
    float cosh;
    float sinh;
};

Results cchshf(float x) {
    Results r{0.0f, 0.0f};
    _cchshf(x, &r.cosh, &r.sinh);
    return r;
}

TEST(CchshfBranch, UpToOneHalfTakesCoshfAndSinhf) {
    for (std::uint32_t xb : {0x3F00'0000u, 0xBF00'0000u, 0x3EFF'FFFFu, 0x0000'0000u, 0x8000'0000u}) {
        const float x = float_of(xb);
        const Results r = cchshf(x);
        EXPECT_EQ(r.cosh, 100.0f + x) << describe(xb);
        EXPECT_EQ(r.sinh, 200.0f + x) << describe(xb);
    }
}

TEST(CchshfBranch, AboveOneHalfTakesOneExponential) {
    for (std::uint32_t xb : {0x3F00'0001u, 0xBF00'0001u, 0x3F80'0000u, 0xC120'0000u}) {
        const float x = float_of(xb);
        const Results r = cchshf(x);
        // The rule applied to what the stand-in expf returns.
        const auto want = subrf_conformance::cchshf_exponential_rule(1000.0f + x);
        EXPECT_EQ(subrf_test::bits_of(r.cosh), want.cosh) << describe(xb);
        EXPECT_EQ(subrf_test::bits_of(r.sinh), want.sinh) << describe(xb);
    }
}

}  // namespace
