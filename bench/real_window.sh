#!/usr/bin/env bash
# Through real windows, side by side in one run with xterm running picocom
# (and, where BENCH_PEERS names them and they are installed, xterm running tio
# and CuteCom). Every measured program has an X server of its own (Xvfb) and
# a device of its own on a socat pair, and every CPU figure is the program's
# CPU (all its threads; for xterm + picocom both processes) plus its own X
# server's, in % of one core. What each figure measures:
# - idle: every idle program runs at once, on its own display, and all are
#   measured over the same IDLE seconds, started more than a minute after the
#   last of them came up (no start-up in the window) with nothing polling
#   their windows:
#     Vantrel64 offline (its cursor blinking);
#     Vantrel64 connected to a silent device, in the first minute after a
#       byte from the device and a typed key (both "time since" fields count
#       tenths), and another after that minute (both count seconds);
#     xterm blinking its cursor (500 ms on, 500 ms off), alone, with a clock
#       of tenths (bench/tenths_clock.sh 0.1) and with a clock of seconds
#       (bench/tenths_clock.sh 1); the clock's shell stands in for the device
#       and is not counted;
#     the toolkit's floor: bench/widget_floor, a plain Qt window whose two
#       labels change every 100, 1000 or 500 ms;
#     the peers connected to their silent devices.
# - 115200 baud: the device writes count_lines (short lines) and text_fill
#   (full lines) at 11520 bytes/s in pieces: every N ms (BENCH_PIECES) the
#   bytes that fell due, as a USB bridge hands them over; all terminals at
#   once, each paced by its own device, measured over the same PACED - 2
#   seconds (a second in from either end).
# - floods: the device writes each 8 MiB benchmark stream as fast as the
#   pseudo-terminal takes it and the window's picture is polled until it
#   stops changing (KB/s shown), one terminal at a time; the null reader (a
#   plain reader of the terminal's side of a pair of its own) gives the
#   pair's own limit.
# - echo: keys are injected (XTest) into the terminal's window, the device
#   echoes them, and the time from the injection until the pixels of the
#   cell the echo lands in change is taken; ECHO_ROUNDS rounds of SAMPLES
#   samples, the terminals interleaved round by round (Vantrel64, xterm +
#   picocom, Vantrel64, ...); median and p95 over all samples of a terminal.
# - graphics fills (Vantrel64 only): the longest wait of the interface
#   thread (_NET_WM_PING round trips, one ping at a time) while the device
#   floods whole-layer fills, FILL_RUNS runs.
# Prints every figure as it comes and a summary with the ratios.
#
# Usage: bash bench/real_window.sh [path-to-Vantrel64]
#   BENCH_RUNS=3          runs per stream and terminal (the median is reported)
#   BENCH_BYTES=0         stream prefix to send (0: all 8 MiB)
#   BENCH_SAMPLES=200     echo samples per round and terminal
#   BENCH_ECHO_ROUNDS=3   echo rounds (0: skip)
#   BENCH_PEERS="picocom tio cutecom"   peers to measure (empty: none; one not
#                         installed is left out with a message)
#   BENCH_STREAMS="count_lines text_fill sgr_dense cursor_motion"   floods (empty: none)
#   BENCH_IDLE_SECONDS=30     the idle window (0: skip; at most 55, so that the
#                             first-minute window ends inside that minute)
#   BENCH_PACED_SECONDS=60    each 115200-baud stream and piece size (0: skip)
#   BENCH_PIECES="1 10 16"    the device's piece periods at 115200 baud, ms
#   BENCH_FILL_SECONDS=10     each graphics fill flood (0: skip)
#   BENCH_FILL_RUNS=5         graphics fill floods, one after another
#   BENCH_CONSOLE=1           Vantrel64 in console mode (--console); the stream
#                             utf8_text (UTF-8 text lines) may be added to BENCH_STREAMS
#   BENCH_SCRIPT=FILE         the program runs the Lua script FILE once connected
#                             (--script), e.g. one waiting in expect for text that
#                             never comes: the receive path's cost of a script
# Pin the whole run to cores of its own for steady figures, for example
#   taskset -c 9-11 bash bench/real_window.sh build/Vantrel64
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
SAMPLES=${BENCH_SAMPLES:-200}
ECHO_ROUNDS=${BENCH_ECHO_ROUNDS:-3}
PEERS=${BENCH_PEERS-picocom tio cutecom}
STREAMS=${BENCH_STREAMS-count_lines text_fill sgr_dense cursor_motion}
IDLE_SECONDS=${BENCH_IDLE_SECONDS:-30}
((IDLE_SECONDS <= 55)) || IDLE_SECONDS=55
PACED_SECONDS=${BENCH_PACED_SECONDS:-60}
PIECES=${BENCH_PIECES:-1 10 16}
FILL_SECONDS=${BENCH_FILL_SECONDS:-10}
FILL_RUNS=${BENCH_FILL_RUNS:-5}
CONSOLE=${BENCH_CONSOLE:-}
export CONSOLE APP OUT SHOT_PREFIX PROBE RUNS BYTES SAMPLES ECHO_ROUNDS PEERS STREAMS IDLE_SECONDS \
  PACED_SECONDS PIECES FILL_SECONDS FILL_RUNS
