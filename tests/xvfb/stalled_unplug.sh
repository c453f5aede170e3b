#!/usr/bin/env bash
# The real window, run as an unprivileged user with its own HOME, against a
# device this script plays on a socat pty pair: while the device has stopped
# reading (its replies pile up) and while a message box is open, the status
# line keeps changing; once the device reads again the replies that waited
# arrive whole and once each (those owed after it had taken nothing for a
# second are dropped). Then the device is unplugged (socat ends): the window goes
# offline at once and says so in a box, and Ctrl+Space reconnects to the
# device when it is back at the same path, twice. Screenshots go to
# $VANTREL_BUILD_DIR.
# Usage: bash stalled_unplug.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=stalled_unplug
source "$(dirname "$(readlink -f "$0")")/device_session.bash"
enter_device_session "$@"

RUN_AS=()
if [[ $(id -u) -eq 0 ]]; then
  # nobody gets its own HOME, the display's cookie and the way to the links.
  chmod 755 "$T"
  chown -R nobody "$T/home"
  if [[ -n "${XAUTHORITY:-}" ]]; then
    cp "$XAUTHORITY" "$T/xauth"
    chown nobody "$T/xauth"
    export XAUTHORITY=$T/xauth
  fi
  RUN_AS=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi

# The pair, its pseudo-terminals open to the program's user.
start_pair() {
  start_device_pair
  chmod 666 "$(readlink -f "$T/ttyV0")" "$(readlink -f "$T/ttyV1")"
}
start_pair
SOCAT_PID=${PIDS[-1]}

# The device: once $T/send-now exists (the program is connected), sends
# $REQUESTS cursor-position requests without reading anything until
# $T/read-now exists, then records all it receives.
REQUESTS=20000
python3 - "$T/ttyV1" "$T/rx.bin" "$T/read-now" "$REQUESTS" "$T/send-now" <<'PY' &
import os, select, sys, time, tty
fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
tty.setraw(fd)
while not os.path.exists(sys.argv[5]):
    time.sleep(0.05)
pending = b"\x1b[6n" * int(sys.argv[4])
with open(sys.argv[2], "ab", buffering=0) as out:
    while True:
        reading = os.path.exists(sys.argv[3])
        _, w, _ = select.select([], [fd] if pending else [], [], 0.01)
        if w:
            try:
                pending = pending[os.write(fd, pending[:4096]):]
            except BlockingIOError:
                pass
        if reading:
            r, _, _ = select.select([fd], [], [], 0.01)
            if r:
                try:
                    data = os.read(fd, 65536)
                except BlockingIOError:
                    continue
                except OSError as e:
                    print("device:", e, file=sys.stderr)
                    break
                if not data:
                    break
                out.write(data)
PY
PIDS+=($!)

"${RUN_AS[@]}" env HOME="$HOME" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" "$APP" >"$T/app.log" 2>&1 &
APP_PID=$!
PIDS+=($APP_PID)
wait_for "xdotool search --name 'Vantrel \\(LINUX\\)' >/dev/null 2>&1" 100 || fail "no main window"
W=$(xdotool search --name 'Vantrel \(LINUX\)' | head -1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$W")"
WX=$X WY=$Y
connect_through_dialog
touch "$T/send-now"
xdotool mousemove $((WX + 400)) $((WY + 200))
xdotool windowfocus "$W"
sleep 1  # the device's requests have filled every buffer on the way back

# Label3 ("time since last Tx", 222..257 x 0..14 in the window) must change
# between nearly every two of $1 screenshots taken 0.2 s apart.
status_keeps_changing() {
  local i same=0 prev= sum
  for ((i = 0; i < $1; i++)); do
    import -window root -crop 36x14+$((WX + 222))+$WY "$T/label3.png" 2>/dev/null
    sum=$(md5sum <"$T/label3.png")
    [[ "$sum" == "$prev" ]] && same=$((same + 1))
    prev=$sum
    xdotool type "k"  # a key while stalled returns at once
    sleep 0.2
  done
  echo "$2: Label3 unchanged in $same of $(($1 - 1)) intervals"
  ((same <= 1)) || fail "the status line stood still ($2)"
}
status_keeps_changing 10 "stalled"
shot 1_stalled

# A box (Ctrl+8, the connection information) while still stalled.
xdotool keydown ctrl key 8 keyup ctrl
wait_for "[[ \$(xdotool search --onlyvisible --pid $APP_PID 2>/dev/null | wc -l) -ge 2 ]]" 30 ||
  fail "no information box"
sleep 0.3
shot 2_box_while_stalled
status_keeps_changing 8 "box open"
xdotool key Return
sleep 0.3

# The device reads again. It took nothing for seconds while its replies
# filled the queue, so the replies owed after the first second were dropped
# (the window would otherwise stop reading the device); what was queued
# arrives, every reply whole and none twice.
touch "$T/read-now"
python3 - "$T/rx.bin" "$REQUESTS" <<'PY' || fail "replies cut or doubled, or the queued ones lost"
import re, sys, time
size, still = -1, 0
while still < 10:  # until nothing more came for a second
    got = open(sys.argv[1], "rb").read()
    still = still + 1 if len(got) == size else 0
    size = len(got)
    time.sleep(0.1)
replies = re.findall(rb"\x1b\[\d+;\d+R", got)
# Keys typed while stalled are taken while the queue has room for them.
rest = re.sub(rb"\x1b\[\d+;\d+R", b"", got).replace(b"k", b"")
print(f"device got {len(replies)} whole replies for {sys.argv[2]} requests, {len(rest)} other bytes")
# The queue alone holds 64 KiB: thousands of replies of at most 12 bytes.
sys.exit(0 if 5000 <= len(replies) <= int(sys.argv[2]) and rest == b"" else 1)
PY
shot 3_drained

# --- unplug: socat ends, its links go ------------------------------------------
kill "$SOCAT_PID"
wait_for "xdotool getwindowname $W | grep -q '^Vantrel (LINUX)'" 5 || fail "not offline within 0.5 s"
wait_for "[[ \$(xdotool search --onlyvisible --pid $APP_PID 2>/dev/null | wc -l) -ge 2 ]]" 30 ||
  fail "no unplug box"
sleep 0.3
xdotool getwindowname "$W" | grep -q '^Vantrel (LINUX)' || fail "caption not offline under the box"
shot 4_unplugged_box
xdotool key Return
sleep 0.3

# --- the device comes back at the same path: Ctrl+Space, twice ----------------
start_pair
rm -f "$T/read-now"
record_device_bytes "$T/rx2.bin"
xdotool windowfocus "$W"
for round in a b; do
  xdotool keydown ctrl key space keyup ctrl
  wait_for "xdotool getwindowname $W | grep -q '^$T/ttyV0:115200 '" 30 ||
    fail "Ctrl+Space did not reconnect (round $round): $(xdotool getwindowname "$W")"
  xdotool type "$round"
  wait_for "grep -q $round $T/rx2.bin" 30 || fail "typed key did not reach the device (round $round)"
  shot "5_reconnected_$round"
  xdotool keydown ctrl key space keyup ctrl
  wait_for "xdotool getwindowname $W | grep -q '^Vantrel (LINUX)'" 30 || fail "still connected"
done
[[ "$(cat "$T/rx2.bin")" == "ab" ]] || fail "device got '$(cat "$T/rx2.bin")'"

kill "$APP_PID"
echo "PASS: stalled device, box, unplug and unprivileged reconnect"
