#!/usr/bin/env bash
# Prints the idle CPU use of the connected program: under Xvfb, connected
# through the connect dialog to a socat pseudo-terminal pair whose device side
# stays silent, the program's user + system time over IDLE_SECONDS (default
# 20) after a settling pause, as a percentage of one core; the X server's
# share for its repaints is printed beside it.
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
a0=$(ticks "$APP_PID") x0=$([[ -n "$xpid" ]] && ticks "$xpid" || echo 0)
t0=$(date +%s.%N)
sleep "$seconds"
a1=$(ticks "$APP_PID") x1=$([[ -n "$xpid" ]] && ticks "$xpid" || echo 0)
t1=$(date +%s.%N)
python3 - "$a0" "$a1" "$x0" "$x1" "$t0" "$t1" "$hz" "${xpid:-}" <<'PY'
import sys
a0, a1, x0, x1 = (int(v) for v in sys.argv[1:5])
t0, t1, hz = float(sys.argv[5]), float(sys.argv[6]), int(sys.argv[7])
wall = t1 - t0
print(f"idle CPU of the connected program: {100.0 * (a1 - a0) / hz / wall:.2f} % over {wall:.1f} s")
if sys.argv[8]:
    print(f"X server (Xvfb) meanwhile:        {100.0 * (x1 - x0) / hz / wall:.2f} %")
PY
kill "$APP_PID"
