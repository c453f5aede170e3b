#!/usr/bin/env bash
# The traffic monitor (Shift+F12) and the send line (Shift+F2) of the real
# window, centred on a 1280 x 1024 screen: each opens wholly inside the
# screen, and Escape closes each. Screenshots go to $VANTREL_BUILD_DIR.
# Usage: bash added_windows_place.sh PATH-TO-Vantrel64
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
SHOT_PREFIX=added_windows_place
source "$here/window_session.bash"
enter_window_session 1280x1024 "$@"
mkdir -p "$HOME"

"$exe" 2>"$tmp/stderr" &
pid=$!
win=
wait_for 'win=$(xdotool search --name "^Vantrel \(LINUX\)" 2>/dev/null | head -1); [[ -n $win ]]' 100 ||
  fail "no window appeared"
sleep 0.6  # faded in
xdotool windowfocus --sync "$win"

chord() { xdotool keydown "$1" keydown "$2" keyup "$2" keyup "$1"; }
# inside <window name>: the window wholly on the 1280 x 1024 screen.
inside() {
  local w X Y WIDTH HEIGHT
  w=$(xdotool search --onlyvisible --name "$1" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$w")"
  ((X >= 0 && Y >= 0 && X + WIDTH <= 1280 && Y + HEIGHT <= 1024)) ||
    fail "$1 at $X,$Y ${WIDTH}x$HEIGHT is not inside the screen"
  echo "ok: $1 at $X,$Y ${WIDTH}x$HEIGHT"
}
# closes_on_escape <window name>
closes_on_escape() {
  local w
  w=$(xdotool search --onlyvisible --name "$1" | head -1)
  xdotool windowfocus --sync "$w" key Escape
  wait_for "[[ -z \$(xdotool search --onlyvisible --name '$1' 2>/dev/null) ]]" 30 ||
    fail "Escape left $1 open"
}

chord shift F12
wait_for "[[ -n \$(xdotool search --onlyvisible --name 'traffic monitor' 2>/dev/null) ]]" 50 ||
  fail "Shift+F12 opened no monitor"
sleep 0.4
xdotool windowfocus --sync "$win"
chord shift F2
wait_for "[[ -n \$(xdotool search --onlyvisible --name 'send line' 2>/dev/null) ]]" 50 ||
  fail "Shift+F2 opened no send line"
sleep 0.4
shot 1_both_open
inside 'traffic monitor'
inside 'send line'
closes_on_escape 'send line'
closes_on_escape 'traffic monitor'
shot 2_both_closed
kill "$pid"
wait "$pid" || true
pid=
echo "PASS: the monitor and the send line open inside the screen, and Escape closes them"
