#!/usr/bin/env bash
# What a newcomer meets in the real window: the popup menu with the hotkeys
# in its shortcut column (screenshots of the menu and its "clear/reset"
# submenu), "keys and about…" in OPTIONS and Shift+F1 opening the keys box,
# and "LOG to file" starting in the home folder with a dated name: Return
# alone saves the log there, and the folder is remembered in the options file;
# the configuration folder then holds the program's own files only.
# Usage: bash keys_and_dialogs.sh PATH-TO-Vantrel64   (VANTREL_BUILD_DIR: where the screenshots go)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
SHOT_PREFIX=keys_and_dialogs
source "$here/window_session.bash"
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

others() { xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "$win" || true; }
open_menu() {
  xdotool mousemove $SX $SY click 3
  sleep 0.5
}

# --- the menu, and "clear/reset", whose four entries all have hotkeys ----------
# Offline: CONNECT, LOG to file, select/copy text, paste, screen font, font
# colour, dimmable text, palette editor, clear/reset.
open_menu
shot 1_menu
xdotool key Down Down Down Down Down Down Down Down Down Right
sleep 0.4
shot 2_clear_reset
xdotool key Escape Escape
sleep 0.3

# --- "keys and about…", the last entry of OPTIONS (above "exit"), then Shift+F1
open_menu
xdotool key Up Up Up Right  # OPTIONS opened at its first entry
sleep 0.4
xdotool key Up  # round to its last, however many it holds
sleep 0.2
shot 3_options
xdotool key Return
wait_for '[[ -n $(xdotool search --onlyvisible --name "keys and about" 2>/dev/null) ]]' 50 ||
  fail "the menu entry opened no keys box"
sleep 0.5
shot 4_keys_box
box=$(xdotool search --onlyvisible --name "keys and about" | head -1)
xdotool windowfocus --sync "$box" key Escape
wait_for '[[ -z $(xdotool search --onlyvisible --name "keys and about" 2>/dev/null) ]]' 30 ||
  fail "Escape left the keys box open"
xdotool windowfocus --sync "$win"
sleep 0.3
xdotool keydown shift keydown F1 keyup F1 keyup shift
wait_for '[[ -n $(xdotool search --onlyvisible --name "keys and about" 2>/dev/null) ]]' 50 ||
  fail "Shift+F1 opened no keys box"
box=$(xdotool search --onlyvisible --name "keys and about" | head -1)
xdotool windowfocus --sync "$box" key Escape
sleep 0.3

# --- "LOG to file": the home folder and a dated name; Return takes them --------
log=$HOME/Vantrel64-$(date +%F).log
xdotool windowfocus --sync "$win"
open_menu
xdotool key Down Down Return
wait_for '[[ -n $(others ".") ]]' 50 || fail "no save dialog"
sleep 0.8
shot 5_save_dialog
xdotool key Return
wait_for "[[ -e '$log' ]]" 50 || fail "Return in the save dialog did not start $log"
sleep 0.3
open_menu
xdotool key Down Down Return  # "STOP logging"
sleep 0.3
open_menu
xdotool key Up Up Return  # "exit"
wait_for "! kill -0 $pid 2>/dev/null" 100 || fail "did not exit"
wait "$pid" || fail "exit status $?"
pid=
grep -qx "dialogs.log.folder = $HOME" "$XDG_CONFIG_HOME/Vantrel64.options" ||
  fail "the log folder was not remembered: $(cat "$XDG_CONFIG_HOME/Vantrel64.options" 2>&1)"
# The configuration folder holds the program's own files and nothing else:
# Qt's file dialog would leave QtProject.conf (and its lock) there.
others_files=$(cd "$XDG_CONFIG_HOME" && ls -A | grep -v '^Vantrel64\.' || true)
[[ -z $others_files ]] || fail "files that are not the program's in the configuration folder: $others_files"
if grep -v "^QStandardPaths\|propagateSizeHints\|window opacity" "$tmp/stderr" | grep -q .; then
  cat "$tmp/stderr"
  fail "output on standard error"
fi
echo "PASS: hotkeys in the menu, the keys box from OPTIONS and Shift+F1, the log dialog at home"
