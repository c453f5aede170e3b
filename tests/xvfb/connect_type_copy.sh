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

# The connect dialog lists the machine's ports and asks every 8250-style
# UART for its type by opening it; a test never opens those. The run gets a
# private mount namespace in which /sys/class/tty is an empty folder.
if [[ "${2:-}" != "--namespaced" && "${2:-}" != "--display" ]]; then
  if ! unshare -m true 2>/dev/null; then
    echo "SKIP: no private mount namespace here (unshare -m failed)"
    exit 0
  fi
  exec unshare -m bash "$0" "$APP" --namespaced
fi

if [[ "$2" == "--namespaced" ]]; then
  T=$(mktemp -d /tmp/vantrel_xvfb_XXXXXX)
  mkdir -p "$T/emptytty" "$T/home/.config"
  mount --bind "$T/emptytty" /sys/class/tty
  status=0
  xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' bash "$0" "$APP" --display "$T" || status=$?
  rm -rf "$T"
  exit $status
fi

# --- inside the display ------------------------------------------------------
T=$3
export HOME=$T/home XDG_CONFIG_HOME=$T/home/.config
unset QT_QPA_PLATFORM  # the test suite's offscreen default; this run has a display
PIDS=()
cleanup() {
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do kill "${PIDS[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  shot failure
  exit 1
}
shot() { import -window root "$OUT/xvfb_connect_type_copy_$1.png" 2>/dev/null || true; }

# Waits up to $2 tenths of a second for the command $1 to succeed.
wait_for() {
  local i
  for ((i = 0; i < $2; i++)); do
    if eval "$1"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# The device: a socat pair; the program gets ttyV0, the script plays ttyV1.
socat -d -d "pty,raw,echo=0,link=$T/ttyV0" "pty,raw,echo=0,link=$T/ttyV1" 2>"$T/socat.log" &
PIDS+=($!)
wait_for "[[ -e $T/ttyV0 && -e $T/ttyV1 ]]" 50 || fail "socat links did not appear"
: >"$T/rx.bin"
python3 - "$T/ttyV1" "$T/rx.bin" <<'PY' &
import os, sys, tty
fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)
tty.setraw(fd)
with open(sys.argv[2], "ab", buffering=0) as out:
    while True:
        data = os.read(fd, 4096)
        if not data:
            break
        out.write(data)
PY
PIDS+=($!)

# The bytes received so far must become exactly $1 (a Python bytes literal)
# within three seconds.
expect_rx() {
  python3 - "$T/rx.bin" "$1" <<'PY' || fail "device bytes differ"
import ast, sys, time
want = ast.literal_eval(sys.argv[2])
for _ in range(30):
    got = open(sys.argv[1], "rb").read()
    if got == want:
        sys.exit(0)
    time.sleep(0.1)
print("device received:", repr(got))
print("expected:       ", repr(want))
sys.exit(1)
PY
}

"$APP" >"$T/app.log" 2>&1 &
PIDS+=($!)
APP_PID=$!
wait_for "xdotool search --name 'Vantrel \\(LINUX\\)' >/dev/null 2>&1" 100 || fail "no main window"
W=$(xdotool search --name 'Vantrel \(LINUX\)' | head -1)
sleep 1  # fade-in and first activation
eval "$(xdotool getwindowgeometry --shell "$W")"
WX=$X WY=$Y
SCREEN_X=$((WX + 400)) SCREEN_Y=$((WY + 200))
xdotool mousemove $SCREEN_X $SCREEN_Y
shot 1_started

# --- connect through the dialog ----------------------------------------------
xdotool click 3
sleep 0.5
shot 2_menu
xdotool key Down Return  # "CONNECT", the first entry while offline
wait_for "xdotool search --name '^Connect' >/dev/null 2>&1" 50 || fail "no connect dialog"
D=$(xdotool search --name '^Connect' | head -1)
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$D")"
DX=$X DY=$Y DW=$WIDTH DH=$HEIGHT
shot 3_dialog
xdotool mousemove $((DX + DW - 98)) $((DY + 59)) click 1   # "edit"
sleep 0.2
xdotool mousemove $((DX + 180)) $((DY + 30)) click 1       # the port field
xdotool key ctrl+a
xdotool type --delay 20 "$T/ttyV0"
xdotool key Tab Down Down  # the baud list: 38400 -> 57600 -> 115200
sleep 0.3
shot 4_dialog_filled
xdotool mousemove $((DX + DW - 60)) $((DY + DH - 31)) click 1  # "OK"
wait_for "xdotool getwindowname $W | grep -q '^$T/ttyV0:115200 '" 50 ||
  fail "not connected: caption '$(xdotool getwindowname "$W")'"
xdotool mousemove $SCREEN_X $SCREEN_Y
xdotool windowfocus "$W"
sleep 0.3
shot 5_connected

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
shot 6_device_text
xdotool click 3
sleep 0.5
shot 7_menu_online
xdotool key Down Down Down  # DISCONNECT, LOG to file, "select/copy text"
xdotool key Return
sleep 0.5
xdotool key ctrl+a ctrl+c
sleep 0.3
shot 8_copy_mode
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
shot 9_copy_mode_left
xdotool type "k"
expect_rx "b'${SENT}k'"

# --- Ctrl+Space: disconnect, then reconnect without the dialog ---------------
xdotool keydown ctrl key space keyup ctrl
wait_for "xdotool getwindowname $W | grep -q '^Vantrel (LINUX)'" 30 || fail "still connected"
shot 10_disconnected
xdotool keydown ctrl key space keyup ctrl
wait_for "xdotool getwindowname $W | grep -q '^$T/ttyV0:115200 '" 30 || fail "no reconnect"
if xdotool search --name '^Connect' >/dev/null 2>&1; then fail "the hotkey opened the dialog"; fi
xdotool type "Z"
expect_rx "b'${SENT}kZ'"
shot 11_reconnected

kill "$APP_PID"
echo "PASS: connect, type, copy and reconnect"
