#!/usr/bin/env bash
# The demo device's MOUSE command with real clicks in every encoding, and a
# numbered program pasted from the clipboard and listed back. Each part is
# reported as skipped (exit 77) while the build has no mouse reports or no
# paste, so it shows up as soon as they exist.
# Usage: bash demo_mouse_paste.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=demo_mouse_paste
here=$(dirname "$(readlink -f "$0")")
source "$here/device_session.bash"
source "$here/demo_session.bash"
enter_device_session "$@"

start_demo_and_program
skipped=()

# Cell (12, 5): the screen starts 2 pixels right of the window's edge and
# below the status line (16 pixels) and the frame (4); the click lands in
# the cell's middle.
measure_default_cell
CELL_X=$((WX + 2 + 11 * CELL_W + CELL_W / 2)) CELL_Y=$((WY + 20 + 4 * CELL_H + CELL_H / 2))
click_cell() {  # modifiers as xdotool key names, if any
  xdotool mousemove $CELL_X $CELL_Y
  local m
  for m in "$@"; do xdotool keydown "$m"; done
  xdotool click 1
  for m in "$@"; do xdotool keyup "$m"; done
  sleep 0.3
}
report() {  # one decoded report line as the demo prints it
  printf '  %-7s col 12 row  5%-16s %s' "$1" "$2" "$3"
}

demo_command mouse
sleep 0.5
click_cell
copy_screen
if ! grep -q '^  press ' "$T/screen.txt"; then
  skipped+=("mouse reports")
else
  want=("$(report press "" "ESC[M 32 44 37")")
  next_encoding() {  # the demo switches the mode; give the switch time to arrive
    xdotool type "$1"
    sleep 0.5
  }
  next_encoding " "  # presses and releases, single bytes
  click_cell ctrl
  want+=("$(report press " Ctrl" "ESC[M 48 44 37")" "$(report release " Ctrl" "ESC[M 51 44 37")")
  next_encoding "  "  # presses and releases, "<" decimal
  click_cell shift
  want+=("$(report press " Shift" "ESC[<4;12;5M")" "$(report release " Shift" "ESC[<4;12;5m")")
  next_encoding "  "  # presses and releases, plain decimal
  click_cell
  want+=("$(report press "" "ESC[32;12;5M")" "$(report release "" "ESC[35;12;5M")")
  printf '%s\n' "${want[@]}" >"$T/want.txt"
  expect_screen "[l for l in lines if l.startswith(('  press', '  release'))] == open('$T/want.txt').read().splitlines()" \
    "mouse reports decoded differently"
  shot 1_mouse
fi
xdotool key Return
expect_screen '"Mouse reports off." in lines' "MOUSE did not end"

# The paste engine's line mode against a device that echoes each line.
demo_command "10 PRINT 1"
printf '20 PRINT 2\n30 PRINT 3\n40 END\n' | xclip -selection clipboard
xdotool mousemove $SCREEN_X $SCREEN_Y
xdotool click 3
sleep 0.4
xdotool key Down Down Down Down Right Return  # "paste" > "from clipboard"
sleep 4
copy_screen
if ! grep -q '^20 PRINT 2$' "$T/screen.txt"; then
  skipped+=("paste")
else
  demo_command list
  expect_screen '"\n".join(lines).find("list\n10 PRINT 1\n20 PRINT 2\n30 PRINT 3\n40 END\n>") >= 0' \
    "the pasted program was not stored"
  shot 2_paste
fi

kill "$APP_PID"
if ((${#skipped[@]})); then
  echo "SKIP: this build has no ${skipped[*]}"
  exit 77
fi
echo "PASS: mouse reports and a pasted program through the demo device"
