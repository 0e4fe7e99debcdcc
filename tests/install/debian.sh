#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages (the package preset), checks them with
# lintian, installs them with dpkg, builds the C consumer through
# pkg-config and the C++ consumer through find_package against /usr, and
# removes the packages again. Needs root, dpkg and lintian. It refuses,
# changing nothing, where the packages or any of their files are there
# already, and purges only what it installed.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
here="$source_dir/tests/install"
packages=(subrf libsubrf-dev libsubrf1)

# A host's own packages are not this run's to replace or remove: refuse
# before anything is set to be undone.
for p in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    echo "$p is installed already; not touching it" >&2
    exit 1
  fi
done

work="$(mktemp -d)"
installed=no
cleanup() {
  # Only what this run installed is purged.
  if [ "$installed" = yes ]; then
    dpkg --purge "${packages[@]}" >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

cd "$source_dir"
cmake --workflow --preset package >/dev/null
debs=(build/package/libsubrf1_*.deb build/package/libsubrf-dev_*.deb build/package/subrf_*.deb)

echo "-- lintian"
# A clean package gives no lines, which grep reports as status 1.
lintian --tag-display-limit 0 "${debs[@]}" 2>&1 | { grep -v "running with root privileges" || true; } |
  tee "$work/lintian.txt"
if grep -q "^[EW]:" "$work/lintian.txt"; then
  echo "lintian reports errors or warnings" >&2
  exit 1
fi

# Nor are files that another install put where the packages' files go.
for deb in "${debs[@]}"; do
  dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./|/|p' | grep -v '/$' >>"$work/files.txt"
done
while read -r file; do
  if [ -e "$file" ] || [ -L "$file" ]; then
    echo "$file exists already; not touching it" >&2
    exit 1
  fi
done <"$work/files.txt"

echo "-- dpkg -i, then consumers against /usr"
installed=yes
dpkg -i "${debs[@]}" >/dev/null
subrf --version
cc -std=c11 -o "$work/c-consumer" "$here/c_pkgconfig/main.c" $(pkg-config --cflags --libs subrf)
"$work/c-consumer" | diff -u "$here/expected.txt" -
cmake -S "$here/cxx_find_package" -B "$work/build-consumer" >/dev/null
cmake --build "$work/build-consumer" >/dev/null
"$work/build-consumer/consumer" | diff -u "$here/expected.txt" -
# Each entry point has its page, the arrays' included.
man -w subrf _redupif _ctansf _cchshf subrf_redupif_array subrf_ctansf_array subrf_cchshf_array >/dev/null

echo "-- dpkg --purge"
dpkg --purge "${packages[@]}" >/dev/null
installed=no
while read -r file; do
  if [ -e "$file" ] || [ -L "$file" ]; then
    echo "$file of the packages is still installed" >&2
    exit 1
  fi
done <"$work/files.txt"
echo "-- the packages install, serve both consumers, and remove cleanly"
