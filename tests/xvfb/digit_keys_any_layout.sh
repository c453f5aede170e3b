#!/usr/bin/env bash
# The digit keys in the real window by their place on the keyboard: with
# Shift held (Ctrl+Shift+0 is still NUL) and on a French layout, whose digits
# need Shift (Ctrl+0 and the digit hotkeys still act, the unshifted symbols
# still go out). Also the exact window title and icon name while online.
# Usage: bash digit_keys_any_layout.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=digit_keys
source "$(dirname "$(readlink -f "$0")")/device_session.bash"
enter_device_session "$@"
command -v setxkbmap >/dev/null || { echo "SKIP: no setxkbmap"; exit 77; }

start_device_pair
record_device_bytes

start_program
connect_through_dialog
xdotool mousemove $((WX + 400)) $((WY + 200))
xdotool windowfocus "$W"
sleep 0.3

name=$(xdotool getwindowname "$W")
[[ "$name" == "$T/ttyV0:115200   Vantrel (LINUX)   (build: 12-july-2021)   RC5" ]] ||
  fail "window name [$name]"
icon=$(xprop -id "$W" _NET_WM_ICON_NAME)
[[ "$icon" == "_NET_WM_ICON_NAME(UTF8_STRING) = \"$T/ttyV0:115200\"" ]] || fail "icon name [$icon]"

# US layout: Shift changes the symbol, not the key.
xdotool keydown ctrl keydown shift key 0 keyup shift keyup ctrl
xdotool keydown shift key 1 keyup shift
expect_rx "b'\\x00!'"

# The Ctrl+8 information box opens (and takes the focus until closed); like
# every box it is titled "Vantrel64".
info_box() {
  wait_for "xdotool search --onlyvisible --name '^Vantrel64\$' >/dev/null 2>&1" 30 ||
    fail "no information box after $1"
  shot "$2"
  xdotool key Return
  wait_for "! xdotool search --onlyvisible --name '^Vantrel64\$' >/dev/null 2>&1" 30 ||
    fail "the information box did not close"
  xdotool windowfocus "$W"
  sleep 0.2
}
xdotool keydown ctrl key 8 keyup ctrl
info_box "Ctrl+8 (US)" 1_info_us

# French layout: the digit row types & é " ' ( - è _ ç à, Shift gives the digits.
setxkbmap fr
sleep 0.5
xdotool keydown ctrl key agrave keyup ctrl       # Ctrl+0: NUL
xdotool key ampersand eacute                     # the unshifted symbols
xdotool keydown shift key ampersand keyup shift  # Shift+1: the digit
xdotool keydown alt key ampersand keyup alt      # Alt+1 raises DTR, sends nothing
xdotool keydown alt key eacute keyup alt
expect_rx "b'\\x00!\\x00&\\xe91'"
xdotool keydown ctrl key underscore keyup ctrl   # Ctrl+8
info_box "Ctrl+8 (French)" 2_info_fr
xdotool type "ok"
expect_rx "b'\\x00!\\x00&\\xe91ok'"
shot 3_done

kill "$APP_PID"
echo "PASS: digit keys by place on US and French layouts"
