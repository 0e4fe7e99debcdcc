// SPDX-License-Identifier: MIT
#include "mpfr_reference.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <limits>

namespace mpfr_reference {
namespace {

// binary32 and binary64 in MPFR's convention: a value is m * 2^e with
// 1/2 <= m < 1, so emax is one more than IEEE's largest exponent and emin
// places the smallest subnormal at 2^(emin - 1).
struct Format {
    mpfr_prec_t precision;
    mpfr_exp_t emin;
    mpfr_exp_t emax;
};
constexpr Format SINGLE{24, -148, 128};
constexpr Format DOUBLE{53, -1073, 1024};

class Number {
public:
    explicit Number(mpfr_prec_t precision) { mpfr_init2(value_, precision); }
    ~Number() { mpfr_clear(value_); }
    Number(const Number &) = delete;
    Number &operator=(const Number &) = delete;
    mpfr_ptr get() { return value_; }
    mpfr_srcptr get() const { return value_; }

private:
    mpfr_t value_;
};

// Runs one operation as the format would: rounded to its precision within
// its exponent range, with gradual underflow, then restores MPFR's range.
template <typename Operation>
void in_format(const Format &format, mpfr_ptr result, Operation operation) {
    const mpfr_exp_t saved_emin = mpfr_get_emin();
    const mpfr_exp_t saved_emax = mpfr_get_emax();
    mpfr_set_emin(format.emin);
    mpfr_set_emax(format.emax);
    int ternary = operation(result);
    ternary = mpfr_check_range(result, ternary, MPFR_RNDN);
    mpfr_subnormalize(result, ternary, MPFR_RNDN);
    mpfr_set_emin(saved_emin);
    mpfr_set_emax(saved_emax);
}

float single_function(int (*function)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), float x) {
    Number input(SINGLE.precision);
    Number result(SINGLE.precision);
    mpfr_set_flt(input.get(), x, MPFR_RNDN);
    in_format(SINGLE, result.get(),
              [&](mpfr_ptr r) { return function(r, input.get(), MPFR_RNDN); });
    return mpfr_get_flt(result.get(), MPFR_RNDN);
}

std::int32_t truncate_saturating(mpfr_srcptr q) {
    if (mpfr_nan_p(q)) return std::numeric_limits<std::int32_t>::min();
    if (mpfr_cmp_d(q, 0x1p31) >= 0) return std::numeric_limits<std::int32_t>::max();
    if (mpfr_cmp_d(q, -0x1p31) >= 0) return static_cast<std::int32_t>(mpfr_get_si(q, MPFR_RNDZ));
    return std::numeric_limits<std::int32_t>::min();
}

// Steps 1 to 4 of the reduction: the multiple, rounded to single.
void multiple_of(mpfr_srcptr xs, mpfr_ptr m) {
    Number pi_single(SINGLE.precision);
    mpfr_set_flt(pi_single.get(), 0x1.921FB6p+1f, MPFR_RNDN);
    Number q(SINGLE.precision);
    in_format(SINGLE, q.get(),
              [&](mpfr_ptr r) { return mpfr_div(r, xs, pi_single.get(), MPFR_RNDN); });
    const bool non_negative = mpfr_cmp_ui(q.get(), 0) >= 0;  // +0 and -0 included
    in_format(SINGLE, q.get(), [&](mpfr_ptr r) {
        return non_negative ? mpfr_add_d(r, q.get(), 0.5, MPFR_RNDN)
                            : mpfr_sub_d(r, q.get(), 0.5, MPFR_RNDN);
    });
    const std::int32_t n = truncate_saturating(q.get());
    in_format(SINGLE, m, [&](mpfr_ptr r) { return mpfr_set_si(r, n, MPFR_RNDN); });
}

// |computed - exact| over the float ulp of exact's binade (at least the
// subnormal spacing 2^-149).
double ulps_from(float computed, mpfr_srcptr exact) {
    if (mpfr_zero_p(exact)) return computed == 0.0f ? 0.0 : std::ldexp(std::fabs(computed), 149);
    Number difference(mpfr_get_prec(exact));
    mpfr_set_flt(difference.get(), computed, MPFR_RNDN);
    mpfr_sub(difference.get(), difference.get(), exact, MPFR_RNDN);
    mpfr_abs(difference.get(), difference.get(), MPFR_RNDN);
    const mpfr_exp_t e = mpfr_get_exp(exact);
    const long ulp_exponent = std::max<long>(static_cast<long>(e) - 24, -149);
    mpfr_div_2si(difference.get(), difference.get(), ulp_exponent, MPFR_RNDN);
    return mpfr_get_d(difference.get(), MPFR_RNDN);
}

constexpr mpfr_prec_t WORKING = 200;

}  // namespace

