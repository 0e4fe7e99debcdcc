#!/bin/bash
# SPDX-License-Identifier: MIT
# The benchmark's vector baselines are what they say: its disassembly calls
# each libmvec entry point by its vector-ABI name, and each SLEEF one
# where the program links SLEEF. Exits 1, naming the call missing.
#
#     bench/calls_vector_libraries.sh path/to/subrf_bench
set -euo pipefail
program="${1:?usage: calls_vector_libraries.sh path/to/subrf_bench}"
calls="$(objdump -d --no-show-raw-insn "$program" | grep -oE 'call +[0-9a-f]+ <[A-Za-z0-9_]+@plt>' | sed 's/.*<\(.*\)@plt>/\1/' | sort -u)"
want=(_ZGVdN8v_coshf _ZGVdN8v_sinhf _ZGVeN16v_coshf _ZGVeN16v_sinhf _ZGVdN4v_cos _ZGVdN4v_cosh _ZGVeN8v_cos _ZGVeN8v_cosh)
if objdump -p "$program" | grep -q 'NEEDED.*libsleef'; then
  want+=(Sleef_coshf8_u10 Sleef_sinhf8_u10 Sleef_coshf8_u35 Sleef_sinhf8_u35 Sleef_cosd4_u10 Sleef_coshd4_u10)
else
  echo "calls_vector_libraries.sh: SLEEF not linked, left out"
fi
status=0
for f in "${want[@]}"; do
  if ! grep -qx "$f" <<<"$calls"; then
    echo "calls_vector_libraries.sh: $program does not call $f" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "calls_vector_libraries.sh: all ${#want[@]} vector baselines are called"
exit "$status"
