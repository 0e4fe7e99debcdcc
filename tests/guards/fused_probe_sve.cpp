// SPDX-License-Identifier: MIT
// SVE's fused multiply-adds on purpose, each form once: what the library's
// SVE code holds only in its pair's fused lanes. The destructive forms
// (fmad, fmsb, fnmad, fnmsb) overwrite a multiplicand, the others (fmla,
// fmls, fnmla, fnmls) the addend; each function returns the register its
// instruction writes, so that the compiler takes that form.
#include <arm_sve.h>

svfloat64_t fused_probe_mla(svbool_t p, svfloat64_t c, svfloat64_t a, svfloat64_t b) { return svmla_f64_m(p, c, a, b); }
svfloat64_t fused_probe_mls(svbool_t p, svfloat64_t c, svfloat64_t a, svfloat64_t b) { return svmls_f64_m(p, c, a, b); }
svfloat64_t fused_probe_nmla(svbool_t p, svfloat64_t c, svfloat64_t a, svfloat64_t b) { return svnmla_f64_m(p, c, a, b); }
svfloat64_t fused_probe_nmls(svbool_t p, svfloat64_t c, svfloat64_t a, svfloat64_t b) { return svnmls_f64_m(p, c, a, b); }
svfloat64_t fused_probe_mad(svbool_t p, svfloat64_t a, svfloat64_t b, svfloat64_t c) { return svmad_f64_m(p, a, b, c); }
svfloat64_t fused_probe_msb(svbool_t p, svfloat64_t a, svfloat64_t b, svfloat64_t c) { return svmsb_f64_m(p, a, b, c); }
svfloat64_t fused_probe_nmad(svbool_t p, svfloat64_t a, svfloat64_t b, svfloat64_t c) { return svnmad_f64_m(p, a, b, c); }
svfloat64_t fused_probe_nmsb(svbool_t p, svfloat64_t a, svfloat64_t b, svfloat64_t c) { return svnmsb_f64_m(p, a, b, c); }
