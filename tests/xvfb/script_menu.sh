#!/usr/bin/env bash
# A script run from the menu ("OPTIONS" > "files" > "run script…") drives the demo
# device in the real window: it stores and runs a program line, logs what it
# saw (standard output and the script output window), and while it runs the
# caption names it; "stop script" ends it and the caption lets go of the name. Screenshots go to $VANTREL_BUILD_DIR.
# Usage: bash script_menu.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=script_menu
here=$(dirname "$(readlink -f "$0")")
source "$here/device_session.bash"
source "$here/demo_session.bash"
source "$here/options_menu.bash"
enter_device_session "$@"

cat >"$T/menu_run.lua" <<'LUA'
send("NEW\r")
expect("> ")
send('10 PRINT "SCRIPTED FROM THE MENU"\r')
send("RUN\r")
-- Up to the line's end: a pattern that ends in a repetition would match
-- as soon as the first letters of the word have come.
local _, line = expect("(SCRIPTED FROM THE %u+)\r\n", 5000)
log("the board printed: " .. tostring(line))
send("LIST\r")
wait(60000)  -- stays running until "stop script"
LUA

start_demo_and_program
open_menu() {
  xdotool mousemove $SCREEN_X $SCREEN_Y click 3
  sleep 0.5
}
open_menu
select_options_entry files "run script…"
shot 1_options
xdotool key Return
wait_for "xdotool search --onlyvisible --name 'run script' >/dev/null 2>&1" 50 || fail "no file dialog"
sleep 0.5
xdotool type --delay 10 "$T/menu_run.lua"
xdotool key Return

wait_for "xdotool search --name 'script: menu_run.lua\$' >/dev/null 2>&1" 50 ||
  fail "the caption does not name the running script: $(xdotool getwindowname "$W")"
wait_for "grep -q 'the board printed: SCRIPTED FROM THE MENU' '$T/app.log'" 50 ||
  fail "the script's log line did not come: $(cat "$T/app.log")"
expect_screen '"SCRIPTED FROM THE MENU" in lines and "10 PRINT \"SCRIPTED FROM THE MENU\"" in lines' \
  "the device's answers to the script are not on the screen"
# Its log line in the script output window beside the main window.
wait_for "xdotool search --onlyvisible --name '^Vantrel64 .* script output: ' >/dev/null 2>&1" 50 ||
  fail "no script output window"
sleep 0.3
shot 2_script_running
[[ $(xdotool getwindowname "$W") == "$T/demo-tty:115200   Vantrel (LINUX)   (build: 12-july-2021)   RC5   script: menu_run.lua" ]] ||
  fail "caption: $(xdotool getwindowname "$W")"

# "stop script" takes the place of "run script…" while one runs.
open_menu
select_options_entry files "stop script"
xdotool key Return
wait_for "! xdotool search --name 'script: ' >/dev/null 2>&1" 50 ||
  fail "stop script left the name in the caption: $(xdotool getwindowname "$W")"
shot 3_stopped
# The output window says how it ended, under the log line (its text through
# the clipboard: select all, copy).
out_win=$(xdotool search --onlyvisible --name '^Vantrel64 .* script output: ' | head -1)
xdotool windowfocus --sync "$out_win" 2>/dev/null || true
xdotool mousemove --window "$out_win" 100 60 click 1
xdotool key ctrl+a ctrl+c
sleep 0.3
xclip -o -selection clipboard >"$T/output.txt" 2>/dev/null || true
[[ $(cat "$T/output.txt") == $'the board printed: SCRIPTED FROM THE MENU\nstopped' ]] ||
  fail "script output window: $(cat "$T/output.txt")"
echo "PASS: a script from the menu drove the demo device; the caption named it until stopped"
