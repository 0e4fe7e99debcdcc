// SPDX-License-Identifier: MIT
// An object that calls the C library, so that the check that the library
// calls nothing of it is seen to find such a call. getenv, because a
// compiler may expand strcmp or strlen inline (GCC does on s390x), and
// then the probe would call nothing.
#include <cstdlib>

extern "C" const char *subrf_c_library_probe(const char *name) { return std::getenv(name); }
