#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs subrf into temporary prefixes and builds two consumers against
# the installed trees, as a user would:
#   - static, relative libdir, prefix given at install time: a C program
#     through pkg-config, with and without --static;
#   - shared, absolute libdir: a C++ program through find_package, and the
#     shared library exports the three entry points, their arrays, the
#     hooks of the array paths (for the tool) and, on x86-64, the vector
#     variants, and nothing else;
#   - add_subdirectory: the C++ program again, with no tests or tools built;
#   - pkg-config asks for no libm, the documentation is in one folder,
#   - each entry point has its manual page, the installed pages render
#     without warnings, a shared install in a prefix of its own runs its
#     tool, and find_package refuses an older minor version.
# Both consumers must print tests/install/expected.txt. The cchshf line
# assumes a correctly rounded expf at 1, as glibc's is.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
here="$source_dir/tests/install"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "-- static install, C consumer through pkg-config"
# The prefix is given at install time only: the files must not depend on
# the one configured.
cmake -S "$source_dir" -B "$work/build-static" -DCMAKE_BUILD_TYPE=Release \
  -DSUBRF_BUILD_TESTS=OFF >/dev/null
cmake --build "$work/build-static" >/dev/null
cmake --install "$work/build-static" --prefix "$work/static" >/dev/null
export PKG_CONFIG_PATH="$(dirname "$(find "$work/static" -name subrf.pc)")"
test -x "$work/static/bin/subrf"
cc -std=c11 -o "$work/c-consumer" "$here/c_pkgconfig/main.c" \
  $(pkg-config --cflags subrf) -static $(pkg-config --static --libs subrf)
"$work/c-consumer" | diff -u "$here/expected.txt" -
# Without --static too.
cc -std=c11 -o "$work/c-consumer-plain" "$here/c_pkgconfig/main.c" \
  $(pkg-config --cflags subrf) $(pkg-config --libs subrf)
"$work/c-consumer-plain" | diff -u "$here/expected.txt" -

# The default library calls nothing of libm, so nothing asks for it; and a
# plain install keeps its documentation in one folder of its own.
if pkg-config --static --libs subrf | grep -q -- "-lm"; then
  echo "pkg-config --static --libs subrf: $(pkg-config --static --libs subrf)" >&2
  exit 1
fi
docs="$(cd "$work/static/share/doc" && find . -type f | sort | tr '\n' ' ')"
if [ "$docs" != "./subrf/CHANGELOG.md ./subrf/LICENSE " ]; then
  echo "share/doc holds: $docs" >&2
  exit 1
fi

echo "-- the installed manual pages render without warnings"
# subrf(1), subrf(3), and a page of each entry point's own.
for page in man1/subrf.1 man3/subrf.3 man3/_redupif.3 man3/_ctansf.3 man3/_cchshf.3 \
    man3/subrf_redupif_array.3 man3/subrf_ctansf_array.3 man3/subrf_cchshf_array.3; do
  if ! ls "$work/static/share/man/$page"* >/dev/null 2>&1; then
    echo "no $page installed" >&2
    exit 1
  fi
  # and man finds it by its name, as 'man subrf_ctansf_array' does.
  name="${page#man?/}"
  if ! MANPATH="$work/static/share/man" man -w "${name##*.}" "${name%.*}" >/dev/null 2>&1; then
    echo "man does not find ${name%.*}(${name##*.}) in the installed pages" >&2
    exit 1
  fi
