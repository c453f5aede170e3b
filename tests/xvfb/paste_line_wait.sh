#!/usr/bin/env bash
# The paste's extra wait after each echoed line, in the real window, against
# a stand-in for a board that echoes each line at once and is then busy for
# 20 ms, dropping what arrives meanwhile. With the wait at 0 (the plain
# pacing) lines are lost, which shows the stand-in does what it should; with
# the wait set to the busy time ("paste.line-wait-ms = 20") every line of a
# 40-line program arrives.
# Usage: bash paste_line_wait.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
HERE=$(dirname "$(readlink -f "$0")")
SHOT_PREFIX=paste_line_wait
source "$HERE/device_session.bash"
enter_device_session "$@"

start_device_pair

# The busy board: echoes what it takes (CR as CR LF); after each CR it takes
# nothing for 20 ms. What it took goes to $T/took.bin.
: >"$T/took.bin"
python3 - "$T/ttyV1" "$T/took.bin" <<'PY' &
import os, sys, time, tty
fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)
tty.setraw(fd)
busy_until = 0.0
with open(sys.argv[2], "ab", buffering=0) as took:
    while True:
        data = os.read(fd, 4096)
        if not data:
            break
        now = time.monotonic()
        for b in data:
            if now < busy_until:
                continue  # busy: the byte is lost
            took.write(bytes([b]))
            if b == 13:
                os.write(fd, b"\r\n")
                busy_until = time.monotonic() + 0.020
            else:
                os.write(fd, bytes([b]))
PY
PIDS+=($!)

for i in $(seq 1 40); do printf '%d PRINT "LINE %d OF THE PROGRAM"\n' $((i * 10)) "$i"; done >"$T/program.txt"

# Pastes the program through Alt+P with the given wait; the count of lines
# that arrived goes to $T/arrived.txt.
paste_with_wait() {
  # Each run starts as the first: no settings kept from the one before (whose
  # last rate the connect dialog would otherwise preselect).
  rm -f "$HOME/.config/Vantrel64.cfg"
  printf 'paste.line-wait-ms = %s\n' "$1" >"$HOME/.config/Vantrel64.options"
  start_program
  connect_through_dialog
  : >"$T/took.bin"
  xclip -quiet -selection clipboard -t UTF8_STRING -i "$T/program.txt" >/dev/null 2>&1 &
  PIDS+=($!)
  sleep 0.5
  xdotool mousemove $((WX + 400)) $((WY + 200))
  xdotool windowfocus "$W"
  sleep 0.3
  local size=-1
  xdotool keydown alt key p keyup alt
  # Done when nothing more has arrived for two seconds.
  for _ in $(seq 1 120); do
    sleep 1
    local now
    now=$(stat -c %s "$T/took.bin")
    [[ $now -gt 0 && $now == "$size" ]] && break
    size=$now
  done
  shot "wait_$1"
  kill "$APP_PID" 2>/dev/null || true
  wait "$APP_PID" 2>/dev/null || true
  python3 - "$T/took.bin" "$T/program.txt" >"$T/arrived.txt" <<'PY'
import sys
took = open(sys.argv[1], "rb").read().split(b"\r")
want = open(sys.argv[2], "rb").read().split(b"\n")[:-1]
print(sum(1 for line in want if line in took))
PY
}

paste_with_wait 0
LOST_PLAIN=$((40 - $(cat "$T/arrived.txt")))
echo "plain pacing: $LOST_PLAIN of 40 lines lost"
((LOST_PLAIN > 0)) || fail "the busy stand-in lost nothing: it proves nothing"
paste_with_wait 20
ARRIVED=$(cat "$T/arrived.txt")
echo "with a 20 ms wait after each echo: $ARRIVED of 40 lines arrived"
[[ $ARRIVED == 40 ]] || fail "lines lost with the wait set to the busy time"
echo "PASS"
