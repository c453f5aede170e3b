#!/usr/bin/env bash
# Colours the user chooses, in the real window: "swap B/W" gives black text on
# a white screen in a white frame; the palette editor opens centred, laid out
# as its table says (the colour labels, the frame and the spin boxes found on
# the screenshot within two pixels), and a colour edited there and saved is
# the exact colour of text typed afterwards; a palette file beside the
# settings file colours the screen and the frame from the start.
# Usage: bash palette_colours.sh PATH-TO-Vantrel64   (VANTREL_BUILD_DIR: where the screenshots go)
set -euo pipefail
SHOT_PREFIX=palette_colours
source "$(dirname "$(readlink -f "$0")")/window_session.bash"
enter_window_session 1280x1024 "$@"
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
# Whether the w x h area at x, y of picture $1 holds a pixel of colour $6 (RRGGBB).
holds() { convert "$1" -crop "$4x$5+$2+$3" +repage -format %c histogram:info:- | grep -qi "#$6"; }

start_program() {
  "$exe" 2>"$tmp/stderr" &
  pid=$!
  wait_for "xdotool search --name '^Vantrel \\(LINUX\\)' >/dev/null 2>&1" 100 || fail "no window"
  win=$(xdotool search --name '^Vantrel \(LINUX\)' | head -1)
  sleep 0.7  # faded in
  eval "$(xdotool getwindowgeometry --shell "$win")"
  WX=$X WY=$Y WW=$WIDTH WH=$HEIGHT
  cw=$(((WW - 4) / 80)) ch=$(((WH - 20) / 24))
}
stop_program() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
}
# Opens the popup menu over the screen and presses the keys given. While
# offline the entries are: CONNECT, LOG to file, select/copy text, paste,
# screen font, font colour, dimmable text, palette editor, clear/reset, ...
menu() {
  xdotool mousemove $((WX + 400)) $((WY + 300)) click 3
  sleep 0.6
  xdotool key "$@"
  sleep 0.3
}
font_colour() { menu Down Down Down Down Down Down Right $(for ((i = 1; i < $1; i++)); do echo Down; done) Return; }
clear_text_layer() { menu Down Down Down Down Down Down Down Down Down Right Down Return; }
# Text typed offline is echoed to the screen; Return first takes the cursor
# to column 1.
type_text() {
  xdotool mousemove $((WX + 400)) $((WY + 300))
  xdotool key Return
  xdotool type --delay 30 "$1"
  sleep 0.5
}
shot() { import -window "$win" "$out/xvfb_palette_colours_$1.png"; echo "$out/xvfb_palette_colours_$1.png"; }
# Waits up to 5 s for the window to show pixel colour $3 at $1, $2.
wait_pixel() {
  wait_for "import -window $win $tmp/now.png && [[ \$(pixel $tmp/now.png $1 $2) == $3 ]]" 50 ||
    fail "no $3 at $1,$2"
}
# The area of the first four cells of the top row.
text_area() { echo "2 18 $((4 * cw)) $ch"; }

start_program
# "swap B/W", a cleared text layer, then text.
font_colour 8
clear_text_layer
wait_pixel $((WW / 2)) $((WH / 2)) FFFFFF
type_text "HHHH"
s=$(shot 1_swapped)
[[ $(pixel "$s" $((WW / 2)) $((WH / 2))) == FFFFFF ]] || fail "the screen is not white"
[[ $(pixel "$s" 0 $((16 + ch))) == FFFFFF ]] || fail "the frame is not white"
holds "$s" $(text_area) 000000 || fail "no black text"
holds "$s" $(text_area) FFFFFF || fail "no white around the text"

# The palette editor, centred, its own values shown (entry 0 black, 15 white).
menu Down Down Down Down Down Down Down Down Return
wait_for "xdotool search --name '^Palette Editor' >/dev/null 2>&1" 50 || fail "no palette editor"
dlg=$(xdotool search --name '^Palette Editor' | head -1)
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$dlg")"
DX=$X DY=$Y
(( WIDTH == 420 && HEIGHT == 348 )) || fail "editor size ${WIDTH}x${HEIGHT}"
(( DX == (1280 - 420) / 2 && DY == (1024 - 348) / 2 )) || fail "editor not centred: $DX,$DY"
d=$out/xvfb_palette_colours_2_editor.png
import -window "$dlg" "$d"
colours=(000000 800000 008000 808000 000080 800080 008080 C0C0C0
         808080 FF0000 00FF00 FFFF00 0000FF FF00FF 00FFFF FFFFFF)
