#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build folder into a temporary folder, as `make package` does
# from the Release build, and runs lintian on it: no error and no warning may remain. Also renders
# both manual pages as man shows them, with man's own warnings turned on.
# Arguments: build folder.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package, got: ${debs[*]}"
deb=${debs[0]}

# The pieces lintian asked for before, named here so that a failure says which one went missing.
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/share/doc/boxwright/copyright ./usr/share/doc/boxwright/changelog.gz \
         ./usr/share/man/man1/boxwright.1.gz ./usr/share/man/man1/bxw.1.gz \
         ./usr/share/bash-completion/completions/boxwright \
         ./usr/share/bash-completion/completions/bxw; do
  grep -q " $f\$" <<<"$contents" || fail "$f is not in the package"
done

# Lintian may warn on stderr about running as root; its verdict is its tags and its status.
out=$(lintian --fail-on error,warning --display-level ">=warning" "$deb" 2>"$work/lintian.err") || {
  printf '%s\n' "$out"
  cat "$work/lintian.err" >&2
  fail "lintian"
}
[ -z "$out" ] || { printf '%s\n' "$out"; fail "lintian reported tags"; }

for page in boxwright bxw; do
  dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/man/man1/$page.1.gz" | gunzip >"$work/$page.1"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$work/$page.1" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns about $page(1): $warnings"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$work/$page.1" 2>/dev/null | grep -q "^NAME" \
    || fail "$page(1) does not render"
done
echo "package: $(basename "$deb") passes lintian"
