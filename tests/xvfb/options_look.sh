#!/usr/bin/env bash
# The OPTIONS submenu in the real window: its groups (screenshots of OPTIONS
# and of "keys and line endings" with its radio choices), every entry found
# where tests/support/options_menu.txt lists it, and an added window from
# the menu ("send line…") titled "Vantrel64 – send line" on the X server,
# inside the screen and closed by Escape.
# Usage: bash options_look.sh PATH-TO-Vantrel64   (VANTREL_BUILD_DIR: where the screenshots go)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
SHOT_PREFIX=options_look
source "$here/window_session.bash"
source "$here/options_menu.bash"
enter_window_session 1280x1024 "$@"
mkdir -p "$HOME"

"$exe" 2>"$tmp/stderr" &
pid=$!
win=
wait_for 'win=$(xdotool search --name "^Vantrel \(LINUX\)" 2>/dev/null | head -1); [[ -n $win ]]' 100 ||
  fail "no window appeared"
sleep 0.6  # faded in
eval "$(xdotool getwindowgeometry --shell "$win")"
SX=$((X + 400)) SY=$((Y + 200))
open_menu() {
  xdotool windowfocus --sync "$win" mousemove $SX $SY click 3
  sleep 0.5
}

# --- OPTIONS, then the group with the radio choices ---------------------------
open_menu
xdotool key Up Up Up Right
sleep 0.4
shot 1_options
xdotool key Escape Escape
sleep 0.3
open_menu
select_options_entry "keys and line endings" "Enter sends LF"
shot 2_keys_and_line_endings
xdotool key Escape Escape Escape
sleep 0.3

# --- "send line…" from its group: the title the window system shows ------------
open_menu
select_options_entry "monitor and views" "send line…"
shot 3_monitor_and_views
xdotool key Return
title="Vantrel64 – send line"
line=
wait_for 'line=$(xdotool search --onlyvisible --name "send line$" 2>/dev/null | head -1); [[ -n $line ]]' 50 ||
  fail "the menu entry opened no send line"
sleep 0.5
shot 4_send_line
[[ $(xdotool getwindowname "$line") == "$title" ]] || fail "title: '$(xdotool getwindowname "$line")', not '$title'"
eval "$(xdotool getwindowgeometry --shell "$line")"
((X >= 0 && Y >= 0 && X + WIDTH <= 1280 && Y + HEIGHT <= 1024)) ||
  fail "the send line stands outside the screen: ${X},${Y} ${WIDTH}x${HEIGHT}"
xdotool windowfocus --sync "$line" key Escape
wait_for '[[ -z $(xdotool search --onlyvisible --name "send line$" 2>/dev/null) ]]' 30 ||
  fail "Escape left the send line open"

open_menu
xdotool key Up Up Return  # "exit"
wait_for "! kill -0 $pid 2>/dev/null" 100 || fail "did not exit"
wait "$pid" || fail "exit status $?"
pid=
if grep -v "^QStandardPaths\|propagateSizeHints\|window opacity" "$tmp/stderr" | grep -q .; then
  cat "$tmp/stderr"
  fail "output on standard error"
fi
echo "PASS: OPTIONS in its groups, an entry found by its list, the added window titled, inside and closed by Escape"
