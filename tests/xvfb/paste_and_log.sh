#!/usr/bin/env bash
# The real window end to end with an echoing device (a socat pty pair played
# by this script; it echoes every byte and turns CR into CR LF, as a BASIC
# board does): paste a 300-line BASIC program from a file through the menu
# and from the clipboard through Alt+P, checking the exact bytes the device
# receives and the paste field's countdown; cancel a paste with Alt+Z; then
# log a mixed stream to a file that already exists (the save dialog asks
# first), pause and resume with Alt+L, and compare the file byte for byte.
# Screenshots of each stage go to $VANTREL_BUILD_DIR.
# Usage: bash paste_and_log.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
HERE=$(dirname "$(readlink -f "$0")")
PROGRAM=$HERE/paste_program.bas
SHOT_PREFIX=paste_and_log
source "$HERE/device_session.bash"
enter_device_session "$@"

start_device_pair
record_device_bytes --echo

# The cleaning, written out independently: $1 "file" (read as lines first)
# or "text"; the source on stdin, the cleaned bytes on stdout.
clean() {
  python3 -c '
import re, sys
data = sys.stdin.buffer.read()
if sys.argv[1] == "file":
    lines = re.split(rb"\r\n|\r|\n", data)
    if lines and lines[-1] == b"":
        lines.pop()
    data = b"".join(l + b"\n" for l in lines)
data = bytes(b & 0x7F for b in data)
data = data.replace(b"\r\n", b"\r").replace(b"\n", b"\r")
data = bytes(b for b in data if b >= 32 or b in (9, 13, 26))
data = re.sub(rb" +\r", b"\r", data).rstrip(b" ")
sys.stdout.buffer.write(data)' "$1"
}

rx_size() { stat -c %s "$T/rx.bin"; }

# Waits up to $2 seconds for the device to have received exactly file $1.
expect_rx_file() {
  python3 - "$T/rx.bin" "$1" "$2" <<'PY' || fail "device bytes differ"
import sys, time
want = open(sys.argv[2], "rb").read()
deadline = time.time() + float(sys.argv[3])
while time.time() < deadline:
    got = open(sys.argv[1], "rb").read()
    if got == want:
        sys.exit(0)
    if len(got) > len(want) or not want.startswith(got):
        break
    time.sleep(0.1)
got = open(sys.argv[1], "rb").read()
n = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b), min(len(got), len(want)))
print(f"device received {len(got)} bytes, expected {len(want)}; first difference at {n}")
print("received:", repr(got[max(0, n - 40):n + 40]))
print("expected:", repr(want[max(0, n - 40):n + 40]))
sys.exit(1)
PY
}

# The paste field (Label7, 2 pixels right of its left edge 454, 65 x 14 at
# the top): a crop of the screen, and whether it shows the field's colours.
field_crop() { convert "$1" -crop "65x14+$((WX + 456))+$WY" +repage "$2"; }
field_shown() { convert "$1" -format %c histogram:info:- | grep -qiE '#00FF00|#00FFFF'; }

open_menu() {
  xdotool mousemove $SCREEN_X $SCREEN_Y click 3
  sleep 0.5
}
# While online the menu starts DISCONNECT, LOG to file, select/copy text,
# paste (STOP logging and CANCEL paste are hidden).
menu_paste_from_file() {
  open_menu
  xdotool key Down Down Down Down Right
  sleep 0.3
  xdotool key Down
  shot "$1_menu"
  xdotool key Return
  wait_for "xdotool search --onlyvisible --name '.' | grep -vqx '$W'" 50 || fail "no file dialog"
  sleep 0.5
  xdotool type --delay 10 "$2"
  shot "$1_dialog"
  xdotool key Return
}

start_program
SCREEN_X=$((WX + 400)) SCREEN_Y=$((WY + 200))
connect_through_dialog
xdotool mousemove $SCREEN_X $SCREEN_Y
xdotool windowfocus "$W"
sleep 0.3

# --- a 300-line program from a file, through the menu --------------------------
clean file <"$PROGRAM" >"$T/want1.bin"
[[ $(tr -cd '\r' <"$T/want1.bin" | wc -c) == 300 ]] || fail "fixture is not 300 lines"
menu_paste_from_file 1_file "$PROGRAM"
START=$(date +%s%N)
wait_for "[[ \$(rx_size) -gt 2000 ]]" 100 || fail "the paste did not start"
shot 1_file_sending_a
sleep 0.4
shot 1_file_sending_b
field_crop "$OUT/xvfb_${SHOT_PREFIX}_1_file_sending_a.png" "$T/field_a.png"
field_crop "$OUT/xvfb_${SHOT_PREFIX}_1_file_sending_b.png" "$T/field_b.png"
field_shown "$T/field_a.png" || fail "no paste field while sending"
field_shown "$T/field_b.png" || fail "no paste field while sending"
[[ $(compare -metric AE "$T/field_a.png" "$T/field_b.png" null: 2>&1 || true) != 0 ]] ||
  fail "the paste field did not count down"
