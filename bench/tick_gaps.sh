#!/usr/bin/env bash
# The longest processing tick and the longest gap between two housekeeping
# ticks while a device on a socat pair floods the real window with each
# benchmark stream, taken with perf's user-space probes on the program's
# Timer2Timer (every call: the processing timer's and the read-when-readable
# path's) and TForm1::Timer1Timer. Prints them per stream.
# Usage: bash bench/tick_gaps.sh <path-to-Vantrel64>  (needs root for perf
# probes; the program built with symbols, e.g. RelWithDebInfo)
set -euo pipefail

HERE=$(dirname "$(readlink -f "$0")")
ROOT=$(dirname "$HERE")
APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=tick_gaps
PROBE=${BENCH_PROBE:-$ROOT/build/bench/window_probe}
STREAMS=${BENCH_STREAMS:-count_lines text_fill sgr_dense cursor_motion}
export APP OUT SHOT_PREFIX PROBE STREAMS
source "$ROOT/tests/xvfb/device_session.bash"
enter_device_session "$APP" "${2:-}" "${3:-}"

command -v perf >/dev/null || { echo "SKIP: no perf"; exit 0; }
GROUP=vantrel_ticks
T1_ADDR=0x$(nm "$APP" | awk '$3 == "_ZN6TForm111Timer1TimerEv" {print $1}')
{ perf probe -q -x "$APP" -a "$GROUP:t2=Timer2Timer" &&
  perf probe -q -x "$APP" -a "$GROUP:t2r=Timer2Timer%return" &&
  perf probe -q -x "$APP" -a "$GROUP:t1=$T1_ADDR"; } >/dev/null 2>&1 ||
  { perf probe -q -d "$GROUP:*" >/dev/null 2>&1; echo "SKIP: perf probes unavailable"; exit 0; }
remove_probes() { perf probe -q -d "$GROUP:*" >/dev/null 2>&1 || true; stop_session_processes; }
trap remove_probes EXIT

start_device_pair
start_program
connect_through_dialog
eval "$(xdotool getwindowgeometry --shell "$W")"
read -r TX TY TW TH _ < <("$PROBE" cells "$T/ttyV1" "$X" "$Y" "$WIDTH" "$HEIGHT")
for s in $STREAMS; do
  perf record -q -e "$GROUP:*" -p "$APP_PID" -o "$T/$s.data" 2>/dev/null &
  rec=$!
  sleep 0.5
  flood=$("$PROBE" flood "$T/ttyV1" "$s" "$TX" "$TY" "$TW" "$TH")
  kill -INT $rec
  wait $rec 2>/dev/null || true
  perf script -i "$T/$s.data" -F time,event 2>/dev/null | awk -v s="$s" -v f="${flood#* }" '
    { t = $1 + 0; gsub(":", " ", $2); split($2, e, " "); $2 = e[2] }
    $2 ~ /^t2r/ { if (start > 0 && t - start > maxT2) maxT2 = t - start; start = 0; next }
    $2 == "t2" { start = t; ++calls; next }
    $2 == "t1" { if (last > 0 && t - last > maxGap) maxGap = t - last; last = t; ++ticks }
    END { printf "%s processing calls=%d longest_ms=%.2f housekeeping ticks=%d longest_gap_ms=%.2f (%s)\n",
                 s, calls, maxT2 * 1000, ticks, maxGap * 1000, f }'
done