source "$ROOT/tests/xvfb/device_session.bash"
enter_device_session "$APP" "${2:-}" "${3:-}"

# One figure a line: <terminal> <kind> <name> <value>.
RESULTS=$T/results.txt
: >"$RESULTS"
record() { echo "$*" >>"$RESULTS"; }

# The median of the numbers on stdin.
median() { sort -g | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]; else print "-"}'; }
# The p95 of the numbers on stdin (the sample below which 95 % lie).
p95() { sort -g | awk '{a[NR]=$1} END {if (NR) {i = int(NR * 0.95) + 1; if (i > NR) i = NR; print a[i]} else print "-"}'; }

# --- the measured programs: each with a display and a device of its own -------
# Per terminal: DISP (its display), XPID (its X server), PROG (the pids whose
# CPU counts), WIN (its window), DEV (its folder: ttyV0 the terminal's side,
# ttyV1 the device's), and from find_cells its text area in AREA.
declare -A DISP XPID PROG WIN DEV AREA
HOLD_FDS=()

# start_display <who>: an X server of its own, like the session's.
start_display() {
  local who=$1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp 3>"$T/$who.display" \
    >"$T/$who.xvfb.log" 2>&1 &
  XPID[$who]=$!
  PIDS+=($!)
  wait_for "[[ -s '$T/$who.display' ]]" 100 || fail "no X server for $who"
  DISP[$who]=:$(head -1 "$T/$who.display")
}

# start_pair <who>: a socat pair in $T/<who>, its device side held open (and
# silent) so the device is present while nobody plays it.
start_pair() {
  local who=$1 dir=$T/$1 fd
  mkdir -p "$dir"
  socat -d -d "pty,raw,echo=0,link=$dir/ttyV0" "pty,raw,echo=0,link=$dir/ttyV1" 2>"$dir/socat.log" &
  PIDS+=($!)
  wait_for "[[ -e $dir/ttyV0 && -e $dir/ttyV1 ]]" 50 || fail "socat links did not appear for $who"
  exec {fd}<>"$dir/ttyV1"
  HOLD_FDS+=("$fd")
  DEV[$who]=$dir
}

# on <who> <command...>: runs the command on that terminal's display (in the
# foreground: a function run in the background would give $! of a subshell).
on() {
  local who=$1
  shift
  DISPLAY=${DISP[$who]} "$@"
}

# window_of <who> <--name|--pid> <value>: waits for the window.
window_of() {
  local who=$1 how=$2 value=$3
  wait_for "DISPLAY=${DISP[$who]} xdotool search $how $(printf %q "$value") >/dev/null 2>&1" 150 ||
    fail "no window for $who"
  WIN[$who]=$(DISPLAY=${DISP[$who]} xdotool search "$how" "$value" | tail -1)
}

# Keyboard focus to the window, the pointer out of it.
focus_away() {
  on "$1" xdotool windowfocus "${WIN[$1]}" 2>/dev/null || true
  on "$1" xdotool mousemove 1270 1010
}

APP_ARGS=()
[[ -n $CONSOLE ]] && APP_ARGS+=(--console)

