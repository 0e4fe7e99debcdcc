#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages (the package preset), checks them with
# lintian, installs them with dpkg, builds the C consumer through
# pkg-config and the C++ consumer through find_package against /usr, and
# removes the packages again. Needs root, dpkg and lintian.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
here="$source_dir/tests/install"
work="$(mktemp -d)"
packages=(subrf libsubrf-dev libsubrf1)
cleanup() {
  dpkg --purge "${packages[@]}" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

for p in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    echo "$p is installed already; not touching it" >&2
    exit 1
  fi
done

cd "$source_dir"
cmake --workflow --preset package >/dev/null
debs=(build/package/libsubrf1_*.deb build/package/libsubrf-dev_*.deb build/package/subrf_*.deb)

echo "-- lintian"
lintian --tag-display-limit 0 "${debs[@]}" 2>&1 | grep -v "running with root privileges" | tee "$work/lintian.txt"
if grep -q "^E:" "$work/lintian.txt"; then
  echo "lintian reports errors" >&2
  exit 1
fi

echo "-- dpkg -i, then consumers against /usr"
dpkg -i "${debs[@]}" >/dev/null
subrf --version
cc -std=c11 -o "$work/c-consumer" "$here/c_pkgconfig/main.c" $(pkg-config --cflags --libs subrf)
"$work/c-consumer" | diff -u "$here/expected.txt" -
cmake -S "$here/cxx_find_package" -B "$work/build-consumer" >/dev/null
cmake --build "$work/build-consumer" >/dev/null
"$work/build-consumer/consumer" | diff -u "$here/expected.txt" -
man -w subrf _ctansf >/dev/null

echo "-- dpkg --purge"
dpkg --purge "${packages[@]}" >/dev/null
if [ -e /usr/bin/subrf ] || [ -e /usr/include/subrf.h ]; then
  echo "files of the packages are still installed" >&2
  exit 1
fi
echo "-- the packages install, serve both consumers, and remove cleanly"
