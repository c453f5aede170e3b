#!/usr/bin/env bash
# The traffic monitor under a 2 Mbaud flood, through the real window under
# Xvfb: a device on a socat pair writes the count_lines stream paced at
# 200000 bytes/s (2 Mbaud, 10 bits a byte); the main window's picture is
# polled until it stops changing, with the monitor closed and then open
# (Shift+F12). With it open, the monitor window is watched as well: the time
# from the device's last byte to the monitor's last change is its catching up.
# Prints each run and the medians.
#
# Usage: bash bench/monitor_flood.sh <path-to-Vantrel64>
#   BENCH_RUNS=3         runs with the monitor closed and open
#   BENCH_BYTES=1000000  stream prefix sent each run (5 s at 2 Mbaud)
set -euo pipefail

HERE=$(dirname "$(readlink -f "$0")")
ROOT=$(dirname "$HERE")
APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=monitor_flood
PROBE=${BENCH_PROBE:-$(dirname "$APP")/bench/window_probe}
[[ -x "$PROBE" ]] || { echo "no window probe at $PROBE (build target window_probe)"; exit 2; }
RUNS=${BENCH_RUNS:-3}
BYTES=${BENCH_BYTES:-1000000}
RATE=200000
export PROBE RUNS BYTES
source "$ROOT/tests/xvfb/device_session.bash"
enter_device_session "$@"

median() { sort -n | awk '{a[NR] = $1} END {print (NR ? a[int((NR + 1) / 2)] : "n/a")}'; }
field() { sed -n "s|.*$1=\\([0-9.]*\\).*|\\1|p"; }

# The monitor at a known place beside the main window.
printf 'monitor.geometry = 900,40,360,400\n' >"$HOME/.config/Vantrel64.options"
start_device_pair
start_program
connect_through_dialog
xdotool mousemove $((WX + 400)) $((WY + 200))
TX=$((WX + 2)) TY=$((WY + 18))  # the screen area, inside the frame under the status line

flood() {
  xdotool windowfocus "$W"
  sleep 0.3
  "$PROBE" flood "$T/ttyV1" count_lines "$TX" "$TY" 800 456 "$BYTES" "$RATE"
}

: >"$T/closed.txt"
for ((i = 1; i <= RUNS; i++)); do
  line=$(flood)
  echo "monitor closed: $line"
  echo "$line" | field 'KB/s' >>"$T/closed.txt"
done

xdotool keydown shift keydown F12 keyup F12 keyup shift
wait_for "xdotool search --name 'traffic monitor' >/dev/null 2>&1" 50 || fail "no monitor window"
sleep 0.5
shot open
: >"$T/open.txt"
: >"$T/catch.txt"
for ((i = 1; i <= RUNS; i++)); do
  "$PROBE" watch 910 80 340 340 1.5 >"$T/watch.txt" &
  WATCH=$!
  line=$(flood)
  wait "$WATCH" || true
  last=$(field last_change <"$T/watch.txt")
  end=$(echo "$line" | field write_end)
  catch=$(awk -v a="$last" -v b="$end" 'BEGIN {printf "%.3f", a - b}')
  echo "monitor open:   $line monitor_catch_up_s=$catch"
  echo "$line" | field 'KB/s' >>"$T/open.txt"
  echo "$catch" >>"$T/catch.txt"
done
shot done
closed=$(median <"$T/closed.txt")
open=$(median <"$T/open.txt")
echo "count_lines at 2 Mbaud ($BYTES bytes, $RUNS runs): shown KB/s closed $closed, open $open" \
  "(open/closed $(awk -v a="$open" -v b="$closed" 'BEGIN {printf "%.3f", a / b}'));" \
  "monitor caught up $(median <"$T/catch.txt") s after the last byte (median)"