float redupif_multiple(float x) {
    Number xs(SINGLE.precision);
    Number m(SINGLE.precision);
    mpfr_set_flt(xs.get(), x, MPFR_RNDN);
    multiple_of(xs.get(), m.get());
    return mpfr_get_flt(m.get(), MPFR_RNDN);
}

float redupif(float x) {
    Number xs(SINGLE.precision);
    mpfr_set_flt(xs.get(), x, MPFR_RNDN);
    if (mpfr_nan_p(xs.get())) return std::numeric_limits<float>::quiet_NaN();
    Number m(SINGLE.precision);
    multiple_of(xs.get(), m.get());

    constexpr double PIECES[] = {3.140625, 9.67502593994140625e-4, 0x1.4442D18469899p-23};
    Number r(DOUBLE.precision);
    Number product(DOUBLE.precision);
    mpfr_set(r.get(), xs.get(), MPFR_RNDN);
    for (double piece : PIECES) {
        in_format(DOUBLE, product.get(),
                  [&](mpfr_ptr p) { return mpfr_mul_d(p, m.get(), piece, MPFR_RNDN); });
        in_format(DOUBLE, r.get(),
                  [&](mpfr_ptr s) { return mpfr_sub(s, r.get(), product.get(), MPFR_RNDN); });
    }
    Number result(SINGLE.precision);
    in_format(SINGLE, result.get(), [&](mpfr_ptr s) { return mpfr_set(s, r.get(), MPFR_RNDN); });
    return mpfr_get_flt(result.get(), MPFR_RNDN);
}

double redupif_error_ulps(float x, float result) {
    Number exact(WORKING);
    Number pi(WORKING);
    mpfr_const_pi(pi.get(), MPFR_RNDN);
    mpfr_mul_d(pi.get(), pi.get(), static_cast<double>(redupif_multiple(x)), MPFR_RNDN);
    mpfr_set_flt(exact.get(), x, MPFR_RNDN);
    mpfr_sub(exact.get(), exact.get(), pi.get(), MPFR_RNDN);
    return ulps_from(result, exact.get());
}

namespace {

// |result - (cosh y + cos x)| (plus) or |result - (cosh y - cos x)|, in
// ulps, for floats y and x taken exactly.
double cosh_and_cos_error(float y, float x, float result, bool plus) {
    Number cos_part(WORKING);
    Number cosh_part(WORKING);
    mpfr_set_flt(cos_part.get(), x, MPFR_RNDN);
    mpfr_cos(cos_part.get(), cos_part.get(), MPFR_RNDN);
    mpfr_set_flt(cosh_part.get(), y, MPFR_RNDN);
    mpfr_cosh(cosh_part.get(), cosh_part.get(), MPFR_RNDN);
    if (plus)
        mpfr_add(cosh_part.get(), cosh_part.get(), cos_part.get(), MPFR_RNDN);
    else
        mpfr_sub(cosh_part.get(), cosh_part.get(), cos_part.get(), MPFR_RNDN);
    return ulps_from(result, cosh_part.get());
}

// Against cosh 2b +- cos 2a. |a + a| and |b + b| are exact in float below
// the overflow threshold.
double denominator_error(float re, float im, float result, bool plus) {
    return cosh_and_cos_error(std::fabs(im + im), std::fabs(re + re), result, plus);
}

}  // namespace

double ctansf_error_ulps(float re, float im, float result, bool *odd_multiple) {
    const float m = redupif_multiple(std::fabs(re + re));
    *odd_multiple = std::fmod(static_cast<double>(m), 2.0) != 0.0;
    return denominator_error(re, im, result, *odd_multiple);
}

double tangent_denominator_error_ulps(float re, float im, float result) {
    return denominator_error(re, im, result, true);
}

