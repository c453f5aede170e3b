#!/usr/bin/env bash
# Console mode in the real window. A shell on a pseudo-terminal
# (TERM=xterm-256color, as the README says to set on the board) runs a dialog
# menu, which asks for application cursor keys; Down, Down and Enter, typed
# in the window, choose its third item. Then a device sends a UTF-8 line to
# the program started with --console, and the same glyphs as code-page bytes
# to the program without it: the two rows must be the same pixels.
# Screenshots go to $VANTREL_BUILD_DIR.
# Usage: bash console_shell_dialog.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=console_shell_dialog
source "$(dirname "$(readlink -f "$0")")/device_session.bash"
enter_device_session "$@"

command -v dialog >/dev/null || {
  echo "SKIP: dialog is not installed"
  exit 77
}

# --- a shell on the pseudo-terminal, a dialog menu driven by arrow keys ------
cat >"$T/menu.sh" <<EOF
dialog --menu "Boot target:" 12 40 4 1 Linux 2 "U-Boot shell" 3 Recovery 4 "Memory test" 2>"$T/choice"
echo "chosen \$(cat "$T/choice")"
EOF
TERM=xterm-256color LANG=C.UTF-8 PS1='board$ ' HOME=$T/home \
  socat "PTY,link=$T/ttyV0,raw,echo=0" "EXEC:bash --norc --noprofile -i,pty,setsid,ctty,stderr,sane" \
  2>"$T/socat.log" &
PIDS+=($!)
wait_for "[[ -e $T/ttyV0 ]]" 50 || fail "the shell's pseudo-terminal did not appear"
start_program_on_device --console
xdotool getwindowname "$W" | grep -q 'console mode' ||
  fail "the caption does not show console mode: $(xdotool getwindowname "$W")"
measure_default_cell
TOP=$((WY + WH - 24 * CELL_H))  # the screen lies below the status line
# The colour of the screen's pixel x, y as #RRGGBB.
pixel() {
  import -window root png:- 2>/dev/null | convert - -crop "1x1+$1+$2" txt:- 2>/dev/null |
    grep -o '#[0-9A-F]\{6\}' | head -1
}
xdotool mousemove $((WX + 400)) $((WY + 200))
xdotool type --delay 20 "bash $T/menu.sh"
xdotool key Return
# dialog's blue background (drawn once it has asked for application keys).
wait_for '[[ $(pixel $((WX + 3)) $((TOP + 3))) == "#000080" ]]' 100 || fail "no dialog menu"
shot 1_menu
xdotool key Down Down
shot 2_third_item
xdotool key Return
wait_for "[[ -s $T/choice ]]" 50 || fail "dialog did not end"
[[ $(cat "$T/choice") == 3 ]] || fail "dialog chose '$(cat "$T/choice")', not item 3"
shot 3_chosen
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null || true

# --- a UTF-8 line against the same glyphs as code-page bytes -----------------
rm -f "$T/ttyV0"
start_device_pair
# Row 5: "Grüße ┌──┬─┐ ½ αß │", in UTF-8 and in code page 437.
UTF8='Gr\303\274\303\237e \342\224\214\342\224\200\342\224\200\342\224\254\342\224\200\342\224\220 \302\275 \316\261\303\237 \342\224\202'
CP437='Gr\201\341e \332\304\304\302\304\277 \253 \340\341 \263'
row_picture() {  # $1: the screenshot, $2: the crop of row 5 (the screen lies below the status line)
  local top=$((WY + WH - 24 * CELL_H))
  convert "$1" -crop "$((80 * CELL_W))x${CELL_H}+$((WX))+$((top + 4 * CELL_H))" +repage "$2"
}
for mode in console design; do
  if [[ $mode == console ]]; then start_program_on_device --console; else start_program_on_device; fi
  exec 3<>"$T/ttyV1"
  printf '\033[2J\033[5;1H' >&3
  if [[ $mode == console ]]; then
    printf "$UTF8" >&3
    # Row 7, for the screenshot: glyphs the code page lacks, from the font or its fallback.
    printf '\033[7;1H\342\227\217 ssh.service \342\234\223 \346\227\245\346\234\254\350\252\236 \316\251 \342\206\222' >&3
  else
    printf "$CP437" >&3
  fi
  printf '\033[20;1H' >&3  # the cursor far from row 5
  # Until row 5 shows something (the line comes in one write, drawn at once).
  wait_for '(( $(import -window root png:- | convert - -crop "$((80 * CELL_W))x${CELL_H}+$WX+$((WY + WH - 20 * CELL_H))" -format %k info:) > 1 ))' 50 ||
    fail "row 5 was not drawn in $mode mode"
  shot "4_$mode"
  row_picture "$OUT/xvfb_${SHOT_PREFIX}_4_$mode.png" "$OUT/xvfb_${SHOT_PREFIX}_5_row_$mode.png"
  exec 3>&-
  kill "$APP_PID"
  wait "$APP_PID" 2>/dev/null || true
done
diff_pixels=$(compare -metric AE "$OUT/xvfb_${SHOT_PREFIX}_5_row_console.png" "$OUT/xvfb_${SHOT_PREFIX}_5_row_design.png" null: 2>&1 || true)
[[ $diff_pixels == 0 ]] || fail "the UTF-8 row differs from the code-page glyphs in $diff_pixels pixels"
# And it is not an empty row.
colours=$(convert "$OUT/xvfb_${SHOT_PREFIX}_5_row_console.png" -format %k info:)
((colours > 1)) || fail "row 5 shows nothing"
echo "PASS"
