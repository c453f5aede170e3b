#!/usr/bin/env bash
# What scrolled away, in the real window: a device on a socat pair sends
# 50 000 numbered lines; the history view (Shift+F11) holds the last 10 000
# rows that left the screen and then the screen's rows, is scrolled back to
# its first kept line with Home, and finds a word with Ctrl+F; what it shows
# is read through its selection and the clipboard. Then "LF as CR LF",
# switched on in the OPTIONS submenu, turns a device's bare line feeds into
# straight lines, read through copy mode. Screenshots go to $VANTREL_BUILD_DIR.
# Usage: bash history_and_line_endings.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=history_and_line_endings
source "$(dirname "$(readlink -f "$0")")/device_session.bash"
enter_device_session "$@"
source "$(dirname "$(readlink -f "$0")")/demo_session.bash"  # copy_screen

start_device_pair
exec 3<>"$T/ttyV1"  # the device side, kept open
start_program_on_device
SCREEN_X=$((WX + 400)) SCREEN_Y=$((WY + 200))
xdotool mousemove $SCREEN_X $SCREEN_Y

# The clipboard's text, once it holds the Python check $1 (on `text`).
expect_clipboard() {
  local i
  for i in 1 2 3 4 5; do
    xclip -o -selection clipboard >"$T/clip.txt" 2>/dev/null || true
    if python3 -c "import sys; text = open(sys.argv[1], encoding='utf-8').read(); sys.exit(0 if ($1) else 1)" "$T/clip.txt"; then
      return 0
    fi
    sleep 0.3
  done
  fail "$2; the clipboard holds: $(head -c 300 "$T/clip.txt")"
}

# --- 50 000 lines; 49 977 leave the screen, the last 10 000 of them stay -------
python3 -c '
import sys
sys.stdout.buffer.write(b"".join(b"line %05d of the stream\r\n" % i for i in range(1, 50001)))' >"$T/lines.bin"
cat "$T/lines.bin" >&3
sleep 4
shot 1_received
xdotool keydown shift keydown F11 keyup F11 keyup shift
wait_for "xdotool search --name '^Vantrel64 history$' >/dev/null 2>&1" 50 || fail "no history view"
H=$(xdotool search --name '^Vantrel64 history$' | head -1)
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$H")"
HX=$X HY=$Y
shot 2_history_at_the_end
# Everything it holds: the first kept row, the last line, then the screen's empty row.
xdotool key ctrl+a ctrl+c
expect_clipboard 'text.split("\n")[0] == "line 39978 of the stream" and text.rstrip("\n").split("\n")[-1] == "line 50000 of the stream" and len(text.split("\n")) == 10000 + 24' \
  "the history view does not hold the last 10 000 rows and the screen"

# Home: the first kept line at the top; a drag over it selects and copies it.
xdotool key Home
sleep 0.3
shot 3_history_at_the_start
xdotool mousemove $((HX + 4)) $((HY + 6)) mousedown 1 mousemove $((HX + 300)) $((HY + 8)) mouseup 1
xdotool key ctrl+c
expect_clipboard 'text.startswith("line 39978 of")' "Home did not scroll back to the first kept line"

# Ctrl+F, a word, Enter: found and selected; back in the view, Ctrl+C copies it.
xdotool key ctrl+f
xdotool type --delay 20 "LINE 45000"
xdotool key Return
sleep 0.3
shot 4_found
xdotool key shift+Tab ctrl+c
expect_clipboard 'text == "line 45000"' "the word was not found"
xdotool key Escape
wait_for "! xdotool search --onlyvisible --name '^Vantrel64 history$' >/dev/null 2>&1" 30 ||
  fail "Escape did not close the history view"

# --- bare line feeds with "LF as CR LF" on --------------------------------------
printf '\033[2J\033[1;1H' >&3
xdotool mousemove $SCREEN_X $SCREEN_Y click 3
sleep 0.5
# Up from a fresh menu: its caption line, "exit", then "OPTIONS", which
# opens at its first entry; Up goes round to its last ("keys and about…"),
# then "copy screen picture", "save screen as PNG", the three Enter choices,
# "CR as CR LF" and "LF as CR LF".
xdotool key Up Up Up Right
sleep 0.4
xdotool key Up Up Up Up Up Up Up Up
sleep 0.3
shot 5_options_menu
xdotool key Return
sleep 0.3
printf 'one\ntwo\nthree\n' >&3
sleep 0.5
shot 6_straight_lines
copy_screen
python3 - "$T/screen.txt" <<'PY' || fail "bare line feeds do not give straight lines: $(head -4 "$T/screen.txt")"
import sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
sys.exit(0 if lines[:3] == ["one", "two", "three"] else 1)
PY
echo "PASS: the history view holds, scrolls back to and finds what scrolled away; LF as CR LF"
