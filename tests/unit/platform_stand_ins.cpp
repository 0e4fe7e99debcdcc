// SPDX-License-Identifier: MIT
// Stand-ins for the platform's coshf, sinhf and expf, linked into the
// branch test in place of the math library's. They return markers that no
// real cosh or sinh would: coshf(x) = 100 + x and sinhf(x) = 200 + x, and
// expf(x) = 1000 + x, so each result shows which branch made it.
//
// This file must not include <cmath>, whose declarations these replace.
extern "C" {
float coshf(float x) { return 100.0f + x; }
float sinhf(float x) { return 200.0f + x; }
float expf(float x) { return 1000.0f + x; }
}
