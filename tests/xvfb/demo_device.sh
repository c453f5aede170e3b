#!/usr/bin/env bash
# The demo device in the real window: the program connects to vantrel-demo
# from the command line, and each of the demo's commands is typed and its
# answer read back from the screen through copy mode. Screenshots of each
# stage go to $VANTREL_BUILD_DIR.
# Usage: bash demo_device.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=demo_device
here=$(dirname "$(readlink -f "$0")")
source "$here/device_session.bash"
source "$here/demo_session.bash"
enter_device_session "$@"

start_demo_and_program
shot 1_connected
expect_screen 'lines[1] == "Vantrel64 demo device, 115200 baud. Type HELP and press Enter." and lines[2] == ">"' \
  "no greeting"

demo_command help
expect_screen '"  COLOURS   a test card: every colour, attribute and box-drawing character" in lines and lines[14] == ">"' \
  "HELP lists no commands"

# The answer names the row the question was asked on, column 29 (after the text).
demo_command cursor
expect_screen 'any(re.fullmatch(r"Asking where the cursor is: Cursor at row (\d+), column 29 \(answer ESC\[\1;29R\)", l) and int(re.match(r"\D*(\d+)", l).group(1)) == i + 1 for i, l in enumerate(lines))' \
  "CURSOR: no answer, or not the cursor's row"

demo_command size
measure_default_cell
LAYER_W=$((80 * CELL_W)) LAYER_H=$((24 * CELL_H))
expect_screen "\"Graphics layer $LAYER_W x $LAYER_H pixels: cells of $CELL_W x $CELL_H (answer $LAYER_W, $LAYER_H<0D>)\" in lines" \
  "SIZE: no answer"

demo_command bell
expect_screen '"Bell (BEL, 0x07)." in lines' "BELL"

# Program lines, typed out of order; LIST prints them sorted.
demo_command "20 PRINT 2"
demo_command "10 PRINT 1"
demo_command "30 END"
demo_command "20"
demo_command list
expect_screen '"\n".join(lines).find("list\n10 PRINT 1\n30 END\n>") >= 0' "LIST"

# The mouse command's modes switch with SPACE; Enter ends.
demo_command mouse
xdotool type " "
expect_screen 'any(l.startswith("Mouse 1/6: presses only, single bytes") for l in lines) and lines[-1].startswith("Mouse 2/6: presses and releases, single bytes") or lines[-2].startswith("Mouse 2/6")' \
  "MOUSE"
xdotool key Return
expect_screen '"Mouse reports off." in lines' "MOUSE did not end"

demo_command colours
expect_screen 'lines[0] == " Vantrel64 test card: 8 colours, their dim half, attributes, box drawing" and lines[7].startswith(" ground    40-47 black red green")' \
  "COLOURS"
shot 2_test_card

demo_command draw
sleep 4  # the animation
expect_screen "\"Drawn on a $LAYER_W x $LAYER_H layer. Menu \\\"clear/reset\\\" > \\\"graphics layer\\\" clears it.\" in lines" \
  "DRAW"
shot 3_drawing
import -window "$W" "$T/window.png"
# The middle of the filled triangle, the layer's middle, is the yellow ink;
# the layer starts 2 pixels right and 20 down in the window.
middle=$(convert "$T/window.png" -format "%[pixel:p{$((2 + LAYER_W / 2)),$((20 + LAYER_H / 2))}]" info:)
[[ $middle == yellow || $middle == "srgb(255,255,0)" ]] || fail "DRAW: the triangle's middle is $middle"

kill "$APP_PID"
wait_for "! kill -0 $APP_PID 2>/dev/null" 50 || fail "the program did not close"
echo "PASS: the demo device's commands in the real window"
