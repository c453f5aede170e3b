#!/usr/bin/env bash
# The connect dialog in the real window with no ports present: without "edit"
# a middle click does not paste the X selection into the port field, so OK
# still acts as Cancel; with "edit" the same click pastes and OK tries that
# path (and reports that it cannot open it).
# Usage: bash connect_dialog_paste.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=connect_dialog_paste
source "$(dirname "$(readlink -f "$0")")/device_session.bash"
enter_device_session "$@"

start_program
printf '/tmp/pasted-port' | xclip -selection primary  # serves the selection until the display ends

# Opens the connect dialog from the popup menu: DX, DY, DW, DH.
open_dialog() {
  xdotool mousemove $((WX + 400)) $((WY + 200)) click 3
  sleep 0.5
  xdotool key Down Return
  wait_for "xdotool search --name '^Connect' >/dev/null 2>&1" 50 || fail "no connect dialog"
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$(xdotool search --name '^Connect' | head -1)")"
  DX=$X DY=$Y DW=$WIDTH DH=$HEIGHT
}
# Every box is titled with the program's name.
message_box_shown() { xdotool search --onlyvisible --name '^Vantrel64$' >/dev/null 2>&1; }

open_dialog
xdotool mousemove $((DX + 180)) $((DY + 30)) click 2  # middle click on the port field
sleep 0.3
shot 1_middle_click_without_edit
xdotool mousemove $((DX + DW - 60)) $((DY + DH - 31)) click 1  # "OK"
wait_for "! xdotool search --name '^Connect' >/dev/null 2>&1" 30 || fail "the dialog stayed open"
sleep 1
if message_box_shown; then
  shot 2_unexpected_box
  fail "OK tried to open a pasted port"
fi
[[ $(xdotool getwindowname "$W") == "Vantrel (LINUX)   (build: 12-july-2021)   RC5" ]] ||
  fail "caption [$(xdotool getwindowname "$W")]"

open_dialog
# "edit", just right of the rate field (fixed width); the line row sets the width
xdotool mousemove $((DX + 228)) $((DY + 59)) click 1
sleep 0.2
xdotool mousemove $((DX + 180)) $((DY + 30)) click 2
sleep 0.3
shot 3_middle_click_with_edit
xdotool mousemove $((DX + DW - 60)) $((DY + DH - 31)) click 1
wait_for message_box_shown 30 || fail "with edit the pasted path was not tried"
shot 4_open_failed
xdotool key Return

kill "$APP_PID"
echo "PASS: without edit the port field takes no selection paste"
