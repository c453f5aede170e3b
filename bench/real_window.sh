#!/usr/bin/env bash
# Through the real window, side by side in one run with xterm running
# picocom, xterm running tio and CuteCom, a device on a socat pair:
# - floods: the device writes each 8 MiB benchmark stream as fast as the
#   pseudo-terminal takes it and the window's picture is polled until it
#   stops changing (KB/s shown); the null reader (a plain reader of the
#   terminal's side of the same pair) gives the pair's own limit;
# - echo: keys are injected (XTest), the device echoes them, and the time
#   until the glyph's pixels change is taken (median, p95);
# - idle: CPU of the terminal and of the X server over IDLE seconds, offline
#   (Vantrel64 only) and connected to a silent device, and of a plain Qt
#   window that shows only the same changes (the toolkit's floor), and of an
#   xterm showing them (a blinking cursor, a clock of tenths);
# - 115200 baud: CPU of the terminal and the X server while the device
#   prints short lines (count_lines) and full lines (text_fill) at 11520
#   bytes/s, for PACED seconds each;
# - graphics fills (Vantrel64 only): the longest wait of the interface
#   thread (_NET_WM_PING round trips) while the device floods whole-layer
#   fills.
# Prints every figure as it comes and a summary with the ratios.
#
# Usage: bash bench/real_window.sh [path-to-Vantrel64]
#   BENCH_RUNS=3          runs per stream and terminal (the median is reported)
#   BENCH_BYTES=0         stream prefix to send (0: all 8 MiB)
#   BENCH_SAMPLES=60      echo samples per terminal
#   BENCH_PEERS="picocom tio cutecom"   peers to measure (empty: none)
#   BENCH_STREAMS="count_lines text_fill sgr_dense cursor_motion"
#   BENCH_IDLE_SECONDS=30     each idle window (0: skip); connected, one in the first
#                             minute after a byte and one after it, and the toolkit's
#                             floor (bench/widget_floor) at the same rates of change
#   BENCH_PACED_SECONDS=60    each 115200-baud stream (0: skip)
#   BENCH_FILL_SECONDS=10     the graphics fill flood (0: skip)
#   BENCH_CONSOLE=1           Vantrel64 in console mode (--console); the stream
#                             utf8_text (UTF-8 text lines) may be added to BENCH_STREAMS
# Pin the whole run to cores of its own for steady figures, for example
#   taskset -c 12-14 bash bench/real_window.sh build/Vantrel64
# Without a path it installs what is missing (the peers, XTest, socat, Xvfb),
# builds the program and the probe in build/ and measures that build.
set -euo pipefail
[[ -n "${BENCH_TRACE:-}" ]] && set -x

HERE=$(dirname "$(readlink -f "$0")")
ROOT=$(dirname "$HERE")

