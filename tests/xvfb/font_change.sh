#!/usr/bin/env bash
# The screen font in a real window: "screen font" through the font dialog to
# DejaVu Sans Mono 15 (a 12 x 24 cell) resizes the window to 80 cells plus
# the frame; a device then fills the new layer to its last cell; "exit"
# stores the font, and a restart comes up in the same font at the same size.
# Screenshots of each stage go to $VANTREL_BUILD_DIR.
# Usage: bash font_change.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=font_change
source "$(dirname "$(readlink -f "$0")")/device_session.bash"
enter_device_session "$@"

pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
# Whether the w x h box at (x, y) of a screenshot holds a white pixel.
inked() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -format "%[fx:maxima.r > 0.9 ? 1 : 0]" info: | grep -q 1
}
geometry() { eval "$(xdotool getwindowgeometry --shell "$W")"; }

# Opens "screen font" (the fifth entry while offline) and answers the dialog
# with DejaVu Sans Mono at $1 points.
choose_font() {
  xdotool mousemove $((WX + 300)) $((WY + 150)) click 3
  sleep 0.5
  xdotool key Down Down Down Down Down Return
  wait_for "xdotool search --name '^Select screen font$' >/dev/null 2>&1" 50 || fail "no font dialog"
  local dialog
  dialog=$(xdotool search --name '^Select screen font$' | head -1)
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  xdotool key ctrl+a
  xdotool type --delay 10 "DejaVu Sans Mono"
  xdotool mousemove $((X + 453)) $((Y + 35)) click 1  # the size field
  xdotool key ctrl+a
  xdotool type --delay 10 "$1"
  shot "dialog_$1"
  xdotool key Return
  wait_for "! xdotool search --name '^Select screen font$' >/dev/null 2>&1" 50 || fail "dialog stays"
  sleep 0.5
}

start_device_pair
start_program
geometry
measure_default_cell
first_run=$((80 * CELL_W + 4))x$((24 * CELL_H + 20))
[[ "${WIDTH}x${HEIGHT}" == "$first_run" ]] || fail "first-run window ${WIDTH}x${HEIGHT}, not $first_run"
shot 1_started

choose_font 15
geometry
[[ "${WIDTH}x${HEIGHT}" == 964x596 ]] || fail "window ${WIDTH}x${HEIGHT} after the change, not 80 x 12 + 4 by 24 x 24 + 20"
WX=$X WY=$Y
echo "window ${WIDTH}x${HEIGHT} for a 12 x 24 cell"

# The device writes a line at the top and a character into the last cell.
connect_through_dialog
printf 'Hello, font\r\n\033[24;80HW' >"$T/ttyV1"
sleep 0.5
xdotool mousemove $((WX + 300)) $((WY + 150))
sleep 0.3
shot 2_new_font
import -window "$W" "$T/win.png"
cp "$T/win.png" "$OUT/font_change_window.png"
# Cell (80, 24) lies at (2 + 79 x 12, 18 + 23 x 24) in the window; "H" in (1, 1).
inked "$T/win.png" 950 570 12 24 || fail "nothing drawn in the last cell"
inked "$T/win.png" 2 18 12 24 || fail "no text in the first cell"
[[ $(pixel "$T/win.png" 962 594) == 000000 ]] || fail "no black frame below the last cell"

# "exit": Up, Up, Return from a fresh menu.
xdotool mousemove $((WX + 300)) $((WY + 150)) click 3
sleep 0.5
xdotool key Up Up Return
wait_for "! kill -0 $APP_PID 2>/dev/null" 50 || fail "still running after exit"
settings=$XDG_CONFIG_HOME/Vantrel64.cfg
[[ -f "$settings" ]] || fail "no settings file"
[[ $(sed -n 2,7p "$settings" | tr '\n' '|') == "$T/ttyV0|115200|DejaVu Sans Mono|15|12|24|" ]] ||
  fail "settings file: $(head -7 "$settings" | tr '\n' '|')"
[[ $(wc -l <"$settings") == 26 ]] || fail "settings file of $(wc -l <"$settings") lines"

start_program
geometry
[[ "${WIDTH}x${HEIGHT}" == 964x596 ]] || fail "restart in a ${WIDTH}x${HEIGHT} window"
xdotool mousemove $((X + 300)) $((Y + 150))
xdotool type --delay 20 "again"
sleep 0.5
shot 3_restarted
import -window "$W" "$T/again.png"
inked "$T/again.png" 2 18 12 24 || fail "typed text not shown after the restart"
echo "1 passed, 0 failed"
