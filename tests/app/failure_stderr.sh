#!/usr/bin/env bash
# A box that reports a failure also puts its words on one line of standard
# error: the real program, offscreen, its standard error captured.
# Usage: bash failure_stderr.sh <path-to-Vantrel64>
set -uo pipefail
APP=$1
T=$(mktemp -d /tmp/vantrel_stderr_XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$T"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
mkdir -p "$T/home"
# run <name> <stderr line wanted> -- args...: starts the program, waits up
# to 20 s for the line, then ends it.
run() {
  local name=$1 want=$2
  shift 3
  env HOME="$T/home" XDG_CONFIG_HOME="$T/home" XDG_RUNTIME_DIR="$T" QT_QPA_PLATFORM=offscreen \
    "$APP" "$@" >"$T/$name.out" 2>"$T/$name.err" &
  local pid=$!
  pids+=("$pid")
  local i
  for ((i = 0; i < 200; i++)); do
    grep -qxF -- "$want" "$T/$name.err" && break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if ! grep -qxF -- "$want" "$T/$name.err"; then
    fail "$name: no line '$want' on standard error; it has:"
    sed 's/^/  | /' "$T/$name.err"
  fi
  # One line: no part of the box's framing spills onto lines of its own.
  if grep -qE $'^ {6}|^- |\r' "$T/$name.err"; then
    fail "$name: the box's framing reached standard error:"
    sed 's/^/  | /' "$T/$name.err"
  fi
}
# A failed connect at start.
run connect "Vantrel64: Failed to open $T/missing - No such file or directory" -- "$T/missing"
# A log file that cannot be written, once the port (a pseudo-terminal pair in
# this folder) connects.
if command -v socat >/dev/null; then
  socat "pty,raw,echo=0,link=$T/ttyV0" "pty,raw,echo=0,link=$T/ttyV1" 2>/dev/null &
  pids+=($!)
  for ((i = 0; i < 100; i++)); do [[ -e $T/ttyV0 ]] && break; sleep 0.1; done
  : >"$T/plain"
  run log "Vantrel64: Could not open file: x.log: Not a directory" -- "$T/ttyV0" --log "$T/plain/x.log"
else
  echo "socat is not installed: the log case is left out"
fi
exit $((failures > 0))
