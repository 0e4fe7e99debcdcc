// SPDX-License-Identifier: MIT
// An object that calls the C library, so that the check that the library
// calls nothing of it is seen to find such a call.
#include <cstring>

extern "C" int subrf_c_library_probe(const char *a, const char *b) { return std::strcmp(a, b); }