if [[ "${2:-}" != "--namespaced" && "${2:-}" != "--display" ]]; then
  if [[ $# -lt 1 ]]; then
    bash "$ROOT/scripts/setup.sh" --tests
    pkgs=(cutecom picocom tio xterm libxtst-dev socat xvfb xauth xdotool x11-utils)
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
    cmake --build "$ROOT/build" -j4 --target Vantrel64 window_probe widget_floor >/dev/null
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
PEERS=${BENCH_PEERS-picocom tio cutecom}
STREAMS=${BENCH_STREAMS:-count_lines text_fill sgr_dense cursor_motion}
IDLE_SECONDS=${BENCH_IDLE_SECONDS:-30}
PACED_SECONDS=${BENCH_PACED_SECONDS:-60}
FILL_SECONDS=${BENCH_FILL_SECONDS:-10}
CONSOLE=${BENCH_CONSOLE:-}
export CONSOLE APP OUT SHOT_PREFIX PROBE RUNS BYTES SAMPLES PEERS STREAMS IDLE_SECONDS PACED_SECONDS \
  FILL_SECONDS
source "$ROOT/tests/xvfb/device_session.bash"
enter_device_session "$APP" "${2:-}" "${3:-}"

# One figure a line: <terminal> <kind> <name> <value>.
RESULTS=$T/results.txt
: >"$RESULTS"
record() { echo "$*" >>"$RESULTS"; }

XPID=$(pgrep -f "^Xvfb :${DISPLAY#:}( |$)" | head -1 || true)

# The median of the numbers on stdin.
median() { sort -g | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]; else print "-"}'; }

# CPU time in microseconds of the given processes, every thread.
cpu_us() {
  local total=0 p f ns
  for p in "$@"; do
    for f in /proc/"$p"/task/*/schedstat; do
      read -r ns _ <"$f" 2>/dev/null || continue
      total=$((total + ns / 1000))
    done
  done
  echo "$total"
}

# cpu_window <seconds> <who> <name> <pids...>: the terminal's and the X
# server's CPU over the next <seconds>, in % of one core.
cpu_window() {
  local seconds=$1 who=$2 name=$3
  shift 3
  local a0 x0 t0 a1 x1 t1
  a0=$(cpu_us "$@") x0=$(cpu_us $XPID) t0=$(date +%s%N)
  sleep "$seconds"
  a1=$(cpu_us "$@") x1=$(cpu_us $XPID) t1=$(date +%s%N)
  local prog x
  prog=$(awk -v d=$((a1 - a0)) -v w=$((t1 - t0)) 'BEGIN {printf "%.3f", d * 1000 / w * 100}')
  x=$(awk -v d=$((x1 - x0)) -v w=$((t1 - t0)) 'BEGIN {printf "%.3f", d * 1000 / w * 100}')
  echo "$who $name cpu program=$prog% x_server=$x% over ${seconds}s"
  record "$who cpu ${name}_prog $prog"
  record "$who cpu ${name}_x $x"
}

# flood_runs <terminal> <x> <y> <w> <h>: every stream RUNS times. A run the
# terminal stalled counts as 0.
flood_runs() {
  local who=$1 s i line rate
  for s in $STREAMS; do
    for ((i = 1; i <= RUNS; i++)); do
      line=$("$PROBE" flood "$T/ttyV1" "$s" "$2" "$3" "$4" "$5" "$BYTES") || true
      echo "$who $line"
      rate=$(sed -n 's/.*KB\/s=\([0-9.]*\).*/\1/p' <<<"$line")
      record "$who flood $s ${rate:-0}"
    done
    shot "${who}_$s"
  done
}

# paced_runs <terminal> <pids...>: short and full lines at 115200 baud; the
# CPU is taken inside the paced stretch, a second in from either end.
paced_runs() {
  ((PACED_SECONDS > 2)) || return 0
  local who=$1 s pacer
  shift
  for s in count_lines text_fill; do
    "$PROBE" pace "$T/ttyV1" "$s" 11520 "$PACED_SECONDS" >"$T/pace.txt" &
    pacer=$!
    sleep 1
    cpu_window $((PACED_SECONDS - 2)) "$who" "paced_$s" "$@"
    wait "$pacer" || true
    echo "$who $(cat "$T/pace.txt")"
  done
}

# The terminal's text area from the blue-clear probe: CX CY CW CH and the
# cell size CELLW CELLH.
find_cells() {
  local r
  r=$("$PROBE" cells "$T/ttyV1" "$1" "$2" "$3" "$4") || fail "no text area found: $r"
  read -r CX CY CW CH CELLW CELLH <<<"$r"
  echo "$5 text area ${CW}x${CH} at $CX,$CY, cell ${CELLW}x${CELLH}"
}

# echo_run <terminal>: echo samples on the text area's first row.
echo_run() {
  printf '\033[2J\033[H' >"$T/ttyV1"
  sleep 0.5
  local line
  line=$("$PROBE" echo "$T/ttyV1" "$CX" "$CY" "$CW" "$CELLH" "$SAMPLES") || true
  echo "$1 $line"
  record "$1 echo median $(sed -n 's/.*median_ms=\([0-9.]*\).*/\1/p' <<<"$line")"
  record "$1 echo p95 $(sed -n 's/.*p95_ms=\([0-9.]*\).*/\1/p' <<<"$line")"
  record "$1 echo timeouts $(sed -n 's/.*timeouts=\([0-9]*\).*/\1/p' <<<"$line")"
}

away() { xdotool mousemove 1270 1010; }

# --- Vantrel64 ---------------------------------------------------------------
start_device_pair
if [[ -n $CONSOLE ]]; then start_program --console; else start_program; fi
away
if ((IDLE_SECONDS > 0)); then
  sleep 2
  cpu_window "$IDLE_SECONDS" vantrel idle_offline "$APP_PID"
fi
connect_through_dialog
eval "$(xdotool getwindowgeometry --shell "$W")"
find_cells "$X" "$Y" "$WIDTH" "$HEIGHT" vantrel
LAST_BYTE=$SECONDS
away
if ((IDLE_SECONDS > 0)); then
  sleep 2
  # The first minute after a byte: the two "time since" fields count tenths.
  cpu_window "$IDLE_SECONDS" vantrel idle_online "$APP_PID"
  # After it they count seconds.
  left=$((LAST_BYTE + 62 - SECONDS))
  ((left > 0)) && sleep "$left"
  cpu_window "$IDLE_SECONDS" vantrel idle_online_later "$APP_PID"
fi
xdotool mousemove $((CX + CW / 2)) $((CY + CH / 2))
flood_runs vantrel "$CX" "$CY" "$CW" "$CH"
paced_runs vantrel "$APP_PID"
echo_run vantrel
shot vantrel_echo
if ((FILL_SECONDS > 0)); then
  line=$("$PROBE" fills "$T/ttyV1" "$W" "$CX" "$CY" "$CW" "$CH" "$FILL_SECONDS") || true
  echo "vantrel $line"
  shot vantrel_fills
  record "vantrel fills longest $(sed -n 's/.*longest_stall_ms=\([0-9.]*\).*/\1/p' <<<"$line")"
  record "vantrel fills p95 $(sed -n 's/.*p95_ms=\([0-9.]*\).*/\1/p' <<<"$line")"
  record "vantrel fills written $(sed -n 's/.*written=\([0-9]*\).*/\1/p' <<<"$line")"
fi
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null || true

# --- the toolkit's floor: a plain window showing only the idle changes ---------
FLOOR=$(dirname "$PROBE")/widget_floor
if ((IDLE_SECONDS > 0)) && [[ -x "$FLOOR" ]]; then
  for interval in 100 1000 500; do
    "$FLOOR" "$interval" >/dev/null 2>&1 &
    pid=$!
    sleep 2
    cpu_window "$IDLE_SECONDS" floor "idle_every_${interval}ms" "$pid"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  done
fi

# --- the same changes in xterm: a lean X11 terminal's cost for them -----------
# xterm's cursor blinks only while it has the keyboard focus, so the window is
# given it; the clock script's own shell is not counted (it stands in for the
# device).
same_changes() {
  local name=$1
  shift
  xterm -geometry 80x24+0+0 -bc -xrm 'XTerm*cursorOnTime: 500' -xrm 'XTerm*cursorOffTime: 500' \
    -e "$@" >/dev/null 2>&1 &
  local xpid=$!
  PIDS+=($xpid)
  wait_for "xdotool search --pid $xpid >/dev/null 2>&1" 100 || fail "no xterm window for $name"
  xdotool windowfocus "$(xdotool search --pid $xpid | tail -1)"
  away
  sleep 2
  cpu_window "$IDLE_SECONDS" xterm "$name" "$xpid"
  kill "$xpid" 2>/dev/null || true
  wait "$xpid" 2>/dev/null || true
}
if ((IDLE_SECONDS > 0)) && command -v xterm >/dev/null; then
  same_changes idle_blink sleep 100000
  same_changes idle_blink_tenths bash "$HERE/tenths_clock.sh"
fi

# --- the null reader: the pair's own limit -------------------------------------
for s in $STREAMS; do
  for ((i = 1; i <= RUNS; i++)); do
    line=$("$PROBE" null "$T/ttyV1" "$T/ttyV0" "$s" "$BYTES") || true
    echo "null $line"
    rate=$(sed -n 's/.*KB\/s=\([0-9.]*\).*/\1/p' <<<"$line")
    record "null flood $s ${rate:-0}"
  done
done

# --- xterm + picocom, xterm + tio ------------------------------------------------
xterm_peer() {
  local who=$1
  shift
  xterm -geometry 80x24+0+0 -e "$@" >"$T/$who.log" 2>&1 &
  local xpid=$!
  PIDS+=($xpid)
  wait_for "xdotool search --pid $xpid >/dev/null 2>&1" 100 || fail "no xterm window for $who"
  sleep 1.5
  local xw child
  xw=$(xdotool search --pid $xpid | tail -1)
  child=$(pgrep -P $xpid | head -1)
  eval "$(xdotool getwindowgeometry --shell "$xw")"
  find_cells "$X" "$Y" "$WIDTH" "$HEIGHT" "$who"
  away
  if ((IDLE_SECONDS > 0)); then
    sleep 2
    cpu_window "$IDLE_SECONDS" "$who" idle_online $xpid $child
  fi
  xdotool mousemove $((CX + CW / 2)) $((CY + CH / 2))
  flood_runs "$who" "$CX" "$CY" "$CW" "$CH"
  paced_runs "$who" $xpid $child
  echo_run "$who"
  shot "${who}_echo"
  kill "$xpid" 2>/dev/null || true
  wait "$xpid" 2>/dev/null || true
  # The device stays locked until the serial program has gone too.
  wait_for "! kill -0 $child 2>/dev/null" 50 || kill -9 "$child" 2>/dev/null || true
}
[[ " $PEERS " == *" picocom "* ]] && xterm_peer picocom picocom -q -b 115200 "$T/ttyV0"
[[ " $PEERS " == *" tio "* ]] && xterm_peer tio tio -b 115200 "$T/ttyV0"

# --- CuteCom -------------------------------------------------------------------
if [[ " $PEERS " == *" cutecom "* ]]; then
  source "$HERE/cutecom_session.bash"
  if start_cutecom "$T/ttyV0"; then
    away
    if ((IDLE_SECONDS > 0)); then
      sleep 2
      cpu_window "$IDLE_SECONDS" cutecom idle_online "$CUTECOM_PID"
    fi
    xdotool mousemove $((CX + CW / 2)) $((CY + CH / 2))
    flood_runs cutecom "$CX" "$CY" "$CW" "$CH"
    paced_runs cutecom "$CUTECOM_PID"
  else
    echo "cutecom: could not open the device (see $OUT/xvfb_${SHOT_PREFIX}_cutecom_open.png)"
  fi
  stop_cutecom
fi

# --- summary -------------------------------------------------------------------
fig() { awk -v w="$1" -v k="$2" -v n="$3" '$1 == w && $2 == k && $3 == n {print $4}' "$RESULTS"; }
med() { fig "$@" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a != "-" && b != "-" && b > 0) printf "%.2f", a / b; else print "-"}'; }
TERMS="vantrel $PEERS"
echo
echo "summary of one run ($(nproc) cores seen, load $(cut -d' ' -f1 /proc/loadavg)); picocom and tio ran in xterm"
echo "floods: KB/s shown, median of $RUNS runs (stream bytes: ${BYTES/#0/8 MiB}; a stalled run counts as 0)"
printf '%-14s' stream
for t in $TERMS null; do printf ' %9s' "$t"; done
printf ' %9s %9s\n' "/peer" "/null"
for s in $STREAMS; do
  printf '%-14s' "$s"
  best=0
  for t in $TERMS null; do
    v=$(med "$t" flood "$s")
    printf ' %9s' "$v"
    if [[ "$t" != vantrel && "$t" != null && "$v" != "-" ]]; then
      best=$(awk -v a="$v" -v b="$best" 'BEGIN {print (a + 0 > b + 0) ? a : b}')
    fi
  done
  v=$(med vantrel flood "$s")
  printf ' %9s %9s\n' "$(ratio "$v" "$best")" "$(ratio "$v" "$(med null flood "$s")")"
