#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# debian.sh on a host that has the packages, or files where theirs go,
# must refuse and change nothing. Stand-ins for dpkg, dpkg-query,
# dpkg-deb, lintian and cmake on PATH record every call, so this test
# itself installs, builds and removes nothing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/root"

stand_in() {  # name, body
  printf '#!/usr/bin/env bash\necho "%s $*" >>"%s/calls.txt"\n%s\n' "$1" "$work" "$2" >"$work/bin/$1"
  chmod +x "$work/bin/$1"
}
stand_in dpkg 'exit 0'
stand_in lintian 'exit 0'
stand_in cmake 'exit 0'
# The packages would hold a file that every host has.
mkdir -p "$work/root/bin" && : >"$work/root/bin/sh"
stand_in dpkg-deb "tar -cf - -C '$work/root' ./bin/sh"

fail() { echo "FAIL: $*" >&2; cat "$work/calls.txt" >&2 2>/dev/null || true; exit 1; }
expect_refusal() {  # case, expected message
  rm -f "$work/calls.txt"
  local status=0
  PATH="$work/bin:$PATH" bash "$here/debian.sh" >"$work/out.txt" 2>"$work/err.txt" || status=$?
  [ "$status" -eq 1 ] || fail "$1: exit status $status, not 1"
  grep -qxF "$2" "$work/err.txt" || fail "$1: said '$(cat "$work/err.txt")', not '$2'"
  if grep -q "^dpkg " "$work/calls.txt" 2>/dev/null; then
    fail "$1: dpkg was called"
  fi
}

stand_in dpkg-query '[ "${!#}" = libsubrf-dev ] && { printf "install ok installed"; exit 0; }; exit 1'
expect_refusal "a host's libsubrf-dev" "libsubrf-dev is installed already; not touching it"
if grep -q "^cmake " "$work/calls.txt" 2>/dev/null; then
  fail "a host's libsubrf-dev: the packages were built before the refusal"
fi

stand_in dpkg-query 'exit 1'
expect_refusal "a file in the way" "/bin/sh exists already; not touching it"
echo "debian.sh refuses and calls neither dpkg -i nor dpkg --purge"