expect_rx_file "$T/want1.bin" 60
echo "file paste: $(wc -c <"$T/want1.bin") bytes, 300 lines in $((($(date +%s%N) - START) / 1000000)) ms"
sleep 0.5
shot 1_file_done
field_crop "$OUT/xvfb_${SHOT_PREFIX}_1_file_done.png" "$T/field_done.png"
if field_shown "$T/field_done.png"; then fail "the paste field stayed after the paste"; fi

# --- the same program from the clipboard, through Alt+P ------------------------
# With an eight-bit letter on the first line: é is C3 A9 in UTF-8, sent as "C)".
{ printf '5 REM caf\xc3\xa9  \n'; cat "$PROGRAM"; } >"$T/clip.txt"
xclip -quiet -selection clipboard -t UTF8_STRING -i "$T/clip.txt" >/dev/null 2>&1 &
PIDS+=($!)
sleep 0.3
clean text <"$T/clip.txt" >"$T/want2.bin"
cat "$T/want1.bin" "$T/want2.bin" >"$T/want12.bin"
xdotool keydown alt key p keyup alt
expect_rx_file "$T/want12.bin" 60
head -c 20 "$T/want2.bin" | grep -q '^5 REM cafC)' || fail "the clipboard's 8-bit bytes"
shot 2_clipboard_done

# --- cancel in the middle --------------------------------------------------------
BEFORE=$(rx_size)
xdotool keydown alt key p keyup alt
wait_for "[[ \$(rx_size) -gt $((BEFORE + 3000)) ]]" 100 || fail "the second paste did not run"
xdotool keydown alt key z keyup alt
sleep 0.3
AT_CANCEL=$(rx_size)
sleep 1
shot 3_cancelled
[[ $(rx_size) == "$AT_CANCEL" ]] || fail "bytes still sent after the cancel"
python3 - "$T/rx.bin" "$T/want12.bin" "$T/want2.bin" "$BEFORE" <<'PY' || fail "cancelled paste is not a prefix"
import sys
got = open(sys.argv[1], "rb").read()
first = open(sys.argv[2], "rb").read()
text = open(sys.argv[3], "rb").read()
start = int(sys.argv[4])
part = got[start:]
sys.exit(0 if got[:start] == first and 0 < len(part) < len(text) and text.startswith(part) else 1)
PY
field_crop "$OUT/xvfb_${SHOT_PREFIX}_3_cancelled.png" "$T/field_cancel.png"
if field_shown "$T/field_cancel.png"; then fail "the paste field stayed after the cancel"; fi

# --- the log: an existing file, the save dialog's question, pause and resume --
LOG=$T/session.log
printf 'OLD CONTENTS' >"$LOG"
open_menu
xdotool key Down Down Return  # "LOG to file"
wait_for "xdotool search --onlyvisible --name '.' | grep -vqx '$W'" 50 || fail "no save dialog"
sleep 0.5
xdotool type --delay 10 "$LOG"
xdotool key Return
sleep 0.8
shot 4_overwrite_question
[[ $(cat "$LOG") == "OLD CONTENTS" ]] || fail "the file was emptied before the question was answered"
xdotool key alt+y
wait_for "[[ ! -s $LOG ]]" 30 || fail "the log file was not started empty"
sleep 0.3
dev() { printf "$1" >"$T/ttyV1"; sleep 0.6; }
dev 'Log line 1\r\n\033[2J\033[1;31mred\033[0m text\a\r\n'
dev '\020CLEAR 0,0,799,455\r\020INK 255,0,0,1\r\020LINE 10,10,200,100\r'
dev 'tab\there\bX\016\017\r\n'
xdotool keydown alt key l keyup alt  # pause
sleep 0.3
dev 'while paused\r\n'
xdotool keydown alt key l keyup alt  # resume, appending
sleep 0.3
dev 'after resume\033[5;10H\x7f\xe9end\r'
shot 5_logging
open_menu
xdotool key Down Down Return  # "STOP logging"
sleep 0.5
python3 - "$LOG" <<'PY' || fail "log file differs"
import sys
got = open(sys.argv[1], "rb").read()
want = (b"Log line 1\r\nred text\r\n" b"tab\there\bX\r\n" b"after resume" b"end\r")
if got != want:
    print("log:     ", repr(got))
    print("expected:", repr(want))
    sys.exit(1)
PY
shot 6_log_stopped

kill "$APP_PID"
echo "PASS: paste from a file and the clipboard, cancel, log with pause and resume"