namespace {

// The series in MPFR. mended: the stopping test on the second term taken
// without cancellation, and a ninth pass that ends after its first term.
// Otherwise the loop as first designed: the test on the second term
// itself, and a full ninth pass.
float series(float re, float im, bool mended) {
    constexpr mpfr_prec_t P = SINGLE.precision;
    Number a(P), b(P), x(P), y(P), X(P), Y(P), xp(P), yp(P), fact(P), k(P), sum(P);
    Number term(P), t(P), d(P);
    mpfr_set_flt(a.get(), re, MPFR_RNDN);
    mpfr_set_flt(b.get(), im, MPFR_RNDN);
    auto single = [](mpfr_ptr r, auto operation) { in_format(SINGLE, r, operation); };

    single(x.get(), [&](mpfr_ptr r) { return mpfr_add(r, a.get(), a.get(), MPFR_RNDN); });
    single(y.get(), [&](mpfr_ptr r) { return mpfr_add(r, b.get(), b.get(), MPFR_RNDN); });
    mpfr_abs(x.get(), x.get(), MPFR_RNDN);
    mpfr_abs(y.get(), y.get(), MPFR_RNDN);
    mpfr_set_flt(x.get(), redupif(mpfr_get_flt(x.get(), MPFR_RNDN)), MPFR_RNDN);
    single(X.get(), [&](mpfr_ptr r) { return mpfr_mul(r, x.get(), x.get(), MPFR_RNDN); });
    single(Y.get(), [&](mpfr_ptr r) { return mpfr_mul(r, y.get(), y.get(), MPFR_RNDN); });
    mpfr_set_ui(xp.get(), 1, MPFR_RNDN);
    mpfr_set_ui(yp.get(), 1, MPFR_RNDN);
    mpfr_set_ui(fact.get(), 1, MPFR_RNDN);
    mpfr_set_ui(k.get(), 0, MPFR_RNDN);
    mpfr_set_ui(sum.get(), 0, MPFR_RNDN);

    auto advance = [&] {
        for (int twice = 0; twice < 2; ++twice) {
            single(k.get(), [&](mpfr_ptr r) { return mpfr_add_ui(r, k.get(), 1, MPFR_RNDN); });
            single(fact.get(), [&](mpfr_ptr r) { return mpfr_mul(r, fact.get(), k.get(), MPFR_RNDN); });
        }
        single(xp.get(), [&](mpfr_ptr r) { return mpfr_mul(r, xp.get(), X.get(), MPFR_RNDN); });
        single(yp.get(), [&](mpfr_ptr r) { return mpfr_mul(r, yp.get(), Y.get(), MPFR_RNDN); });
    };
    // (yp + xp) / fact, the first term of a pass and the mended test's
    // measure of the second.
    auto powers_over_factorial = [&](mpfr_ptr r) {
        single(r, [&](mpfr_ptr s) { return mpfr_add(s, yp.get(), xp.get(), MPFR_RNDN); });
        single(r, [&](mpfr_ptr s) { return mpfr_div(s, r, fact.get(), MPFR_RNDN); });
    };
    for (int pass = 1;; ++pass) {
        advance();
        powers_over_factorial(term.get());
        single(sum.get(), [&](mpfr_ptr r) { return mpfr_add(r, sum.get(), term.get(), MPFR_RNDN); });
        if (mended && pass == 9) break;
        advance();
        single(t.get(), [&](mpfr_ptr r) { return mpfr_sub(r, yp.get(), xp.get(), MPFR_RNDN); });
        single(t.get(), [&](mpfr_ptr r) { return mpfr_div(r, t.get(), fact.get(), MPFR_RNDN); });
        single(sum.get(), [&](mpfr_ptr r) { return mpfr_add(r, sum.get(), t.get(), MPFR_RNDN); });
        if (mended) powers_over_factorial(t.get());
        single(d.get(), [&](mpfr_ptr r) { return mpfr_div(r, t.get(), sum.get(), MPFR_RNDN); });
        // A float converts to double exactly; NaN ends the loop.
        if (mpfr_nan_p(d.get())) break;
        mpfr_abs(d.get(), d.get(), MPFR_RNDN);
        if (!(mpfr_cmp_d(d.get(), 3.0e-8) > 0)) break;
        // The unmended loop ends in the ninth pass by itself: 35! overflows
        // and the second term is 0 or NaN.
    }
    return mpfr_get_flt(sum.get(), MPFR_RNDN);
}

}  // namespace

float ctansf(float re, float im) { return series(re, im, true); }
float ctansf_unmended(float re, float im) { return series(re, im, false); }

double series_function_error_ulps(float re, float im, float result) {
    const float x = redupif(std::fabs(re + re));
    return cosh_and_cos_error(std::fabs(im + im), x, result, false);
}

