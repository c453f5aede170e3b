#!/usr/bin/env bash
# The real window sends a file by XMODEM-1K: OPTIONS "send file…", the
# protocol (XMODEM-1K, the first choice), the file dialog, then the progress
# window, seen on a screenshot while rx on the device side receives; the file
# arrives byte for byte (XMODEM pads its last block: a whole number of blocks
# is sent here), the end line says what was sent, the screen goes on.
# Usage: bash file_transfer_menu.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
HERE=$(dirname "$(readlink -f "$0")")
SHOT_PREFIX=file_transfer_menu
source "$HERE/device_session.bash"
source "$HERE/options_menu.bash"
enter_device_session "$@"

if ! command -v sx >/dev/null || ! command -v rx >/dev/null; then
  echo "SKIP: lrzsz is not installed"
  exit 77
fi

start_device_pair
mkdir -p "$T/ours" "$T/device"
head -c 65536 /dev/urandom >"$T/ours/blink.bin"
start_program_on_device
xdotool mousemove $((WX + 400)) $((WY + 200))

xdotool click 3
sleep 0.5
select_options_entry files "send file…"
shot 1_menu
xdotool key Return
wait_for "xdotool search --name 'Vantrel64 .* send file$' >/dev/null 2>&1" 50 || fail "no protocol choice"
sleep 0.3
shot 2_protocol
xdotool key Return  # XMODEM-1K, proposed first
wait_for "xdotool search --onlyvisible --name 'Vantrel64 .* send file$' >/dev/null 2>&1" 50 || fail "no file dialog"
sleep 0.5
xdotool type --delay 10 "$T/ours/blink.bin"
shot 3_file_dialog
xdotool key Return
wait_for "xdotool search --onlyvisible --name 'Vantrel64 .* file transfer$' >/dev/null 2>&1" 50 ||
  fail "no progress window"
# The board's receive starts now (lrzsz's rx asks for the first block at
# once, then only every 14 s).
python3 "$HERE/device_engine.py" "$T/ttyV1" "$T/device" rx -c blink.bin &
DEVICE=$!
PIDS+=($DEVICE)
wait_for "[[ -s $T/device/blink.bin ]]" 100 || fail "rx received nothing"
shot 4_progress
wait "$DEVICE" || fail "rx ended with status $?: $(cat "$T/device/engine.log")"
cmp "$T/ours/blink.bin" "$T/device/blink.bin" || fail "the file differs"
wait_for "grep -q '^sent blink.bin, 65536 bytes in ' $T/app.log" 50 || fail "no end line: $(cat "$T/app.log")"
sleep 0.3
shot 5_done
grep '^sent blink.bin' "$T/app.log"
kill -0 "$APP_PID" || fail "the program ended"
echo "PASS: XMODEM-1K from the menu to rx, the file identical"
