#!/usr/bin/env bash
# vantrel-demo's command line as the terminal's: --help and --version on
# standard output with status 0, a refusal's reason and the usage on standard
# error with status 2.
# Usage: bash demo_command_line.sh <path-to-vantrel-demo>
set -uo pipefail
DEMO=$1
T=$(mktemp -d /tmp/vantrel_demo_cli_XXXXXX)
trap 'rm -rf "$T"' EXIT
failures=0
# check <name> <status> <stdout's first line> <stderr's first line> -- args...
check() {
  local name=$1 status=$2 out=$3 err=$4
  shift 5
  timeout 5 "$DEMO" "$@" >"$T/out" 2>"$T/err"
  local got=$?
  local got_out got_err
  got_out=$(head -1 "$T/out") got_err=$(head -1 "$T/err")
  if [[ $got != "$status" || $got_out != "$out" || $got_err != "$err" ]]; then
    echo "FAIL $name: status $got (want $status)"
    echo "  stdout: '$got_out' (want '$out')"
    echo "  stderr: '$got_err' (want '$err')"
    failures=$((failures + 1))
  fi
}
check help 0 "Usage: vantrel-demo [OPTIONS]" "" -- --help
check help-short 0 "Usage: vantrel-demo [OPTIONS]" "" -- -h
check version 0 "vantrel-demo ${VANTREL_VERSION:-1.0.0}" "" -- --version
check version-short 0 "vantrel-demo ${VANTREL_VERSION:-1.0.0}" "" -- -V
check unknown 2 "" "vantrel-demo: unknown option '--frobnicate'" -- --frobnicate
check missing 2 "" "vantrel-demo: missing value after '--baud'" -- --baud
check rate 2 "" "vantrel-demo: baud rate 'fast' is not a number from 50 to 4000000" -- --baud=fast
"$DEMO" --help >"$T/help"
grep -q -- "-V, --version  *Show the version and exit." "$T/help" ||
  { echo "FAIL: --help does not list --version"; failures=$((failures + 1)); }
# The licence after the version, as the terminal prints it.
"$DEMO" --version | grep -q "^License GPL-3.0-or-later" ||
  { echo "FAIL: --version does not name the licence"; failures=$((failures + 1)); }
"$DEMO" --frobnicate 2>"$T/err"
[[ $(sed -n 2p "$T/err") == "Usage: vantrel-demo [OPTIONS]" ]] ||
  { echo "FAIL: no usage after the error"; failures=$((failures + 1)); }
((failures == 0)) && echo "PASS: demo command line" || exit 1