# A box of colour $5 at x, y, w, h: its inside at two pixels from each edge
# has the colour, two pixels outside each edge does not.
box() {
  local x=$1 y=$2 w=$3 h=$4 c=$5 name=$6 px py
  for px in $((x + 2)) $((x + w - 3)); do
    [[ $(pixel "$d" $px $((y + h / 2))) == "$c" ]] || fail "$name: no $c at $px,$((y + h / 2))"
  done
  for py in $((y + 2)) $((y + h - 3)); do
    [[ $(pixel "$d" $((x + w / 2)) $py) == "$c" ]] || fail "$name: no $c at $((x + w / 2)),$py"
  done
  [[ $(pixel "$d" $((x - 2)) $((y + h / 2))) != "$c" ]] || fail "$name: wider on the left"
  [[ $(pixel "$d" $((x + w + 1)) $((y + h / 2))) != "$c" ]] || fail "$name: wider on the right"
  [[ $(pixel "$d" $((x + w / 2)) $((y - 2))) != "$c" ]] || fail "$name: taller at the top"
  [[ $(pixel "$d" $((x + w / 2)) $((y + h + 1))) != "$c" ]] || fail "$name: taller at the bottom"
}
for i in $(seq 0 15); do
  box $((i < 8 ? 32 : 144)) $((37 + 32 * (i % 8))) 110 30 "${colours[i]}" "Colour$i"
done
# The grey frame: its four sides, one pixel wide.
for p in "29 164" "256 164" "143 34" "143 293"; do
  [[ $(pixel "$d" $p) == 808080 ]] || fail "no frame at $p"
done
[[ $(pixel "$d" 31 20) != 808080 && $(pixel "$d" 30 164) != 808080 ]] || fail "frame too wide"
# The spin boxes' white fields start at their left edges.
for top in 37 86 135; do
  [[ $(pixel "$d" 340 $((top + 14))) == FFFFFF ]] || fail "no spin box at 336,$top"
  [[ $(pixel "$d" 333 $((top + 14))) != FFFFFF ]] || fail "spin box at $top starts left of 336"
done

# Entry 10 ("normal" Green) becomes 255, 128, 0; saved; "Green" as the font colour.
xdotool mousemove $((DX + 199)) $((DY + 37 + 64 + 15)) click 1
sleep 0.2
xdotool mousemove $((DX + 360)) $((DY + 51)) click 1 key ctrl+a type "255"
xdotool mousemove $((DX + 360)) $((DY + 100)) click 1 key ctrl+a type "128"
sleep 0.3
import -window "$dlg" "$out/xvfb_palette_colours_3_edited.png"
[[ $(pixel "$out/xvfb_palette_colours_3_edited.png" 146 120) == FF8000 ]] || fail "the edited label is not FF8000"
xdotool mousemove $((DX + 365)) $((DY + 321)) click 1  # "Save"
wait_for "! xdotool search --name '^Palette Editor' >/dev/null 2>&1" 50 || fail "the editor did not close"
font_colour 2
clear_text_layer
wait_pixel $((WW / 2)) $((WH / 2)) 000000
type_text "HHHH"
s=$(shot 4_edited_text)
holds "$s" $(text_area) FF8000 || fail "text is not in the edited colour"
! holds "$s" $(text_area) 00FF00 || fail "text still in the old green"
[[ $(pixel "$s" 0 $((16 + ch))) == 000000 ]] || fail "the frame is not black again"
stop_program

# A palette file beside the settings file: entry 0 dark blue, 15 orange. The
# run above kept its choices when it was ended (green text among them): the
# next start begins without them.
rm -f "$XDG_CONFIG_HOME/Vantrel64.cfg"
{
  echo "0x402000 dark blue"
  for i in $(seq 1 14); do echo "$i"; done
  echo "0x0080FF"
} >"$XDG_CONFIG_HOME/Vantrel64.pal"
start_program
wait_pixel $((WW / 2)) $((WH / 2)) 002040
type_text "HHHH"
s=$(shot 5_palette_file)
[[ $(pixel "$s" $((WW / 2)) $((WH / 2))) == 002040 ]] || fail "the screen is not the file's entry 0"
[[ $(pixel "$s" 0 $((16 + ch))) == 002040 ]] || fail "the frame is not the file's entry 0"
holds "$s" $(text_area) FF8000 || fail "text is not the file's entry 15"
stop_program
if [[ -s "$tmp/stderr" ]]; then
  cat "$tmp/stderr"
  fail "output on standard error"
fi
echo "PASS: swap B/W, the editor's layout and saved colour, the palette file"