double tangent_error_ulps(float re, float im, float t_re, float t_im) {
    if (!std::isfinite(t_re) || !std::isfinite(t_im)) return std::numeric_limits<double>::infinity();
    Number twice_a(WORKING), twice_b(WORKING), denominator(WORKING), part(WORKING), other(WORKING);
    mpfr_set_flt(twice_a.get(), re, MPFR_RNDN);
    mpfr_mul_2ui(twice_a.get(), twice_a.get(), 1, MPFR_RNDN);
    mpfr_set_flt(twice_b.get(), im, MPFR_RNDN);
    mpfr_mul_2ui(twice_b.get(), twice_b.get(), 1, MPFR_RNDN);
    mpfr_cos(denominator.get(), twice_a.get(), MPFR_RNDN);
    mpfr_cosh(other.get(), twice_b.get(), MPFR_RNDN);
    mpfr_add(denominator.get(), denominator.get(), other.get(), MPFR_RNDN);
    mpfr_sin(part.get(), twice_a.get(), MPFR_RNDN);
    mpfr_div(part.get(), part.get(), denominator.get(), MPFR_RNDN);
    const double real_error = ulps_from(t_re, part.get());
    mpfr_sinh(part.get(), twice_b.get(), MPFR_RNDN);
    mpfr_div(part.get(), part.get(), denominator.get(), MPFR_RNDN);
    return std::max(real_error, ulps_from(t_im, part.get()));
}

float exp(float x) { return single_function(mpfr_exp, x); }
float cosh(float x) { return single_function(mpfr_cosh, x); }
float sinh(float x) { return single_function(mpfr_sinh, x); }

double exp_of_ratio(long numerator, unsigned long denominator) {
    Number ratio(256);
    mpfr_set_si(ratio.get(), numerator, MPFR_RNDN);
    mpfr_div_ui(ratio.get(), ratio.get(), denominator, MPFR_RNDN);  // exact for a power of two
    Number result(DOUBLE.precision);
    in_format(DOUBLE, result.get(), [&](mpfr_ptr r) { return mpfr_exp(r, ratio.get(), MPFR_RNDN); });
    return mpfr_get_d(result.get(), MPFR_RNDN);
}

float half_exp(float x) {
    // e^x rounded as a float would be with every exponent one higher, then
    // halved: exactly the rounding of e^x / 2, subnormals included.
    constexpr Format SINGLE_TIMES_TWO{SINGLE.precision, SINGLE.emin + 1, SINGLE.emax + 1};
    Number input(SINGLE.precision);
    Number result(SINGLE.precision);
    mpfr_set_flt(input.get(), x, MPFR_RNDN);
    in_format(SINGLE_TIMES_TWO, result.get(),
              [&](mpfr_ptr r) { return mpfr_exp(r, input.get(), MPFR_RNDN); });
    mpfr_div_2ui(result.get(), result.get(), 1, MPFR_RNDN);
    return mpfr_get_flt(result.get(), MPFR_RNDN);
}

double exp_error_ulps(float x, float computed) {
    Number exact(WORKING);
    mpfr_set_flt(exact.get(), x, MPFR_RNDN);
    mpfr_exp(exact.get(), exact.get(), MPFR_RNDN);
    return ulps_from(computed, exact.get());
}

double half_exp_error_ulps(float x, float computed) {
    Number exact(WORKING);
    mpfr_set_flt(exact.get(), x, MPFR_RNDN);
    mpfr_exp(exact.get(), exact.get(), MPFR_RNDN);
    mpfr_div_2ui(exact.get(), exact.get(), 1, MPFR_RNDN);
    return ulps_from(computed, exact.get());
}

double cosh_error_ulps(float x, float computed) {
    Number exact(WORKING);
    mpfr_set_flt(exact.get(), x, MPFR_RNDN);
    mpfr_cosh(exact.get(), exact.get(), MPFR_RNDN);
    return ulps_from(computed, exact.get());
}

double sinh_error_ulps(float x, float computed) {
    Number exact(WORKING);
    mpfr_set_flt(exact.get(), x, MPFR_RNDN);
    mpfr_sinh(exact.get(), exact.get(), MPFR_RNDN);
    return ulps_from(computed, exact.get());
}

bool cosh_reaches_2_pow_128(float x) {
    Number input(SINGLE.precision);
    Number bound(160);
    mpfr_set_flt(input.get(), x, MPFR_RNDN);
    // Directed roundings bracket the exact value, so the answer is certain
    // whenever both sides agree.
    mpfr_cosh(bound.get(), input.get(), MPFR_RNDD);
    if (mpfr_cmp_ui_2exp(bound.get(), 1, 128) >= 0) return true;
    mpfr_cosh(bound.get(), input.get(), MPFR_RNDU);
    if (mpfr_cmp_ui_2exp(bound.get(), 1, 128) < 0) return false;
    std::abort();  // within 2^-160 of 2^128: more precision would be needed
}

void release_thread_caches() { mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE); }

}  // namespace mpfr_reference