done
echo "echo, ms (median / p95 / timeouts of $SAMPLES):"
for t in $TERMS; do
  [[ -n "$(fig "$t" echo median)" ]] || continue
  printf '  %-10s %7s / %7s / %s\n' "$t" "$(fig "$t" echo median)" "$(fig "$t" echo p95)" \
    "$(fig "$t" echo timeouts)"
done
cpu_row() {
  local name=$1 t p x
  for t in $TERMS; do
    p=$(fig "$t" cpu "${name}_prog") x=$(fig "$t" cpu "${name}_x")
    [[ -n "$p" ]] || continue
    printf '  %-10s %-20s program %7s %%  X server %7s %%  sum %7s %%\n' "$t" "$name" "$p" "$x" \
      "$(awk -v a="$p" -v b="$x" 'BEGIN {printf "%.3f", a + b}')"
  done
}
echo "CPU, % of one core:"
cpu_row idle_offline
cpu_row idle_online
cpu_row idle_online_later
cpu_row paced_count_lines
cpu_row paced_text_fill
if [[ -n "$(fig floor cpu idle_every_100ms_prog)" ]]; then
  echo "  the toolkit's floor: a plain window whose two labels change every N ms"
  TERMS=floor cpu_row idle_every_100ms
  TERMS=floor cpu_row idle_every_1000ms
  TERMS=floor cpu_row idle_every_500ms
  echo "  (idle online changes the fields every 100 ms in the first minute after a byte, then every"
  echo "   1000 ms; the cursor blinks every 500 ms, online and offline)"
fi
if [[ -n "$(fig xterm cpu idle_blink_prog)" ]]; then
  echo "  the same changes in xterm: its cursor blinking every 500 ms; and with it a clock of tenths"
  TERMS=xterm cpu_row idle_blink
  TERMS=xterm cpu_row idle_blink_tenths
fi
for s in count_lines text_fill; do
  v=$(fig vantrel cpu "paced_${s}_prog") vx=$(fig vantrel cpu "paced_${s}_x")
  p=$(fig picocom cpu "paced_${s}_prog") px=$(fig picocom cpu "paced_${s}_x")
  [[ -n "$v" && -n "$p" ]] || continue
  echo "  115200 baud $s: vantrel / xterm+picocom (program + X server) = $(ratio \
    "$(awk -v a="$v" -v b="$vx" 'BEGIN {print a + b}')" "$(awk -v a="$p" -v b="$px" 'BEGIN {print a + b}')")"
done
if [[ -n "$(fig vantrel fills longest)" ]]; then
  echo "graphics fill flood: $(fig vantrel fills written) fills written, longest stall" \
    "$(fig vantrel fills longest) ms, ping p95 $(fig vantrel fills p95) ms"
fi
