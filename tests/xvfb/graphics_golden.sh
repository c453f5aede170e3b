#!/usr/bin/env bash
# The graphics layer in the real window: connect through the connect dialog
# to a device this script plays (a socat pty pair), let it draw a framed box,
# a filled circle and a line fan over some text and scroll the layer, then
# find the exact picture that the core computes for the same bytes
# (graphics_golden_check) in a screenshot. Pictures go to $VANTREL_BUILD_DIR.
# Usage: bash graphics_golden.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
CHECK=$OUT/tests/graphics_golden_check
SHOT_PREFIX=graphics_golden
source "$(dirname "$(readlink -f "$0")")/device_session.bash"
enter_device_session "$@"

start_device_pair
exec 3<>"$T/ttyV1"  # keeps the device side open (and drains nothing: replies stay queued)
start_program
connect_through_dialog
xdotool mousemove 1270 1010  # the pointer away from the screen

# The session: text under the layer, then the drawing; the cursor hidden.
python3 - "$T/session.bin" <<'PY'
import sys
D = b"\x10"
s = b"\x1b[?25l\x1b[2J\x1b[1;1HText under the layer\r\n" + b"ABCDEFGHIJ" * 8
s += D + b"INK 0 255 0 3\r\n" + D + b"LINE 20,20,780,20\r\n"
s += D + b"DRAWTO 780 436\r\n" + D + b"DRAWTO 20 436\r\n" + D + b"DRAWTO 20 20\r\n"
s += D + b"INK 255 255 0 1\r\n" + D + b"ARC 300 130 500 330 0 0\r\n" + D + b"FILL 400 230\r\n"
s += D + b"INK 0 128 255 1\r\n"
for i in range(21):
    s += D + b"LINE 40,420,%d,40\r\n" % (40 + i * 35)
s += D + b"INK 0 0 0 1\r\n" + D + b"LINE 0 31 799 31\r\n"  # black ink: text shows through
s += D + b"SCROLL 0 0 799 455 0 -19\r\n"
open(sys.argv[1], "wb").write(s)
PY
cat "$T/session.bin" >&3
sleep 1.5
shot 1_drawn
"$CHECK" "$T/session.bin" "$OUT/xvfb_graphics_golden_1_drawn.png" "$OUT/xvfb_graphics_golden_expected.png" ||
  fail "the screen does not show the expected picture"
echo "PASS: the window shows exactly the layer over the text"