# start_vantrel <who> [online]: Vantrel64 offline, or connected from the
# command line to its own device, with a settings folder of its own.
start_vantrel() {
  local who=$1 home=$T/$1/home
  mkdir -p "$home/.config"
  start_display "$who"
  if [[ "${2:-}" == online ]]; then
    start_pair "$who"
    local args=(${APP_ARGS[@]+"${APP_ARGS[@]}"})
    [[ $who == vantrel && -n ${BENCH_SCRIPT:-} ]] && args+=(--script "$BENCH_SCRIPT")
    HOME=$home XDG_CONFIG_HOME=$home/.config DISPLAY=${DISP[$who]} "$APP" "${DEV[$who]}/ttyV0" \
      --baud 115200 \
      ${args[@]+"${args[@]}"} >"$T/$who.log" 2>&1 &
    PROG[$who]=$!
    PIDS+=($!)
    window_of "$who" --name "^${DEV[$who]}/ttyV0:115200 "
  else
    HOME=$home XDG_CONFIG_HOME=$home/.config DISPLAY=${DISP[$who]} "$APP" >"$T/$who.log" 2>&1 &
    PROG[$who]=$!
    PIDS+=($!)
    window_of "$who" --name 'Vantrel \(LINUX\)'
  fi
}

# start_xterm <who> <xterm options and command...>: PROG is xterm and the
# command's process (the clock scripts' shells are taken out again below).
start_xterm() {
  local who=$1
  shift
  start_display "$who"
  DISPLAY=${DISP[$who]} xterm -geometry 80x24+0+0 "$@" >"$T/$who.log" 2>&1 &
  local xpid=$!
  PIDS+=("$xpid")
  window_of "$who" --pid "$xpid"
  local child
  wait_for "pgrep -P $xpid >/dev/null" 50 || true
  child=$(pgrep -P $xpid | head -1 || true)
  PROG[$who]="$xpid $child"
}

# start_floor <who> <interval-ms>
start_floor() {
  start_display "$1"
  DISPLAY=${DISP[$1]} "$FLOOR" "$2" >"$T/$1.log" 2>&1 &
  PROG[$1]=$!
  PIDS+=($!)
  window_of "$1" --pid "$!"
}

# stop <who>: the program and its X server.
stop() {
  local who=$1 p
  for p in ${PROG[$who]}; do kill "$p" 2>/dev/null || true; done
  for p in ${PROG[$who]}; do wait_for "! kill -0 $p 2>/dev/null" 50 || kill -9 "$p" 2>/dev/null || true; done
  kill "${XPID[$who]}" 2>/dev/null || true
}

# --- CPU ---------------------------------------------------------------------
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

# cpu_window <seconds> <name> <who...>: every terminal's and its own X
# server's CPU over the same <seconds>, in % of one core. Each terminal's
# counters are read with a clock time of their own, back to back.
cpu_window() {
  local seconds=$1 name=$2 who
  shift 2
  declare -A a0 x0 t0
  for who in "$@"; do
    t0[$who]=${EPOCHREALTIME/./}
    a0[$who]=$(cpu_us ${PROG[$who]}) x0[$who]=$(cpu_us ${XPID[$who]})
  done
  sleep "$seconds"
  local a1 x1 t1 prog x
  for who in "$@"; do
    t1=${EPOCHREALTIME/./}
    a1=$(cpu_us ${PROG[$who]}) x1=$(cpu_us ${XPID[$who]})
    prog=$(awk -v d=$((a1 - a0[$who])) -v w=$((t1 - t0[$who])) 'BEGIN {printf "%.3f", d / w * 100}')
    x=$(awk -v d=$((x1 - x0[$who])) -v w=$((t1 - t0[$who])) 'BEGIN {printf "%.3f", d / w * 100}')
    echo "$who $name cpu program=$prog% x_server=$x% over ${seconds}s"
    record "$who cpu ${name}_prog $prog"
    record "$who cpu ${name}_x $x"
  done
}

# --- the probe's measurements --------------------------------------------------
# The terminal's text area from the blue-clear probe, into AREA: x y w h and
# the cell size.
find_cells() {
  local who=$1 r
  eval "$(on "$who" xdotool getwindowgeometry --shell "${WIN[$who]}")"
  r=$(on "$who" "$PROBE" cells "${DEV[$who]}/ttyV1" "$X" "$Y" "$WIDTH" "$HEIGHT") ||
    fail "no text area found for $who: $r"
  AREA[$who]=$r
  read -r CX CY CW CH _ _ <<<"$r"
  echo "$who text area ${CW}x${CH} at $CX,$CY"
}

