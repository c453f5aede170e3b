#!/usr/bin/env bash
# The real window with auto-reconnect, against a device this script plays on
# a socat pty pair: started with --reconnect at 250000 baud, 8N2 and RTS/CTS (all held by a pty)
# (read back from the pseudo-terminal), the device disappears (socat ends,
# its links go) and comes back 20 times; each time the caption says the
# program waits for it, no box opens, and once it is back the caption is as
# after a connect and the device's request is answered. A second instance is
# refused the port while this one keeps it; SIGTERM ends the program as its
# close does (settings written, port released). With --no-reconnect the
# device's going away shows the box. Screenshots go to $VANTREL_BUILD_DIR.
# Usage: bash auto_reconnect.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=auto_reconnect
source "$(dirname "$(readlink -f "$0")")/device_session.bash"
enter_device_session "$@"

CYCLES=20
caption() { xdotool getwindowname "$1" 2>/dev/null || true; }
windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }

start_pair() {
  start_device_pair
  SOCAT_PID=${PIDS[-1]}
}
unplug() {
  kill "$SOCAT_PID"
  wait "$SOCAT_PID" 2>/dev/null || true
}

# The device sends a line and a cursor-position request; the terminal's
# answer proves the line reached the screen over the link that came back.
device_asks() {
  python3 - "$T/ttyV1" "$1" <<'PY' || fail "no answer from the terminal (cycle $1)"
import os, re, select, sys, time, tty
fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)
tty.setraw(fd)
os.write(fd, b"cycle " + sys.argv[2].encode() + b"\r\n\x1b[6n")
got, end = b"", time.time() + 3
while time.time() < end and not re.search(rb"\x1b\[\d+;\d+R", got):
    r, _, _ = select.select([fd], [], [], 0.1)
    if r:
        got += os.read(fd, 256)
sys.exit(0 if re.search(rb"\x1b\[\d+;\d+R", got) else 1)
PY
}

start_pair
"$APP" --reconnect -l 8N2 --flow rtscts -b 250000 "$T/ttyV0" >"$T/app.log" 2>&1 &
APP_PID=$!
PIDS+=($APP_PID)
ONLINE="$T/ttyV0:250000 8N2 RTS/CTS   Vantrel (LINUX)"
wait_for "xdotool search --name 'ttyV0:250000' >/dev/null 2>&1" 100 ||
  fail "not connected at start: $(cat "$T/app.log")"
W=$(xdotool search --name 'ttyV0:250000' | head -1)
sleep 1
[[ $(caption "$W") == "$ONLINE"* ]] || fail "caption '$(caption "$W")'"
shot 1_connected

# The line as the program set it, from the pseudo-terminal (which keeps CS8
# and no parity enable whatever is asked): the exact rate, RTS/CTS, two stop bits.
python3 - "$T/ttyV0" <<'PY' || fail "line settings differ"
import fcntl, os, sys, termios
fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
attrs = termios.tcgetattr(fd)
cflag = attrs[2]
TCGETS2 = 0x802C542A
raw = bytearray(44)
fcntl.ioctl(fd, TCGETS2, raw)
ispeed, ospeed = int.from_bytes(raw[36:40], "little"), int.from_bytes(raw[40:44], "little")
BOTHER = 0o010000
print(f"cflag {cflag:#o} speed code {attrs[5]:#o} TCGETS2 {ispeed}/{ospeed}")
ok = cflag & termios.CRTSCTS and cflag & termios.CSTOPB and attrs[5] == BOTHER
sys.exit(0 if ok and ispeed == ospeed == 250000 else 1)
PY
device_asks 0

for ((i = 1; i <= CYCLES; i++)); do
  unplug
  wait_for "[[ \"\$(caption $W)\" == 'waiting for $T/ttyV0   Vantrel (LINUX)'* ]]" 30 ||
    fail "cycle $i: not waiting: '$(caption "$W")'"
  ((i == 1)) && shot 2_waiting
  start_pair
  wait_for "[[ \"\$(caption $W)\" == '$ONLINE'* ]]" 50 || fail "cycle $i: not back: '$(caption "$W")'"
  device_asks "$i"
  (($(windows_of "$APP_PID") == 1)) || fail "cycle $i: a box opened"
done
echo "reconnected $CYCLES of $CYCLES times"
shot 3_after_cycles

# A second instance is refused the port (its box says why) and this one keeps it.
"$APP" "$T/ttyV0" >"$T/app2.log" 2>&1 &
SECOND=$!
PIDS+=($SECOND)
wait_for "(( \$(windows_of $SECOND) >= 2 ))" 100 || fail "the second instance showed no box"
sleep 0.3
shot 4_second_instance_refused
xdotool search --name "ttyV0:" | grep -qv "^$W\$" && fail "the second instance connected"
kill -TERM "$SECOND"
wait "$SECOND" || fail "the second instance did not end on SIGTERM with its box open"
device_asks second

# SIGTERM ends the program as its close does: settings written, port free.
kill -TERM "$APP_PID"
wait "$APP_PID" || fail "SIGTERM: exit status $?"
grep -qx "$T/ttyV0" "$XDG_CONFIG_HOME/Vantrel64.cfg" || fail "settings not written on SIGTERM"
python3 - "$T/ttyV0" <<'PY' || fail "the port stayed locked"
import fcntl, os, sys
fcntl.flock(os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK), fcntl.LOCK_EX | fcntl.LOCK_NB)
PY

# Switched off: the design's box when the device goes away.
"$APP" --no-reconnect -b 250000 "$T/ttyV0" >"$T/app3.log" 2>&1 &
APP_PID=$!
PIDS+=($APP_PID)
wait_for "xdotool search --name 'ttyV0:250000' >/dev/null 2>&1" 100 || fail "not connected (off)"
W=$(xdotool search --name 'ttyV0:250000' | head -1)
sleep 0.5
unplug
wait_for "(( \$(windows_of $APP_PID) >= 2 ))" 30 || fail "no box with auto-reconnect off"
# The caption follows on the next housekeeping tick, which may come just after the box.
wait_for '[[ $(caption "$W") == "Vantrel (LINUX)"* ]]' 30 ||
  fail "caption under the box: '$(caption "$W")'"
shot 5_box_when_off
kill -TERM "$APP_PID"
wait "$APP_PID" || true
echo "PASS: auto-reconnect $CYCLES times, port kept, SIGTERM, box when off"