done
pages=("$work"/static/share/man/man1/*.1* "$work"/static/share/man/man3/*.3*)
for page in "${pages[@]}"; do
  warnings="$(cd "$work/static/share/man" && MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
  if [ -n "$warnings" ]; then
    echo "$page: $warnings" >&2
    exit 1
  fi
done

echo "-- shared install in a prefix of its own: the tool finds its library"
cmake -S "$source_dir" -B "$work/build-own-prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
  -DSUBRF_BUILD_TESTS=OFF >/dev/null
cmake --build "$work/build-own-prefix" >/dev/null
cmake --install "$work/build-own-prefix" --prefix "$work/own-prefix" >/dev/null
env -u LD_LIBRARY_PATH "$work/own-prefix/bin/subrf" --version | grep -qx "subrf [0-9.]*"

echo "-- shared install with an absolute libdir, C++ consumer through find_package"
cmake -S "$source_dir" -B "$work/build-shared" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
  -DCMAKE_INSTALL_PREFIX="$work/shared" -DCMAKE_INSTALL_LIBDIR="$work/shared/lib-abs" \
  -DSUBRF_BUILD_TESTS=OFF -DSUBRF_BUILD_TOOLS=OFF >/dev/null
cmake --build "$work/build-shared" >/dev/null
cmake --install "$work/build-shared" >/dev/null
grep -q "^libdir=$work/shared/lib-abs\$" "$work/shared/lib-abs/pkgconfig/subrf.pc"
test -L "$work/shared/lib-abs/libsubrf.so.1"
exports="$(nm -D --defined-only "$work/shared/lib-abs/libsubrf.so" | awk '$2 == "T" {print $3}' | LC_ALL=C sort | tr '\n' ' ')"
# x86-64 Linux: the vector variants of _redupif and _cchshf too.
want=""
if [ "$(uname -m)" = x86_64 ]; then
  want="_ZGVbN4v__redupif _ZGVbN4vl4l4__cchshf _ZGVcN8v__redupif _ZGVcN8vl4l4__cchshf"
  want="$want _ZGVdN8v__redupif _ZGVdN8vl4l4__cchshf _ZGVeN16v__redupif _ZGVeN16vl4l4__cchshf "
fi
want="${want}_cchshf _ctansf _redupif subrf_cchshf_array subrf_ctansf_array"
want="$want subrf_internal_array_path_lanes subrf_internal_array_path_name"
want="$want subrf_internal_array_path_runs subrf_internal_use_array_path subrf_redupif_array "
if [ "$exports" != "$want" ]; then
  echo "the shared library exports: $exports" >&2
  exit 1
fi
# docs/vendoring.md names each export and counts them all.
all_exports="$(nm -D --defined-only "$work/shared/lib-abs/libsubrf.so" | awk 'NF == 3 {print $3}' | sort -u)"
words=(zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen
  sixteen seventeen eighteen nineteen twenty)
count="$(printf '%s\n' "$all_exports" | wc -l)"
if ! tr '\n' ' ' < "$source_dir/docs/vendoring.md" | grep -qF "exports ${words[$count]} symbols"; then
  echo "docs/vendoring.md does not say the library exports ${words[$count]} symbols" >&2
  exit 1
fi
for name in $all_exports; do
  if ! grep -qF "\`$name\`" "$source_dir/docs/vendoring.md"; then
    echo "docs/vendoring.md does not name the export $name" >&2
    exit 1
  fi
done
cmake -S "$here/cxx_find_package" -B "$work/build-consumer" \
  -DCMAKE_PREFIX_PATH="$work/shared" -Dsubrf_DIR="$work/shared/lib-abs/cmake/subrf" >/dev/null
cmake --build "$work/build-consumer" >/dev/null
"$work/build-consumer/consumer" | diff -u "$here/expected.txt" -
# An older minor version may give other results: asking for one must fail.
if cmake -S "$here/cxx_find_package" -B "$work/build-consumer-old" -DSUBRF_WANT_VERSION=1.4 \
    -DCMAKE_PREFIX_PATH="$work/shared" -Dsubrf_DIR="$work/shared/lib-abs/cmake/subrf" >/dev/null 2>&1; then
  echo "find_package(subrf 1.4) accepted this release" >&2
  exit 1
fi

echo "-- add_subdirectory, C++ consumer"
cmake -S "$here/subdirectory" -B "$work/build-subdirectory" -DSUBRF_SOURCE_DIR="$source_dir" >/dev/null
cmake --build "$work/build-subdirectory" >/dev/null
"$work/build-subdirectory/consumer" | diff -u "$here/expected.txt" -
echo "-- every consumer prints the expected bits"