# The pointer over the middle of the text area, as a user reading it.
pointer_in() {
  local CX CY CW CH
  read -r CX CY CW CH _ _ <<<"${AREA[$1]}"
  on "$1" xdotool mousemove $((CX + CW / 2)) $((CY + CH / 2))
}

# flood_runs <who>: every stream RUNS times. A run the terminal stalled
# counts as 0.
flood_runs() {
  local who=$1 s i line rate CX CY CW CH
  read -r CX CY CW CH _ _ <<<"${AREA[$who]}"
  pointer_in "$who"
  for s in $STREAMS; do
    for ((i = 1; i <= RUNS; i++)); do
      line=$(on "$who" "$PROBE" flood "${DEV[$who]}/ttyV1" "$s" "$CX" "$CY" "$CW" "$CH" "$BYTES") || true
      echo "$who $line"
      rate=$(sed -n 's/.*KB\/s=\([0-9.]*\).*/\1/p' <<<"$line")
      record "$who flood $s ${rate:-0}"
    done
    DISPLAY=${DISP[$who]} shot "${who}_$s"
  done
}

# echo_round <who> <round>: SAMPLES echo samples on the first text row; every
# sample also goes to $T/<who>.echo for the pooled figures.
echo_round() {
  local who=$1 CX CY CW CH line
  read -r CX CY CW CH _ CELLH <<<"${AREA[$who]}"
  on "$who" xdotool windowfocus "${WIN[$who]}" 2>/dev/null || true
  pointer_in "$who"
  printf '\033[2J\033[H' >"${DEV[$who]}/ttyV1"
  sleep 0.5
  line=$(on "$who" "$PROBE" echo "${DEV[$who]}/ttyV1" "$CX" "$CY" "$CW" "$CELLH" "$SAMPLES" \
    "$T/$who.echo") || true
  echo "$who round $2: $line"
  record "$who echo timeouts $(sed -n 's/.*timeouts=\([0-9]*\).*/\1/p' <<<"$line")"
}

# --- start everything ------------------------------------------------------------
FLOOR=$(dirname "$PROBE")/widget_floor
TERMS=(vantrel)          # measured throughout: floods, pacing, echo
XTERM_PEERS=()
for p in $PEERS; do
  case $p in
    picocom | tio)
      if command -v "$p" >/dev/null; then TERMS+=("$p") XTERM_PEERS+=("$p"); else echo "$p is not installed: left out"; fi
      ;;
    cutecom)
      if command -v cutecom >/dev/null; then TERMS+=(cutecom); else echo "cutecom is not installed: left out"; fi
      ;;
    *) echo "unknown peer $p: left out" ;;
  esac
done
IDLE_ONLY=()             # measured only while idle, stopped after it

start_vantrel vantrel online
for p in ${XTERM_PEERS[@]+"${XTERM_PEERS[@]}"}; do
  start_pair "$p"
  case $p in
    picocom) start_xterm picocom -e picocom -q -b 115200 "${DEV[picocom]}/ttyV0" ;;
    tio) start_xterm tio -e tio -b 115200 "${DEV[tio]}/ttyV0" ;;
  esac
done
if [[ " ${TERMS[*]} " == *" cutecom "* ]]; then
  source "$HERE/cutecom_session.bash"
  start_display cutecom
  start_pair cutecom
  if DISPLAY=${DISP[cutecom]} start_cutecom "${DEV[cutecom]}/ttyV0"; then
    PROG[cutecom]=$CUTECOM_PID
    WIN[cutecom]=$(on cutecom xdotool search --pid "$CUTECOM_PID" | tail -1)
    AREA[cutecom]="$CX $CY $CW $CH 0 0"
  else
    echo "cutecom: could not open the device (see $OUT/xvfb_${SHOT_PREFIX}_cutecom_open.png)"
    TERMS=("${TERMS[@]:0:${#TERMS[@]}-1}")  # it was the last one added
  fi
