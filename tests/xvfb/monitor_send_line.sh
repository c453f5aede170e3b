#!/usr/bin/env bash
# The traffic monitor, the send line and a macro in the real window, against
# a device played by this script on a socat pair: a macro (Ctrl+F1) and a
# send-line entry (Shift+F2, escapes typed) reach the device byte for byte;
# then the device sends text, an ENQ and a cursor-position request, which the
# terminal answers. The monitor (Shift+F12), saved as text with Ctrl+S, holds
# all of it in order, each line with its direction and a time of day.
# Usage: bash monitor_send_line.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
HERE=$(dirname "$(readlink -f "$0")")
SHOT_PREFIX=monitor_send_line
source "$HERE/device_session.bash"
enter_device_session "$@"

# Macro 1 in the send line's syntax, stored as the macros dialog stores it.
cat >"$HOME/.config/Vantrel64.options" <<'OPTIONS'
macro.1.name = reset
macro.1.text = AT+RST\r\x01
OPTIONS

start_device_pair
start_program
connect_through_dialog
record_device_bytes
EXPECT_RX_CLEARS=1

# Chords as a person presses them (xdotool's shift+F12 lets go of Shift first).
chord() { xdotool keydown "$1" keydown "$2" keyup "$2" keyup "$1"; }

xdotool mousemove $((WX + 400)) $((WY + 200))
xdotool windowfocus "$W"
sleep 0.3
chord shift F12
wait_for "xdotool search --name 'traffic monitor' >/dev/null 2>&1" 50 || fail "no monitor window"
MONITOR=$(xdotool search --name 'traffic monitor' | head -1)
sleep 0.3
shot 1_monitor_open

xdotool windowfocus "$W"
sleep 0.3
chord ctrl F1
expect_rx "b'AT+RST\\r\\x01'"

chord shift F2
wait_for "xdotool search --name 'send line' >/dev/null 2>&1" 50 || fail "no send line window"
SENDLINE=$(xdotool search --name 'send line' | head -1)
xdotool windowfocus "$SENDLINE"
sleep 0.3
xdotool type --delay 20 'hi\x41\t!'
xdotool key Return
expect_rx "b'hiA\\t!\\r'"
shot 2_sent

# The device: text, ENQ (answered with ACK), a cursor-position request
# (answered with the cursor's place), each a moment apart.
device_send() {
  python3 -c 'import os, sys; fd = os.open(sys.argv[1], os.O_WRONLY | os.O_NOCTTY)
os.write(fd, sys.argv[2].encode("latin-1").decode("unicode_escape").encode("latin-1"))' \
    "$T/ttyV1" "$1"
  sleep 0.3
}
device_send 'OK\r\n'
device_send '\x05'
device_send '\x1b[6n'
wait_for "[[ \$(stat -c %s '$T/rx.bin') -ge 7 ]]" 30 || fail "no answers from the terminal"
REPLIES=$(python3 -c 'import sys; print(repr(open(sys.argv[1], "rb").read()))' "$T/rx.bin")
sleep 0.3
shot 3_traffic

xdotool windowfocus "$MONITOR"
sleep 0.3
xdotool key ctrl+s
wait_for "xdotool search --onlyvisible --name 'save the traffic' >/dev/null 2>&1" 50 ||
  fail "no save dialog"
sleep 0.5
xdotool type --delay 10 "$T/traffic.txt"
xdotool key Return
wait_for "[[ -s '$T/traffic.txt' ]]" 50 || fail "the monitor saved nothing"
sleep 0.3
shot 4_saved

python3 - "$T/traffic.txt" "$REPLIES" <<'PY' || fail "the monitor's lines are not what went over the line"
import ast, re, sys
lines = open(sys.argv[1]).read().splitlines()
replies = ast.literal_eval(sys.argv[2])
# Direction and bytes of each line, and its time of day in ms.
got, times = [], []
for line in lines:
    m = re.match(r"(\d\d):(\d\d):(\d\d)\.(\d\d\d) (RX|TX)  ((?:[0-9A-F]{2} )+)", line)
    if not m:
        print("not a traffic line:", repr(line)); sys.exit(1)
    h, mi, s, ms = map(int, m.groups()[:4])
    times.append(((h * 60 + mi) * 60 + s) * 1000 + ms)
    got.append((m.group(5), bytes.fromhex(m.group(6))))
# Consecutive lines of one direction belong together (16 bytes to a line).
merged = []
for d, b in got:
    if merged and merged[-1][0] == d:
        merged[-1] = (d, merged[-1][1] + b)
    else:
        merged.append((d, b))
want = [("TX", b"AT+RST\r\x01hiA\t!\r"), ("RX", b"OK\r\n\x05"), ("TX", b"\x06"),
        ("RX", b"\x1b[6n"), ("TX", replies[1:])]
if merged != want or replies[:1] != b"\x06":
    print("monitor:", merged); print("expected:", want); print("device got:", replies)
    sys.exit(1)
if times != sorted(times):
    print("times out of order:", times); sys.exit(1)
print("\n".join(lines))
PY
# "exit" from the popup menu ends the program with both added windows open.
# The monitor, kept inside the screen, covers the main window's right part.
xdotool windowfocus "$W"
xdotool mousemove $((WX + 150)) $((WY + 200)) click 3
sleep 0.5
xdotool key Up Up Return
wait_for "! kill -0 $APP_PID 2>/dev/null" 100 || fail "the program did not end with its added windows open"
grep -q '^macro.1.text = AT+RST\\r\\x01$' "$HOME/.config/Vantrel64.options" ||
  fail "the options file lost the macro"
grep -q '^sendline.history.1 = hi\\x41\\t!$' "$HOME/.config/Vantrel64.options" ||
  fail "the send line's history was not kept"
echo "PASS: macro and send line byte for byte; the monitor shows both directions in order with times"
