#!/usr/bin/env bash
# The program's command line as a shell sees it: what goes to standard output
# and standard error, and the exit status, without any display.
# Usage: bash command_line_exit.sh <path-to-Vantrel64>
set -uo pipefail
APP=$1
T=$(mktemp -d /tmp/vantrel_cli_XXXXXX)
trap 'rm -rf "$T"' EXIT
failures=0
# check <name> <want status> <stdout's first line> <stderr's first line> -- args...
check() {
  local name=$1 status=$2 out=$3 err=$4
  shift 5
  env -u DISPLAY -u QT_QPA_PLATFORM timeout 10 "$APP" "$@" >"$T/out" 2>"$T/err"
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
check help 0 "Usage: Vantrel64 [OPTIONS] [PORT]" "" -- --help
check help-short 0 "Usage: Vantrel64 [OPTIONS] [PORT]" "" -- -h /dev/ttyUSB0
check version 0 "Vantrel64 ${VANTREL_VERSION:-1.0.0}" "" -- -V
check unknown 2 "" "Vantrel64: Unknown option 'frobnicate'." -- --frobnicate
check rate 2 "" "Vantrel64: baud rate 4000001 is not a whole rate from 50 to 4000000" -- /dev/ttyUSB0 -b 4000001
check parity 2 "" "Vantrel64: parity 'x' is not none, even, odd, mark or space" -- --parity x
check two-ports 2 "" "Vantrel64: only one PORT may be given" -- /dev/ttyUSB0 /dev/ttyUSB1
# The usage follows a refusal on standard error.
env -u DISPLAY "$APP" --frobnicate 2>"$T/err" >/dev/null
[[ $(sed -n 2p "$T/err") == "Usage: Vantrel64 [OPTIONS] [PORT]" ]] ||
  { echo "FAIL: no usage after the error"; failures=$((failures + 1)); }
# Without a display and without an option that ends it, one line says what
# is missing and the status is 1 (not Qt's abort about platform plugins).
# no_display <name> <stderr's only line> -- environment...
no_display() {
  local name=$1 want=$2
  shift 3
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" timeout 10 "$APP" >"$T/out" 2>"$T/err"
  local got=$?
  if [[ $got != 1 || -s $T/out || $(cat "$T/err") != "$want" ]]; then
    echo "FAIL no display, $name: status $got (want 1)"
    echo "  stderr: '$(cat "$T/err")'"
    echo "  (want '$want')"
    failures=$((failures + 1))
  fi
}
no_display unset "Vantrel64: no display: DISPLAY and WAYLAND_DISPLAY are unset; start it in a graphical session" --
# A display number nobody serves, and a Wayland socket that is not there.
n=77
while [[ -e /tmp/.X11-unix/X$n ]]; do n=$((n + 1)); done
no_display "X refused" "Vantrel64: no display: DISPLAY :$n refused the connection" -- DISPLAY=:$n
no_display "Wayland refused" "Vantrel64: no display: WAYLAND_DISPLAY wayland-test refused the connection" -- \
  XDG_RUNTIME_DIR="$T" WAYLAND_DISPLAY=wayland-test
no_display "both refused" \
  "Vantrel64: no display: WAYLAND_DISPLAY wayland-test and DISPLAY :$n refused the connection" -- \
  XDG_RUNTIME_DIR="$T" WAYLAND_DISPLAY=wayland-test DISPLAY=:$n
# A platform asked for by name is Qt's to open: the offscreen one runs.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$T" \
  XDG_CONFIG_HOME="$T" timeout 3 "$APP" >/dev/null 2>&1
[[ $? == 124 ]] || { echo "FAIL: QT_QPA_PLATFORM=offscreen did not start"; failures=$((failures + 1)); }
# Every option --help lists is in the README and the manual page too.
SRC=$(cd "$(dirname "$0")/../.." && pwd)
MAN=$(sed 's/\\-/-/g' "$SRC/packaging/Vantrel64.1")
for option in $("$APP" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  grep -qF -- "\`$option" "$SRC/README.md" ||
    { echo "FAIL: README lacks $option"; failures=$((failures + 1)); }
  grep -qF -- "$option" <<<"$MAN" ||
    { echo "FAIL: man page lacks $option"; failures=$((failures + 1)); }
done
((failures == 0)) && echo "PASS: command line" || exit 1
