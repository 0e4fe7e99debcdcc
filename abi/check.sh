#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Compares the shared library's ABI with the baseline kept beside this
# script (libabigail's abidw and abidiff; Debian: abigail-tools), first
# its exports by name (nm -D): exactly the baseline's functions. Any
# change fails: a change to what is there breaks the promise without a new
# SOVERSION, and with one the baseline is written anew along with it; a
# minor release that adds symbols writes them into the baseline with the
# release.
#   abi/check.sh            check
#   abi/check.sh --update   write the baseline anew (new symbols, or a new SOVERSION)
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
baseline="$source_dir/abi/libsubrf.abi"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cmake -S "$source_dir" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_SHARED_LIBS=ON \
  -DSUBRF_BUILD_TESTS=OFF -DSUBRF_BUILD_TOOLS=OFF -DSUBRF_INSTALL=OFF >/dev/null
cmake --build "$work/build" >/dev/null
library="$(readlink -f "$work/build/libsubrf.so")"
abidw --no-corpus-path --no-comp-dir-path "$library" >"$work/current.abi"

if [ "${1:-}" = "--update" ]; then
  # abidiff reads the file's kind from its first element: the licence line
  # goes just inside it.
  sed '1a \  <!-- SPDX-License-Identifier: MIT -->' "$work/current.abi" >"$baseline"
  echo "wrote $baseline"
  exit 0
fi

# The exports name by name: the baseline's functions and nothing else, so
# that a symbol added or lost is named here whatever abidiff makes of it.
exports="$(nm -D --defined-only "$library" | awk '{print $NF}' | sort)"
baseline_exports="$(sed -n "s/^ *<elf-symbol name='\([^']*\)'.*is-defined='yes'.*/\1/p" "$baseline" | sort)"
if [ "$exports" != "$baseline_exports" ]; then
  echo "the library exports:" >&2
  diff <(echo "$baseline_exports") <(echo "$exports") >&2 || true
  echo "(< the baseline's, > this build's)" >&2
  exit 1
fi
echo "exports: $(echo $exports)"

soname_of() { sed -n 's/.*<abi-corpus [^>]*soname=.\([^"'"'"']*\).*/\1/p' "$1" | head -1; }
status=0
abidiff "$baseline" "$work/current.abi" >"$work/report.txt" || status=$?
cat "$work/report.txt"
# abidiff's status is a bit field: 1 error, 2 usage, 4 ABI change, 8 an
# incompatible one.
if (( status & 3 )); then
  echo "abidiff failed (status $status)" >&2
  exit 1
fi
if (( status & 12 )); then
  if [ "$(soname_of "$baseline")" = "$(soname_of "$work/current.abi")" ]; then
    echo "the ABI changed without a new SOVERSION ($(soname_of "$baseline"))" >&2
  else
    echo "the ABI changed with the SOVERSION: write the baseline anew (abi/check.sh --update)" >&2
  fi
  exit 1
fi
echo "ABI of $(soname_of "$work/current.abi") as in the baseline"
