#!/usr/bin/env bash
# Through the real window, side by side with CuteCom and with xterm running
# picocom: a device on a socat pair writes each 8 MiB benchmark stream as
# fast as the pseudo-terminal takes it, and the window's picture is polled
# until it stops changing (KB/s shown); then keys are injected (XTest), the
# device echoes them, and the time until the glyph's pixels change is taken
# (median, p95). Also the program's idle CPU. Prints every figure and a
# summary with the ratios to the faster peer.
#
# Usage: bash bench/real_window.sh [path-to-Vantrel64]
#   BENCH_RUNS=3         runs per stream and terminal (the median is reported)
#   BENCH_BYTES=0        stream prefix to send (0: all 8 MiB)
#   BENCH_SAMPLES=60     echo samples per terminal
#   BENCH_PEERS="cutecom xterm"   peers to measure (empty: none)
#   BENCH_STREAMS="count_lines text_fill sgr_dense cursor_motion"
#   BENCH_PACED_SECONDS=20   short lines paced at 115200 baud for this long
#                            (0: skip); the lag is how far the picture ends
#                            behind the device
# Without a path it installs what is missing (the peers, XTest, socat, Xvfb),
# builds the program and the probe in build/ and measures that build.
set -euo pipefail
[[ -n "${BENCH_TRACE:-}" ]] && set -x

HERE=$(dirname "$(readlink -f "$0")")
ROOT=$(dirname "$HERE")

