#!/usr/bin/env bash
# Prints the idle CPU use of the connected program: under Xvfb, connected
# through the connect dialog to a socat pseudo-terminal pair whose device side
# stays silent, the program's user + system time as a percentage of one core,
# over IDLE_SECONDS (default 20) twice: soon after connecting, while the
# status line's time fields count tenths of seconds, and after a minute, when
# they count seconds. The X server's share for the repaints is printed beside.
# Usage: bash scripts/idle_cpu.sh [path-to-Vantrel64]   (default build/Vantrel64)
set -euo pipefail

APP=$(readlink -f "${1:-$(dirname "$0")/../build/Vantrel64}")
OUT=$(dirname "$APP")
SHOT_PREFIX=idle_cpu
source "$(dirname "$(readlink -f "$0")")/../tests/xvfb/device_session.bash"
set -- "$APP" "${@:2}"
enter_device_session "$@"

start_device_pair
exec 3<>"$T/ttyV1"  # the device: present, silent
start_program
connect_through_dialog
xdotool mousemove 1270 1010
sleep 2

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
seconds=${IDLE_SECONDS:-20}
hz=$(getconf CLK_TCK)
xpid=$(pgrep -f "^Xvfb :${DISPLAY#:}( |$)" | head -1 || true)
# One measurement over $seconds: the program's and the X server's share.
measure() {
  local a0 a1 x0 x1 t0 t1
  a0=$(ticks "$APP_PID") x0=$([[ -n "$xpid" ]] && ticks "$xpid" || echo 0) t0=$(date +%s.%N)
  sleep "$seconds"
  a1=$(ticks "$APP_PID") x1=$([[ -n "$xpid" ]] && ticks "$xpid" || echo 0) t1=$(date +%s.%N)
  python3 - "$1" "$a0" "$a1" "$x0" "$x1" "$t0" "$t1" "$hz" <<'PY'
import sys
what = sys.argv[1]
a0, a1, x0, x1 = (int(v) for v in sys.argv[2:6])
t0, t1, hz = float(sys.argv[6]), float(sys.argv[7]), int(sys.argv[8])
wall = t1 - t0
print(f"{what}: program {100.0 * (a1 - a0) / hz / wall:.2f} %, X server {100.0 * (x1 - x0) / hz / wall:.2f} %"
      f" (over {wall:.1f} s)")
PY
}
echo "idle CPU of the connected program, % of one core ($(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg))"
measure "last receipt < 1 min ago (time fields change every 0.1 s)"
sleep $((62 - seconds > 0 ? 62 - seconds : 0))
measure "last receipt > 1 min ago (time fields change every 1 s)  "
kill "$APP_PID"
