#!/usr/bin/env bash
# The real window end to end: connect through the connect dialog to a device
# this script plays (a socat pty pair), type keys and check the exact bytes
# the device receives, let the device draw text, copy the screen's text
# through copy mode and the clipboard, then disconnect and reconnect with
# Ctrl+Space. Screenshots of each stage go to $VANTREL_BUILD_DIR.
# Usage: bash connect_type_copy.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=connect_type_copy
source "$(dirname "$(readlink -f "$0")")/device_session.bash"
enter_device_session "$@"

start_device_pair
record_device_bytes

start_program
SCREEN_X=$((WX + 400)) SCREEN_Y=$((WY + 200))
xdotool mousemove $SCREEN_X $SCREEN_Y
shot 1_started

# --- connect through the dialog ----------------------------------------------
connect_through_dialog
xdotool mousemove $SCREEN_X $SCREEN_Y
xdotool windowfocus "$W"
sleep 0.3
shot 2_connected

# --- typing: the exact bytes -------------------------------------------------
xdotool type --delay 30 "hello"
xdotool key Return Up alt+Return ctrl+Return ctrl+0 F5
# Function keys and hotkeys act on release, with the modifiers held then;
# xdotool's "shift+F5" lets go of Shift first, so hold it across the key.
xdotool keydown shift key F5 keyup shift
SENT='hello\r\x1b[A\r\n\n\x00\x1b[15~\x1b[28~'
expect_rx "b'$SENT'"

# --- the device writes; copy mode copies the screen's text -------------------
printf 'Device line 1\r\n\033[1mBold\033[0m and \033[31mred\033[0m\r\n\033[5;10HAt row 5' >"$T/ttyV1"
sleep 0.5
shot 3_device_text
xdotool click 3
sleep 0.5
shot 4_menu_online
xdotool key Down Down Down  # DISCONNECT, LOG to file, "select/copy text"
xdotool key Return
sleep 0.5
xdotool key ctrl+a ctrl+c
sleep 0.3
shot 5_copy_mode
xclip -o -selection clipboard >"$T/clip.txt" 2>/dev/null || fail "clipboard empty"
python3 - "$T/clip.txt" <<'PY' || fail "clipboard text differs"
import sys
got = open(sys.argv[1], "rb").read()
want = b"Device line 1\nBold and red\n\n\n         At row 5" + b"\n" * 19
if got != want:
    print("clipboard:", repr(got))
    print("expected: ", repr(want))
    sys.exit(1)
PY
xdotool key Return  # leaves copy mode; nothing is sent
sleep 0.3
shot 6_copy_mode_left
xdotool type "k"
expect_rx "b'${SENT}k'"

# --- Ctrl+Space: disconnect, then reconnect without the dialog ---------------
xdotool keydown ctrl key space keyup ctrl
wait_for "xdotool getwindowname $W | grep -q '^Vantrel (LINUX)'" 30 || fail "still connected"
shot 7_disconnected
xdotool keydown ctrl key space keyup ctrl
wait_for "xdotool getwindowname $W | grep -q '^$T/ttyV0:115200 '" 30 || fail "no reconnect"
if xdotool search --name '^Connect' >/dev/null 2>&1; then fail "the hotkey opened the dialog"; fi
xdotool type "Z"
expect_rx "b'${SENT}kZ'"
shot 8_reconnected

kill "$APP_PID"
echo "PASS: connect, type, copy and reconnect"
