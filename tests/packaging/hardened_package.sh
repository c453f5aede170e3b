#!/usr/bin/env bash
# The Debian package as scripts/package.sh makes it, in a tree of its own:
# both programs built with Debian's hardening flags (PIE, RELRO, BIND_NOW,
# stack protector, fortified functions) and without the compilers' .comment
# notes, and lintian --pedantic finding nothing but the tags the README
# gives a reason for.
# Usage: bash hardened_package.sh <source> <tree>
set -euo pipefail
source=$(readlink -f "$1") tree=$2
T=$(mktemp -d /tmp/vantrel_hardened_XXXXXX)
trap 'rm -rf "$T"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
command -v dpkg-buildflags >/dev/null || { echo "SKIP: no dpkg-buildflags"; exit 77; }
VANTREL_PACKAGE_SETUP=0 VANTREL_BUILD_JOBS=${VANTREL_BUILD_JOBS:-2} \
  bash "$source/scripts/package.sh" "$tree" "$T/out" >"$T/build.log" 2>&1 ||
  fail "package build: $(tail -20 "$T/build.log")"
deb=$(ls "$T"/out/*.deb)
dpkg-deb -x "$deb" "$T/root"
for program in Vantrel64 vantrel-demo; do
  exe=$T/root/usr/bin/$program
  readelf -hW "$exe" | grep -q 'Type: *DYN' || fail "$program is no PIE"
  readelf -lW "$exe" | grep -q GNU_RELRO || fail "$program has no RELRO"
  readelf -dW "$exe" | grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' || fail "$program is not BIND_NOW"
  symbols=$(readelf -sW --dyn-syms "$exe")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
  grep -oE '__[a-z0-9_]+_chk\b' <<<"$symbols" | grep -qv '^__stack_chk' ||
    fail "$program has no fortified calls"
  ! readelf -SW "$exe" | grep -q '\.comment' || fail "$program keeps .comment"
done
# lintian's every tag, the pedantic and informational ones too, against the
# README's list of tags left and why.
lintian --pedantic -I --tag-display-limit 0 "$deb" >"$T/lintian.log" 2>&1 || true
tags=$({ grep -E '^[EWIPX]: ' "$T/lintian.log" || true; } | awk '{print $3}' | sort -u)
allowed=$(sed -n '/^<!-- lintian tags -->/,/^<!-- end of lintian tags -->/p' "$source/README.md" |
  { grep -oE '^\| `[a-z0-9-]+`' || true; } | tr -d '|` ' | sort -u)
for tag in $tags; do
  grep -qx "$tag" <<<"$allowed" || fail "lintian tag $tag has no reason in the README: $(grep " $tag" "$T/lintian.log")"
done
echo "PASS: hardened package ($(basename "$deb")); lintian tags: ${tags:-none}"
