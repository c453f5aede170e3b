#!/usr/bin/env bash
# The paste's extra wait after each echoed line, in the real window, against
# a stand-in for a board that echoes each line at once and is then busy for
# 15 ms, dropping what arrives meanwhile. With the wait at 0 (the plain
# pacing) lines are lost, which shows the stand-in does what it should; with
# the wait a little longer than the busy time ("paste.line-wait-ms = 20",
# room for the pair's relay) every line of a 40-line program arrives. Then the wait itself, against a board that echoes
# at once and notes the time from each echoed line end to the next line's
# first byte: for 1, 20, 30 and 100 ms it must be the setting, within 5 ms.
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
# nothing for 15 ms. What it took goes to $T/took.bin.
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
                busy_until = time.monotonic() + 0.015
            else:
                os.write(fd, bytes([b]))
PY
BUSY_BOARD=$!
PIDS+=($BUSY_BOARD)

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
[[ $ARRIVED == 40 ]] || fail "lines lost with the wait longer than the busy time"
kill "$BUSY_BOARD" 2>/dev/null || true
wait "$BUSY_BOARD" 2>/dev/null || true

# The timing board: echoes every byte at once (CR as CR LF) and writes, for
# each echoed line end, the milliseconds until the next line's first byte
# came, one line each, to $T/waits.txt.
start_timing_board() {
  : >"$T/waits.txt"
  rm -f "$T/waits.ready"
  python3 - "$T/ttyV1" "$T/waits.txt" "$T/waits.ready" <<'PY' &
import os, sys, time, tty
fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)
tty.setraw(fd)
open(sys.argv[3], "w").close()
echoed = None
with open(sys.argv[2], "a", buffering=1) as waits:
    while True:
        data = os.read(fd, 4096)
        came = time.monotonic()
        if not data:
            break
        if echoed is not None:
            waits.write("%.2f\n" % ((came - echoed) * 1000))
            echoed = None
        os.write(fd, data.replace(b"\r", b"\r\n"))
        if data.endswith(b"\r"):
            echoed = time.monotonic()
PY
  TIMING_BOARD=$!
  PIDS+=($TIMING_BOARD)
  wait_for "[[ -e '$T/waits.ready' ]]" 50 || fail "the timing board did not start"
}

# Pastes the program with the given wait; the waits' median, 90th percentile,
# lowest and highest go to $T/stats.txt, leaving out the first lines (the paste's
# first second goes byte by byte, each line end waiting for 300 ms of quiet).
measure_wait() {
  rm -f "$HOME/.config/Vantrel64.cfg"
  printf 'paste.line-wait-ms = %s\n' "$1" >"$HOME/.config/Vantrel64.options"
  start_timing_board
  start_program_on_device
  xclip -quiet -selection clipboard -t UTF8_STRING -i "$T/program.txt" >/dev/null 2>&1 &
  PIDS+=($!)
  sleep 0.5
  xdotool mousemove $((WX + 400)) $((WY + 200))
  xdotool windowfocus "$W"
  sleep 0.3
  xdotool keydown alt key p keyup alt
  wait_for "(( \$(wc -l <'$T/waits.txt') >= 39 ))" 300 || fail "the paste did not end: $(wc -l <"$T/waits.txt") waits"
  shot "timing_$1"
  kill "$APP_PID" "$TIMING_BOARD" 2>/dev/null || true
  wait "$APP_PID" "$TIMING_BOARD" 2>/dev/null || true
  python3 - "$T/waits.txt" >"$T/stats.txt" <<'PY'
import sys
w = sorted(float(x) for x in open(sys.argv[1]).read().split()[6:])
print("%.1f %.1f %.1f %.1f" % (w[len(w) // 2], w[len(w) * 9 // 10], w[0], w[-1]))
PY
}

for setting in 1 20 30 100; do
  measure_wait "$setting"
  read -r MEDIAN P90 LOW HIGH <"$T/stats.txt"
  echo "paste.line-wait-ms = $setting: median $MEDIAN ms, 90% within $P90 ms, lowest $LOW, highest $HIGH"
  python3 -c "import sys; sys.exit(not (abs($MEDIAN - $setting) <= 5 and $LOW >= $setting - 1))" ||
    fail "the wait after an echoed line is not $setting ms within 5 ms"
done
echo "PASS"
