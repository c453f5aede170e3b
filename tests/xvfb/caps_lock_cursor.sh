#!/usr/bin/env bash
# The cursor's colour follows Caps Lock and Shift in the real window (red:
# letters come out in lower case, green: upper case), though the state is
# only asked for after key, click and focus events.
# Usage: bash caps_lock_cursor.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=caps_lock_cursor
source "$(dirname "$(readlink -f "$0")")/device_session.bash"
enter_device_session "$@"

start_program
eval "$(xdotool getwindowgeometry --shell "$W")"
cw=$(( (WIDTH - 4) / 80 )) ch=$(( (HEIGHT - 20) / 24 ))
xdotool windowfocus "$W"
sleep 0.3

# The lit cursor's colour at the top-left cell (it blinks: several looks).
cursor_colour() {
  local i c
  for i in $(seq 12); do
    import -window "$W" "$T/look.png"
    c=$(convert "$T/look.png" -format "%[hex:p{$((2 + cw / 2)),$((18 + ch / 2))}]" info: | cut -c1-6)
    if [[ "$c" != 000000 ]]; then
      echo "$c"
      return
    fi
    sleep 0.1
  done
  echo none
}
expect_cursor() {
  local c
  c=$(cursor_colour)
  [[ "$c" == "$1" ]] || fail "$2: cursor $c, expected $1"
}

expect_cursor FF0000 "at start"
xdotool key Caps_Lock
sleep 0.2
expect_cursor 00FF00 "Caps Lock on"
shot 1_caps_lock
xdotool keydown shift
sleep 0.2
expect_cursor FF0000 "Caps Lock with Shift held"
xdotool keyup shift
sleep 0.2
expect_cursor 00FF00 "Shift released"
xdotool key Caps_Lock
sleep 0.2
expect_cursor FF0000 "Caps Lock off"

kill "$APP_PID"
echo "PASS: the cursor follows Caps Lock and Shift"