if [[ "${2:-}" != "--namespaced" && "${2:-}" != "--display" ]]; then
  if [[ $# -lt 1 ]]; then
    bash "$ROOT/scripts/setup.sh" --tests
    pkgs=(cutecom picocom xterm libxtst-dev socat xvfb xauth xdotool x11-utils)
    missing=()
    for p in "${pkgs[@]}"; do
      dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if ((${#missing[@]})); then
      SUDO=()
      [[ $(id -u) -ne 0 ]] && SUDO=(sudo)
      "${SUDO[@]}" apt-get update -qq
      DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
    fi
    [[ -f "$ROOT/build/build.ninja" ]] ||
      cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVANTREL_WERROR=ON >/dev/null
    cmake --build "$ROOT/build" -j4 --target Vantrel64 window_probe >/dev/null
    set -- "$ROOT/build/Vantrel64"
  fi
fi

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=real_window
mkdir -p "$OUT"
PROBE=${BENCH_PROBE:-$ROOT/build/bench/window_probe}
[[ -x "$PROBE" ]] || { echo "no window probe at $PROBE (build target window_probe)"; exit 2; }
RUNS=${BENCH_RUNS:-3}
BYTES=${BENCH_BYTES:-0}
SAMPLES=${BENCH_SAMPLES:-60}
PEERS=${BENCH_PEERS-cutecom xterm}
STREAMS=${BENCH_STREAMS:-count_lines text_fill sgr_dense cursor_motion}
PACED_SECONDS=${BENCH_PACED_SECONDS:-20}
export APP OUT SHOT_PREFIX PROBE RUNS BYTES SAMPLES PEERS STREAMS PACED_SECONDS
source "$ROOT/tests/xvfb/device_session.bash"
enter_device_session "$APP" "${2:-}" "${3:-}"

RESULTS=$T/results.txt
: >"$RESULTS"

# The median of the numbers on stdin.
median() { sort -g | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]; else print 0}'; }

# flood_runs <terminal> <x> <y> <w> <h>: every stream RUNS times.
flood_runs() {
  local who=$1 s i line
  for s in $STREAMS; do
    for ((i = 1; i <= RUNS; i++)); do
      line=$("$PROBE" flood "$T/ttyV1" "$s" "$2" "$3" "$4" "$5" "$BYTES") || true
      echo "$who $line"
      echo "$who $line" >>"$RESULTS"
    done
    shot "${who}_$s"
  done
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# --- Vantrel64 ---------------------------------------------------------------
start_device_pair
start_program
connect_through_dialog
eval "$(xdotool getwindowgeometry --shell "$W")"
# The text layer: two pixels in from the frame, which ends the window.
TX=$((X + 2)) TY=$((Y + HEIGHT - 458))
xdotool mousemove $((TX + 400)) $((TY + 200))
sleep 0.5
ticks0=$(cpu_ticks "$APP_PID")
sleep 5
ticks1=$(cpu_ticks "$APP_PID")
idle=$(awk -v d=$((ticks1 - ticks0)) -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.2f", d / hz / 5 * 100}')
echo "vantrel idle_cpu_percent=$idle" | tee -a "$RESULTS"
flood_runs vantrel "$TX" "$TY" 800 456
if ((PACED_SECONDS > 0)); then
  # A board printing short lines at 115200 baud (8N1: 11520 bytes/s).
  line=$("$PROBE" flood "$T/ttyV1" count_lines "$TX" "$TY" 800 456 $((PACED_SECONDS * 11520)) 11520) || true
  echo "vantrel paced_115200 $line" | tee -a "$RESULTS"
fi
printf '\033[2J\033[H' >"$T/ttyV1"
sleep 0.5
line=$("$PROBE" echo "$T/ttyV1" "$TX" "$TY" 800 19 "$SAMPLES")
echo "vantrel $line" | tee -a "$RESULTS"
shot vantrel_echo
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null || true

# --- xterm + picocom -----------------------------------------------------------
if [[ " $PEERS " == *" xterm "* ]]; then
  xterm -geometry 80x24+0+0 -e picocom -q -b 115200 "$T/ttyV0" >"$T/xterm.log" 2>&1 &
  XPID=$!
  PIDS+=($XPID)
  wait_for "xdotool search --pid $XPID >/dev/null 2>&1" 100 || fail "no xterm window"
  sleep 1
  XW=$(xdotool search --pid $XPID | tail -1)
  eval "$(xdotool getwindowgeometry --shell "$XW")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  flood_runs xterm "$X" "$Y" "$WIDTH" "$HEIGHT"
  printf '\033[2J\033[H' >"$T/ttyV1"
  sleep 0.5
  line=$("$PROBE" echo "$T/ttyV1" "$X" "$Y" "$WIDTH" $((HEIGHT / 24)) "$SAMPLES")
  echo "xterm $line" | tee -a "$RESULTS"
  kill "$XPID" 2>/dev/null || true
  wait "$XPID" 2>/dev/null || true
fi

# --- CuteCom -------------------------------------------------------------------
if [[ " $PEERS " == *" cutecom "* ]]; then
  source "$HERE/cutecom_session.bash"
  if start_cutecom "$T/ttyV0"; then
    flood_runs cutecom "$CX" "$CY" "$CW" "$CH"
  else
    echo "cutecom: could not open the device (see $OUT/xvfb_${SHOT_PREFIX}_cutecom_open.png)"
  fi
  stop_cutecom
fi

# --- summary -------------------------------------------------------------------
echo
echo "summary: KB/s shown, median of $RUNS runs (stream bytes: ${BYTES/#0/8 MiB})"
printf '%-14s %10s %10s %10s %8s\n' stream vantrel cutecom xterm ratio
for s in $STREAMS; do
  rate() { awk -v w="$1" -v s="$s" '$1 == w && $2 == s && $6 ~ /^KB\/s=/ {sub("KB/s=", "", $6); print $6}' "$RESULTS" | median; }
  v=$(rate vantrel) c=$(rate cutecom) x=$(rate xterm)
  # Stalled runs (a terminal that stopped reading) give no rate and count as 0.
  ratio=$(awk -v v="$v" -v c="$c" -v x="$x" 'BEGIN {p = c > x ? c : x; if (p > 0) printf "%.2f", v / p; else print "-"}')
  printf '%-14s %10s %10s %10s %8s\n' "$s" "$v" "$c" "$x" "$ratio"
done
grep -h 'stalled' "$RESULTS" || true
grep -h ' echo ' "$RESULTS" || true
grep -h 'idle_cpu\|paced_115200' "$RESULTS" || true
