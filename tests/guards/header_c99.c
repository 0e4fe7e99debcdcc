/* SPDX-License-Identifier: MIT */
/* The header compiles as strict C99. */
#include <subrf.h>

float header_c99_probe(float _Complex z) { return _ctansf(z); }
