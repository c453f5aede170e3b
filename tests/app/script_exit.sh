#!/usr/bin/env bash
# Scripts through the real program, unattended (--script with --exit-after,
# offscreen), against the demo device: the program's exit status is the
# script's exit code, 1 for an error, 2 for the time limit.
# Usage: bash script_exit.sh <path-to-Vantrel64> <path-to-vantrel-demo> <source folder>
set -uo pipefail
APP=$1 DEMO=$2 SRC=$3
T=$(mktemp -d /tmp/vantrel_script_XXXXXX)
DEMO_PID=
cleanup() {
  [[ -n $DEMO_PID ]] && kill "$DEMO_PID" 2>/dev/null && wait "$DEMO_PID" 2>/dev/null
  rm -rf "$T"
}
trap cleanup EXIT
export HOME=$T/home XDG_CONFIG_HOME=$T/home/.config XDG_RUNTIME_DIR=$T/run QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

"$DEMO" --link "$T/tty" >"$T/demo.out" 2>&1 &
DEMO_PID=$!
for _ in $(seq 100); do [[ -L $T/tty ]] && break; sleep 0.05; done
[[ -L $T/tty ]] || { echo "FAIL: the demo device did not start"; exit 1; }

failures=0
# check <name> <want status> <a line standard output must hold, or ""> <a text
# standard error must hold, or ""> <script file> [more arguments]
check() {
  local name=$1 status=$2 out=$3 err=$4 script=$5
  shift 5
  # The limit is far away unless a check sets it: the program must end with
  # the script, not at the limit (timeout gives 124 otherwise).
  timeout 60 "$APP" --script "$script" --exit-after "${SECONDS_LIMIT:-3600}" "$@" >"$T/out" 2>"$T/err"
  local got=$?
  if [[ $got != "$status" ]] || { [[ -n $out ]] && ! grep -qxF -- "$out" "$T/out"; } ||
    { [[ -n $err ]] && ! grep -qF -- "$err" "$T/err"; }; then
    echo "FAIL $name: status $got (want $status)"
    echo "  stdout: $(head -c 400 "$T/out")"
    echo "  stderr: $(head -c 400 "$T/err")"
    failures=$((failures + 1))
  fi
}
script() { printf '%b' "$2" >"$T/$1"; echo "$T/$1"; }

check basic-example 0 "RUN printed what was expected" "" "$SRC/examples/basic_run.lua" -b 115200 "$T/tty"
check exit-code 7 "HELP seen" "" "$(script help.lua 'send("HELP\\r")\nexpect("NEW forgets it")\nlog("HELP seen")\nexit(7)\n')" -b 115200 "$T/tty"
check error 1 "" "error.lua:2: attempt to call a nil value (global 'nosuch')" "$(script error.lua 'send("\\r")\nnosuch()\n')" -b 115200 "$T/tty"
check never-yields 1 "" "loop.lua:1: the script ran" "$(script loop.lua 'while true do end\n')" -b 115200 "$T/tty"
SECONDS_LIMIT=2 check time-limit 2 "" "" "$(script forever.lua 'expect("never comes")\n')" -b 115200 "$T/tty"
# Without a port the script waits for one to come online; the time limit ends it.
SECONDS_LIMIT=1 check never-online 2 "" "" "$(script offline.lua 'exit(0)\n')"
# A script that ends without exit() gives 0.
check end 0 "" "" "$(script end.lua 'send("\\r")\nexpect("> ")\n')" -b 115200 "$T/tty"

[[ $failures == 0 ]] || exit 1
echo "all script exit checks passed"