fi
if ((IDLE_SECONDS > 0)); then
  start_vantrel vantrel_later online
  start_vantrel vantrel_offline
  IDLE_ONLY+=(vantrel_later vantrel_offline)
  if [[ -x "$FLOOR" ]]; then
    for interval in 100 1000 500; do
      start_floor "floor_${interval}ms" "$interval"
      IDLE_ONLY+=("floor_${interval}ms")
    done
  fi
  if command -v xterm >/dev/null; then
    blink=(-bc -xrm 'XTerm*cursorOnTime: 500' -xrm 'XTerm*cursorOffTime: 500')
    start_xterm xterm_blink "${blink[@]}" -e sleep 100000
    start_xterm xterm_tenths "${blink[@]}" -e bash "$HERE/tenths_clock.sh" 0.1
    start_xterm xterm_seconds "${blink[@]}" -e bash "$HERE/tenths_clock.sh" 1
    # The clock's shell stands in for the device: only xterm counts.
    PROG[xterm_tenths]=${PROG[xterm_tenths]%% *}
    PROG[xterm_seconds]=${PROG[xterm_seconds]%% *}
    IDLE_ONLY+=(xterm_blink xterm_tenths xterm_seconds)
  fi
fi
ALL=("${TERMS[@]}" ${IDLE_ONLY[@]+"${IDLE_ONLY[@]}"})
for who in "${ALL[@]}"; do focus_away "$who"; done

# a_byte <who>: one byte from the device and one typed key, so both "time
# since" fields start counting again.
a_byte() {
  printf 'x' >"${DEV[$1]}/ttyV1"
  on "$1" xdotool windowfocus "${WIN[$1]}" 2>/dev/null || true
  on "$1" xdotool key x
}

# --- idle: all at once -------------------------------------------------------------
if ((IDLE_SECONDS > 0)); then
  a_byte vantrel_later
  LATER_BYTE=$SECONDS
  # The later window opens 62 s after its byte (its fields count seconds by
  # then); the first-minute instance gets its byte 2 s before the window.
  sleep $((LATER_BYTE + 60 - SECONDS))
  for who in "${TERMS[@]}"; do a_byte "$who"; done
  for who in "${ALL[@]}"; do focus_away "$who"; done
  sleep 2
  echo "idle window: every program at once, over ${IDLE_SECONDS}s"
  cpu_window "$IDLE_SECONDS" idle "${ALL[@]}"
  DISPLAY=${DISP[vantrel]} shot vantrel_idle
  DISPLAY=${DISP[vantrel_later]} shot vantrel_idle_later
  for who in "${IDLE_ONLY[@]}"; do stop "$who"; done
fi

# --- text areas, floods ------------------------------------------------------------
for who in "${TERMS[@]}"; do
  [[ -n "${AREA[$who]:-}" ]] || find_cells "$who"
done
for who in "${TERMS[@]}"; do
  [[ -n "$STREAMS" ]] && flood_runs "$who"
  focus_away "$who"
done

# --- 115200 baud in pieces: all terminals at once ----------------------------------
if ((PACED_SECONDS > 2)); then
  for piece in $PIECES; do
    for s in count_lines text_fill; do
      pacers=()
      for who in "${TERMS[@]}"; do
        DISPLAY=${DISP[$who]} "$PROBE" pace "${DEV[$who]}/ttyV1" "$s" 11520 "$PACED_SECONDS" "$piece" \
          >"$T/$who.pace" &
        pacers+=($!)
      done
      sleep 1
      cpu_window $((PACED_SECONDS - 2)) "paced_${s}_${piece}ms" "${TERMS[@]}"
      wait "${pacers[@]}" || true
      for who in "${TERMS[@]}"; do echo "$who $(cat "$T/$who.pace")"; done
    done
  done
fi

# --- echo: rounds, the terminals interleaved -----------------------------------------
ECHO_TERMS=()
for who in "${TERMS[@]}"; do [[ $who != cutecom ]] && ECHO_TERMS+=("$who"); done
for who in "${ECHO_TERMS[@]}"; do : >"$T/$who.echo"; done
for ((round = 1; round <= ECHO_ROUNDS; round++)); do
  for who in "${ECHO_TERMS[@]}"; do echo_round "$who" "$round"; done
done
for who in "${ECHO_TERMS[@]}"; do
  ((ECHO_ROUNDS > 0)) || break
  DISPLAY=${DISP[$who]} shot "${who}_echo"
  record "$who echo median $(median <"$T/$who.echo")"
  record "$who echo p95 $(p95 <"$T/$who.echo")"
  record "$who echo samples $(wc -l <"$T/$who.echo")"
