#!/usr/bin/env bash
# What scrolled away, in the real window: a device on a socat pair sends
# 50 000 numbered lines; the history view (Shift+F11) holds the last 10 000
# rows that left the screen and then the screen's rows, is scrolled back to
# its first kept line with Home, and finds a word with Ctrl+F; what it shows
# is read through its selection and the clipboard, and by pixels, its find's
# highlight and text share the screen's cells. Then "LF as CR LF",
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
source "$(dirname "$(readlink -f "$0")")/options_menu.bash"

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
wait_for "xdotool search --name '^Vantrel64 .* history$' >/dev/null 2>&1" 50 || fail "no history view"
H=$(xdotool search --name '^Vantrel64 .* history$' | head -1)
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
# Ctrl+C at once, the focus still in the find field, copies the match too.
echo "not copied" | xclip -selection clipboard -i
xdotool key ctrl+c
expect_clipboard 'text == "line 45000"' "Ctrl+C in the find field did not copy the match"
echo "not copied" | xclip -selection clipboard -i
xdotool key shift+Tab ctrl+c
expect_clipboard 'text == "line 45000"' "the word was not found"
xdotool key Escape
wait_for "! xdotool search --onlyvisible --name '^Vantrel64 .* history$' >/dev/null 2>&1" 30 ||
  fail "Escape did not close the history view"

# --- on the screen's cells: a find at columns 1, 40 and 80 ----------------------
# Each match's highlight is exactly one cell, the glyph's ink lies inside it,
# and the three cells lie 39 and 79 cells apart, as on the screen.
measure_default_cell
printf '\033[2J\033[1;1HQ\033[1;40HQ\033[1;80HQ' >&3
sleep 0.5
xdotool mousemove $SCREEN_X $SCREEN_Y
xdotool keydown shift keydown F11 keyup F11 keyup shift
wait_for "xdotool search --onlyvisible --name '^Vantrel64 .* history$' >/dev/null 2>&1" 50 ||
  fail "no history view the second time"
sleep 0.5
H=$(xdotool search --onlyvisible --name '^Vantrel64 .* history$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$H")"
HX=$X HY=$Y HW=$WIDTH
import -window root "$T/cells_none.png"
xdotool key ctrl+f
xdotool type --delay 20 "Q"
xdotool key Return
sleep 0.3
import -window root "$T/cells_1.png"
shot 7_found_at_column_1
xdotool key F3
sleep 0.3
import -window root "$T/cells_40.png"
shot 8_found_at_column_40
xdotool key F3
sleep 0.3
import -window root "$T/cells_80.png"
shot 9_found_at_column_80
python3 - "$T" "$HX" "$HY" "$HW" "$CELL_W" "$CELL_H" <<'PY' || fail "the find's highlight and the text are not on the same cells"
import subprocess, sys
t, hx, hy, hw, cw, ch = sys.argv[1], *map(int, sys.argv[2:])
def load(name):
    raw = subprocess.run(["convert", f"{t}/{name}.png", "rgb:-"], capture_output=True, check=True).stdout
    return lambda x, y: raw[(y * 1280 + x) * 3:(y * 1280 + x) * 3 + 3]
none = load("cells_none")
xs, ys = range(hx, hx + hw), range(hy, hy + 24 * ch)  # the view's lines
lefts = []
for col in (1, 40, 80):
    shot = load(f"cells_{col}")
    changed = [(x, y) for y in ys for x in xs if shot(x, y) != none(x, y)]
    if not changed:
        sys.exit(print(f"column {col}: nothing highlighted"))
    l, r = min(x for x, _ in changed), max(x for x, _ in changed)
    top, bottom = min(y for _, y in changed), max(y for _, y in changed)
    # Dark pixels on the line, up to five cells either side (the text's
    # first column is where the first highlight begins).
    near = range(max(lefts[0] if lefts else l, l - 5 * cw), min((lefts[0] if lefts else l) + 80 * cw, r + 1 + 5 * cw))
    ink = [x for y in range(top, bottom + 1) for x in near if sum(shot(x, y)) < 3 * 96]
    print(f"column {col}: highlight {r - l + 1}x{bottom - top + 1} at {l},{top}; ink from {min(ink, default=-1)} to {max(ink, default=-1)}")
    if (r - l + 1, bottom - top + 1) != (cw, ch) or len(ink) < 5 or min(ink) < l or max(ink) > r:
        sys.exit(1)
    lefts.append(l)
if [x - lefts[0] for x in lefts] != [0, 39 * cw, 79 * cw]:
    sys.exit(print("cells not on the screen's grid:", lefts))
PY
xdotool key Escape
wait_for "! xdotool search --onlyvisible --name '^Vantrel64 .* history$' >/dev/null 2>&1" 30 ||
  fail "Escape did not close the history view"

# --- bare line feeds with "LF as CR LF" on --------------------------------------
printf '\033[2J\033[1;1H' >&3
xdotool mousemove $SCREEN_X $SCREEN_Y click 3
sleep 0.5
select_options_entry "keys and line endings" "LF as CR LF"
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
echo "PASS: the history view holds, scrolls back to and finds what scrolled away, on the screen's cells; LF as CR LF"
