// SPDX-License-Identifier: MIT
// The known cases of the three routines as data: input bits next to
// expected bits, and the branch rule of _cchshf.
#ifndef SUBRF_CONFORMANCE_CASES_H
#define SUBRF_CONFORMANCE_CASES_H

#include <cstdint>
#include <span>

namespace subrf_conformance {

struct RedupifCase {
    std::uint32_t x;
    std::uint32_t want;
    const char *what;
};

struct CtansfCase {
    std::uint32_t re;
    std::uint32_t im;
    std::uint32_t want;
    const char *what;
};

enum class CchshfBranch {
    // |x| <= 0.5: the results are the platform's coshf(x) and sinhf(x).
    // platform_a/platform_b hold correctly rounded coshf/sinhf.
    small,
    // The results follow from one expf(x). platform_a holds the
    // correctly rounded expf(x).
    exponential,
    // expf(x) overflows for a finite x: both results are within 1 ulp of
    // the want bits, the correctly rounded cosh x.
    overflow_window,
};

struct CchshfCase {
    std::uint32_t x;
    std::uint32_t want_cosh;  // given correctly rounded platform functions
    std::uint32_t want_sinh;
    CchshfBranch branch;
    std::uint32_t platform_a;
    std::uint32_t platform_b;
    const char *what;
};

// An input of the library's own functions whose exact value lies closest
// to a midpoint between two floats, of all inputs or of those that read one
// entry of the exponential's tables, with the correctly rounded e^x,
// cosh x, sinh x and e^x/2 there (conformance/hardest_cases.h).
struct HardestCase {
    std::uint32_t x;
    std::uint32_t exp;
    std::uint32_t cosh;
    std::uint32_t sinh;
    std::uint32_t half_exp;
};

std::span<const RedupifCase> redupif_cases();
std::span<const CtansfCase> ctansf_cases();
std::span<const CchshfCase> cchshf_cases();
std::span<const HardestCase> hardest_cases();


// What the branch rule gives from the platform's own functions: the
// expected results for a case where the platform's function is not
// correctly rounded.
struct CchshfPair {
    std::uint32_t cosh;
    std::uint32_t sinh;
};
CchshfPair cchshf_rule_from_platform(const CchshfCase &c);

// What _cchshf gives at a hardest case, on the library's own functions.
CchshfPair cchshf_at_hardest(const HardestCase &c);

// The exponential branch's rule, from the value e of expf(x): h = 0.5/e,
// e = e*0.5, then cosh = e + h and sinh = e - h, each rounded to float.
CchshfPair cchshf_exponential_rule(float e);

// True when the platform's coshf/sinhf (small branch) or expf
// (exponential branch) gives the correctly rounded value at this case.
bool platform_is_correctly_rounded_at(const CchshfCase &c);

// Whether this build's _cchshf is made from the platform's expf, coshf and
// sinhf (SUBRF_HOST_LIBM) rather than the library's own.
bool cchshf_follows_platform();

}  // namespace subrf_conformance

#endif