done

# --- graphics fills ----------------------------------------------------------------
if ((FILL_SECONDS > 0)); then
  read -r CX CY CW CH _ _ <<<"${AREA[vantrel]}"
  for ((i = 1; i <= FILL_RUNS; i++)); do
    line=$(on vantrel "$PROBE" fills "${DEV[vantrel]}/ttyV1" "${WIN[vantrel]}" "$CX" "$CY" "$CW" \
      "$CH" "$FILL_SECONDS") || true
    echo "vantrel fills run $i: $line"
    record "vantrel fills longest $(sed -n 's/.*longest_stall_ms=\([0-9.]*\).*/\1/p' <<<"$line")"
    record "vantrel fills p95 $(sed -n 's/.*p95_ms=\([0-9.]*\).*/\1/p' <<<"$line")"
    record "vantrel fills written $(sed -n 's/.*written=\([0-9]*\).*/\1/p' <<<"$line")"
  done
  DISPLAY=${DISP[vantrel]} shot vantrel_fills
fi
for who in "${TERMS[@]}"; do stop "$who"; done

# --- the null reader: a pair's own limit -------------------------------------------
if [[ -n "$STREAMS" ]]; then
  start_pair null
  for s in $STREAMS; do
    for ((i = 1; i <= RUNS; i++)); do
      line=$("$PROBE" null "${DEV[null]}/ttyV1" "${DEV[null]}/ttyV0" "$s" "$BYTES") || true
      echo "null $line"
      rate=$(sed -n 's/.*KB\/s=\([0-9.]*\).*/\1/p' <<<"$line")
      record "null flood $s ${rate:-0}"
    done
  done
fi

# --- summary -------------------------------------------------------------------
fig() { awk -v w="$1" -v k="$2" -v n="$3" '$1 == w && $2 == k && $3 == n {print $4}' "$RESULTS"; }
med() { fig "$@" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a != "-" && a != "" && b != "-" && b != "" && b > 0) printf "%.2f", a / b; else print "-"}'; }
sum() { awk -v a="$1" -v b="$2" 'BEGIN {if (a == "" || b == "") print "-"; else printf "%.3f", a + b}'; }
# The program's and its X server's CPU for one figure, summed.
cpu_sum() { sum "$(fig "$1" cpu "${2}_prog")" "$(fig "$1" cpu "${2}_x")"; }
PEER_TERMS=("${TERMS[@]:1}")
echo
echo "summary of one run ($(nproc) cores seen, $(taskset -pc $$ | sed 's/.*: //') used, load" \
  "$(cut -d' ' -f1 /proc/loadavg)); picocom and tio ran in xterm; every program had an X server" \
  "of its own"
if [[ -n "$STREAMS" ]]; then
  echo "floods: KB/s shown (8 MiB written as fast as the pair takes it, until the picture stops"
  echo "changing), median of $RUNS runs (stream bytes: ${BYTES/#0/8 MiB}; a stalled run counts as 0);"
  echo "null: a plain reader of a pair of its own; /peer: ours over the best peer"
  printf '%-14s' stream
  for t in "${TERMS[@]}" null; do printf ' %9s' "$t"; done
  printf ' %9s %9s\n' "/peer" "/null"
  for s in $STREAMS; do
    printf '%-14s' "$s"
    best=0
    for t in "${TERMS[@]}" null; do
      v=$(med "$t" flood "$s")
      printf ' %9s' "$v"
      if [[ "$t" != vantrel && "$t" != null && "$v" != "-" ]]; then
        best=$(awk -v a="$v" -v b="$best" 'BEGIN {print (a + 0 > b + 0) ? a : b}')
      fi
    done
    v=$(med vantrel flood "$s")
    printf ' %9s %9s\n' "$(ratio "$v" "$best")" "$(ratio "$v" "$(med null flood "$s")")"
  done
