#!/usr/bin/env bash
# On an 800 x 600 screen a font with 10 x 20 cells (DejaVu Sans Mono 13)
# would need an 804 x 500 window: the change is refused with a message box,
# and after OK the window keeps its size and its font. The box's exact text
# is checked by the widget tests; here it must appear on the real screen.
# Usage: bash font_too_large.sh <path-to-Vantrel64>
set -euo pipefail
SHOT_PREFIX=font_too_large
source "$(dirname "$(readlink -f "$0")")/window_session.bash"
enter_window_session 800x600 "$@"

"$exe" >"$tmp/log" 2>&1 &
pid=$!
wait_for "xdotool search --name '^Vantrel \\(LINUX\\)' >/dev/null 2>&1" 100 || fail "no window"
W=$(xdotool search --name '^Vantrel \(LINUX\)' | head -1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$W")"
before="${WIDTH}x${HEIGHT}"

xdotool mousemove $((X + 300)) $((Y + 150)) click 3
sleep 0.5
xdotool key Down Down Down Down Down Return
wait_for "xdotool search --name '^Select screen font$' >/dev/null 2>&1" 50 || fail "no font dialog"
dialog=$(xdotool search --name '^Select screen font$' | head -1)
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool key ctrl+a
xdotool type --delay 10 "DejaVu Sans Mono"
xdotool mousemove $((X + 453)) $((Y + 35)) click 1
xdotool key ctrl+a
xdotool type --delay 10 "13"
xdotool key Return
# The box carries the program's name, whatever the application title says.
wait_for "xdotool search --onlyvisible --name '^Vantrel64$' >/dev/null 2>&1" 50 || fail "no message box"
sleep 0.3
import -window root "$out/font_too_large.png"
xdotool key Return
wait_for "! xdotool search --onlyvisible --name '^Vantrel64$' >/dev/null 2>&1" 50 || fail "box stays"
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$W")"
[[ "${WIDTH}x${HEIGHT}" == "$before" ]] || fail "window ${WIDTH}x${HEIGHT}, was $before"
kill -0 "$pid" || fail "the program ended"
echo "1 passed, 0 failed"
