// SPDX-License-Identifier: MIT
// The floats where _cchshf's and _ctansf's results change character, for
// the tests, the accuracy measurement and (through 'subrf_accuracy
// landmarks') the pictures. The library keeps its own copy of the one it
// needs.
#ifndef SUBRF_CONFORMANCE_FLOAT_LANDMARKS_H
#define SUBRF_CONFORMANCE_FLOAT_LANDMARKS_H

#include <bit>
#include <cstdint>

namespace subrf_landmarks {

// Above this the exponential branch takes its argument.
constexpr float CCHSH_SMALL_LIMIT = 0.5f;                // 0x3F00'0000
// The largest x whose e^x rounds to a finite float, and the next one.
constexpr float LAST_FINITE_EXP = 88.7228317f;           // 0x42B1'7217
constexpr float FIRST_OVERFLOWING_EXP = 88.7228394f;     // 0x42B1'7218
// The largest x whose cosh rounds to a finite float, and the next one.
constexpr float LAST_FINITE_COSH = 89.4159851f;          // 0x42B2'D4FC
constexpr float FIRST_INFINITE_COSH = 89.4159927f;       // 0x42B2'D4FD
// Below this e^x is subnormal.
constexpr float SUBNORMAL_EXP_BELOW = -87.3365479f;      // 0xC2AE'AC50

// The largest |b| for which _ctansf is finite, whatever a, and the next:
// there y^34 overflows (cosh 2b itself stays finite up to |b| = 44.7).
constexpr float LAST_FINITE_SERIES_IM = 6.79609394f;     // 0x40D9'799A
constexpr float FIRST_INFINITE_SERIES_IM = 6.79609442f;  // 0x40D9'799B

static_assert(std::bit_cast<std::uint32_t>(LAST_FINITE_EXP) == 0x42B1'7217);
static_assert(std::bit_cast<std::uint32_t>(LAST_FINITE_SERIES_IM) == 0x40D9'799A);
static_assert(std::bit_cast<std::uint32_t>(FIRST_INFINITE_SERIES_IM) == 0x40D9'799B);
static_assert(std::bit_cast<std::uint32_t>(FIRST_OVERFLOWING_EXP) == 0x42B1'7218);
static_assert(std::bit_cast<std::uint32_t>(LAST_FINITE_COSH) == 0x42B2'D4FC);
static_assert(std::bit_cast<std::uint32_t>(FIRST_INFINITE_COSH) == 0x42B2'D4FD);
static_assert(std::bit_cast<std::uint32_t>(SUBNORMAL_EXP_BELOW) == 0xC2AE'AC50);

}  // namespace subrf_landmarks

#endif
