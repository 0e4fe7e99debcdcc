// SPDX-License-Identifier: MIT
// Floats as bits: conversions, comparison of results, and how the tool and
// the tests show them.
#ifndef SUBRF_CONFORMANCE_BITS_H
#define SUBRF_CONFORMANCE_BITS_H

#include <cstdint>
#include <optional>
#include <string>

namespace subrf_conformance {

std::uint32_t bits_of(float f);
float float_of(std::uint32_t bits);

// A float as the tool and the tests show it: "%.9g [0x%08X]".
std::string bits_text(std::uint32_t bits);

// A whole number in [min, max], digits only, as the command lines take
// their counts.
std::optional<unsigned long> parse_whole_number(const char *text, unsigned long min, unsigned long max);
constexpr bool is_nan_bits(std::uint32_t bits) { return (bits & 0x7FFF'FFFF) > 0x7F80'0000; }

// The quiet NaN that stands for every NaN result in a digest.
constexpr std::uint32_t QUIET_NAN = 0x7FC0'0000;

// The same result: identical bits, except that any NaN matches any NaN
// (payloads and signs of NaNs are not part of the results). +0 and -0
// differ.
bool same_result(std::uint32_t got, std::uint32_t want);

// Distance in ulps between two non-NaN floats of the same sign or zero,
// counting +inf as the float after FLT_MAX.
std::uint32_t ulps_apart(std::uint32_t a, std::uint32_t b);

}  // namespace subrf_conformance

#endif
