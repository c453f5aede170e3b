#!/usr/bin/env bash
# The screen as a picture, in the real window: after a known stream (colours,
# box drawing, the graphics layer, the cursor hidden) Ctrl+Shift+F6 saves a
# PNG through the file dialog, and at exit --screenshot-on-exit saves
# another; each must equal, pixel for pixel, the window's screen area in a
# screenshot of the display. Pictures go to $VANTREL_BUILD_DIR.
# Usage: bash screen_picture.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=screen_picture
source "$(dirname "$(readlink -f "$0")")/device_session.bash"
enter_device_session "$@"

start_device_pair
exec 3<>"$T/ttyV1"
start_program_on_device --screenshot-on-exit "$T/at_exit.png"
xdotool mousemove 1270 1010  # the pointer away from the screen

python3 - >&3 <<'PY'
import sys
D = b"\x10"
s = b"\x1b[?25l\x1b[2J\x1b[1;1H\x1b[1;33;44mYellow on blue\x1b[0m \xc9\xcd\xcd\xbb \xb0\xb1\xb2\xdb\r\n"
s += b"\x1b[7mreverse\x1b[0m \x1b[4munderlined\x1b[0m plain\r\n"
s += D + b"INK 0 255 0 3\r" + D + b"LINE 20,60,780,400\r" + D + b"INK 255 0 255 1\r"
s += D + b"ARC 300 130 500 330 0 0\r"
sys.stdout.buffer.write(s)
PY
sleep 1.5
shot 1_shown
import -window root "$T/display.png"

# The screen area of the display, found by the picture: the same pixels at
# one place inside the main window. check_in <picture>
check_in() {
  python3 - "$1" "$T/display.png" "$WX" "$WY" "$WW" "$WH" <<'PY'
import subprocess, sys
def rgb(path):
    w, h = map(int, subprocess.check_output(["identify", "-format", "%w %h", path]).split())
    return w, h, subprocess.check_output(["convert", path, "-depth", "8", "rgb:-"])
pw, ph, pic = rgb(sys.argv[1])
dw, dh, disp = rgb(sys.argv[2])
wx, wy, ww, wh = map(int, sys.argv[3:7])
first = pic[: pw * 3]
for y in range(wy, min(dh - ph, wy + wh) + 1):
    row = disp[y * dw * 3 : (y + 1) * dw * 3]
    x = row.find(first)
    while x >= 0:
        if x % 3 == 0:
            x0 = x // 3
            if all(disp[(y + r) * dw * 3 + x0 * 3 : (y + r) * dw * 3 + (x0 + pw) * 3]
                   == pic[r * pw * 3 : (r + 1) * pw * 3] for r in range(ph)):
                inside = wx <= x0 and x0 + pw <= wx + ww and wy <= y and y + ph <= wy + wh
                print(f"{sys.argv[1]}: {pw}x{ph} equals the display at {x0},{y}")
                sys.exit(0 if inside else 1)
        x = row.find(first, x + 1)
print(f"{sys.argv[1]}: {pw}x{ph} is nowhere in the display")
sys.exit(1)
PY
}

# Ctrl+Shift+F6: the dialog offers a dated name in the pictures folder.
xdotool windowfocus "$W"
xdotool keydown ctrl keydown shift keydown F6 keyup F6 keyup shift keyup ctrl
wait_for "xdotool search --name 'Vantrel64 .* save screen as PNG$' >/dev/null 2>&1" 50 || fail "no file dialog"
sleep 0.5
shot 2_dialog
xdotool key ctrl+a
xdotool type --delay 10 "$T/saved.png"
xdotool key Return
wait_for "[[ -s $T/saved.png ]]" 50 || fail "no picture saved"
cp "$T/saved.png" "$OUT/xvfb_${SHOT_PREFIX}_saved.png"
check_in "$T/saved.png" || fail "the saved picture is not the window's screen area"

# Exit through the menu: --screenshot-on-exit writes the screen as it is then.
xdotool mousemove $((WX + 400)) $((WY + 200)) click 3
sleep 0.5
xdotool key Up Up Return
wait_for "! kill -0 $APP_PID 2>/dev/null" 100 || fail "the program did not end"
[[ -s $T/at_exit.png ]] || fail "no picture at exit: $(cat "$T/app.log")"
cp "$T/at_exit.png" "$OUT/xvfb_${SHOT_PREFIX}_at_exit.png"
check_in "$T/at_exit.png" || fail "the picture at exit is not the window's screen area"
echo "PASS: the saved pictures equal the window's screen area pixel for pixel"