fi
if ((ECHO_ROUNDS > 0)); then
  echo "echo, ms from the injected key to the echoed cell's pixels, over $ECHO_ROUNDS rounds of" \
    "$SAMPLES samples, the terminals interleaved (median / p95 / samples / timeouts):"
  for t in "${ECHO_TERMS[@]}"; do
    printf '  %-10s %7s / %7s / %s / %s\n' "$t" "$(fig "$t" echo median)" "$(fig "$t" echo p95)" \
      "$(fig "$t" echo samples)" "$(fig "$t" echo timeouts | awk '{s += $1} END {print s + 0}')"
  done
  for t in ${PEER_TERMS[@]+"${PEER_TERMS[@]}"}; do
    [[ -n "$(fig "$t" echo median)" ]] || continue
    echo "  vantrel / $t: median $(ratio "$(fig vantrel echo median)" "$(fig "$t" echo median)")," \
      "p95 $(ratio "$(fig vantrel echo p95)" "$(fig "$t" echo p95)")"
  done
fi
# cpu_line <who> <figure> <label>
cpu_line() {
  local p x
  p=$(fig "$1" cpu "${2}_prog") x=$(fig "$1" cpu "${2}_x")
  [[ -n "$p" ]] || return 0
  printf '  %-34s program %7s %%  X server %7s %%  sum %7s %%\n' "$3" "$p" "$x" "$(sum "$p" "$x")"
}
if [[ -n "$(fig vantrel cpu idle_prog)" ]]; then
  echo "idle, CPU in % of one core, every program at once over the same ${IDLE_SECONDS}s, each"
  echo "with its own X server, more than a minute after start-up, nothing polling the windows:"
  cpu_line vantrel_offline idle "vantrel offline (cursor blinks)"
  cpu_line vantrel idle "vantrel connected, first minute"
  cpu_line vantrel_later idle "vantrel connected, after a minute"
  cpu_line xterm_blink idle "xterm blinking"
  cpu_line xterm_tenths idle "xterm blinking + clock of tenths"
  cpu_line xterm_seconds idle "xterm blinking + clock of seconds"
  cpu_line floor_100ms idle "Qt floor, 2 labels every 100 ms"
  cpu_line floor_1000ms idle "Qt floor, 2 labels every 1000 ms"
  cpu_line floor_500ms idle "Qt floor, 2 labels every 500 ms"
  for t in ${PEER_TERMS[@]+"${PEER_TERMS[@]}"}; do cpu_line "$t" idle "$t connected (no blink)"; done
  echo "  (connected, the two \"time since\" fields change every 100 ms in the first minute after a"
  echo "   byte, then every 1000 ms; the cursor blinks every 500 ms, online and offline. The xterm"
  echo "   clocks are drawn by a shell in the xterm, which is not counted.)"
  echo "  vantrel / the xterm showing the same changes (program + X server):"
  echo "    offline / xterm blinking:                   $(ratio "$(cpu_sum vantrel_offline idle)" \
    "$(cpu_sum xterm_blink idle)")"
  echo "    first minute / xterm blink + tenths clock:  $(ratio "$(cpu_sum vantrel idle)" \
    "$(cpu_sum xterm_tenths idle)")"
  echo "    after it / xterm blink + seconds clock:     $(ratio "$(cpu_sum vantrel_later idle)" \
    "$(cpu_sum xterm_seconds idle)")"
fi
if ((PACED_SECONDS > 2)); then
  echo "115200 baud, CPU in % of one core (program + its X server), all terminals at once over the"
  echo "same $((PACED_SECONDS - 2))s; the device writes 11520 bytes/s, every N ms the bytes due:"
  for piece in $PIECES; do
    for s in count_lines text_fill; do
      for t in "${TERMS[@]}"; do cpu_line "$t" "paced_${s}_${piece}ms" "$t $s ${piece} ms pieces"; done
      for t in ${PEER_TERMS[@]+"${PEER_TERMS[@]}"}; do
        echo "    vantrel / $t: $(ratio "$(cpu_sum vantrel "paced_${s}_${piece}ms")" \
          "$(cpu_sum "$t" "paced_${s}_${piece}ms")")"
      done
    done
  done
fi
if [[ -n "$(fig vantrel fills longest)" ]]; then
  echo "graphics fill floods ($FILL_RUNS runs of ${FILL_SECONDS}s): the interface thread's longest"
  echo "stall (the longest _NET_WM_PING round trip) per run, ms: $(fig vantrel fills longest | xargs)"
  echo "  ping p95 per run, ms: $(fig vantrel fills p95 | xargs); fills written: $(fig vantrel fills written | xargs)"
fi
