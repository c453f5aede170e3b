#!/usr/bin/env bash
# The program's memory under a paced stream: under Xvfb, connected to a
# device on a socat pair that prints a benchmark stream at 115200 baud (11520
# bytes/s) for MINUTES, the resident size is sampled every 10 s; prints the
# samples, the start, end and largest figure, and where the resident memory
# lies at the end (by mapping: heap, other anonymous memory, Qt, fonts, other
# libraries, the program).
# Usage: bash bench/memory_paced.sh [path-to-Vantrel64]   (default build/Vantrel64)
#   MINUTES=30   STREAM=text_fill (or count_lines, sgr_dense, cursor_motion)
# Pin it to cores of its own for steady figures: taskset -c 12-14 bash ...
set -euo pipefail
HERE=$(dirname "$(readlink -f "$0")")
ROOT=$(dirname "$HERE")
APP=$(readlink -f "${1:-$ROOT/build/Vantrel64}")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=memory_paced
PROBE=${BENCH_PROBE:-$ROOT/build/bench/window_probe}
[[ -x "$PROBE" ]] || { echo "no window probe at $PROBE (build target window_probe)"; exit 2; }
MINUTES=${MINUTES:-30}
STREAM=${STREAM:-text_fill}
export APP OUT SHOT_PREFIX PROBE MINUTES STREAM
source "$ROOT/tests/xvfb/device_session.bash"
enter_device_session "$APP" "${2:-}" "${3:-}"

start_device_pair
start_program
connect_through_dialog
xdotool mousemove 1270 1010

rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$APP_PID/status"; }
seconds=$((MINUTES * 60))
"$PROBE" pace "$T/ttyV1" "$STREAM" 11520 "$seconds" >"$T/pace.txt" &
pacer=$!
PIDS+=($pacer)
echo "resident size of the program (KiB) while $STREAM is paced at 11520 bytes/s for $MINUTES min"
start="" max=0 last=0
for ((t = 10; t <= seconds; t += 10)); do
  sleep 10
  kill -0 "$APP_PID" 2>/dev/null || { echo "the program ended"; exit 1; }
  last=$(rss_kib)
  [[ -n "$start" ]] || start=$last
  ((last > max)) && max=$last
  echo "t=${t}s rss_kib=$last"
done
wait "$pacer" || true
cat "$T/pace.txt"
echo "start (10 s in) $start KiB, end $last KiB, largest $max KiB, growth $((last - start)) KiB"
echo "where the resident memory lies at the end (KiB):"
awk '
  /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6 ? $6 : "[anonymous]"); next }
  /^Rss:/ {
    kind = name
    if (name == "[heap]") kind = "heap"
    else if (name == "[anonymous]") kind = "other anonymous memory (thread stacks, images, Qt caches)"
    else if (name ~ /libQt6/) kind = "Qt libraries"
    else if (name ~ /\.(ttf|otf|pcf|pfb)/ || name ~ /fontconfig/) kind = "fonts and font caches"
    else if (name ~ /\.so/) kind = "other libraries"
    else if (name ~ /Vantrel64$/) kind = "the program"
    else if (name ~ /^\[/) kind = name
    rss[kind] += $2
    total += $2
  }
  END {
    for (k in rss) printf "  %8d  %s\n", rss[k], k | "sort -rn"
    close("sort -rn")
    printf "  %8d  in all\n", total
  }' "/proc/$APP_PID/smaps"
