#!/usr/bin/env bash
# Time stamps on the screen, in the real window: started with --time-stamps
# on a socat device, each received line begins with the local time of its
# first byte (a second line sent 1.2 s later shows a time 1.2 s later), the
# stamp in the dimmed white, the text after it in white and its own colour; a
# long line's wrap gets none; the log started with --log gets the lines
# without stamps. Screenshots go to $VANTREL_BUILD_DIR.
# Usage: bash screen_stamps.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=screen_stamps
source "$(dirname "$(readlink -f "$0")")/device_session.bash"
enter_device_session "$@"
source "$(dirname "$(readlink -f "$0")")/demo_session.bash"  # copy_screen, expect_screen

start_device_pair
exec 3<>"$T/ttyV1"  # the device side, kept open
start_program_on_device --time-stamps --log "$T/session.log"
SCREEN_X=$((WX + 400)) SCREEN_Y=$((WY + 200))

printf 'first line\r\n' >&3
sleep 1.2
printf 'second \033[32mgreen\033[m line\r\n%s\r\n' "$(printf 'w%.0s' {1..100})" >&3
STAMP='[0-2][0-9]:[0-5][0-9]:[0-5][0-9]\.[0-9]{3} '
expect_screen "re.fullmatch(r'$STAMP' + 'first line', lines[0]) and re.fullmatch(r'$STAMP' + 'second green line', lines[1]) and re.fullmatch(r'$STAMP' + 'w' * 67, lines[2]) and lines[3] == 'w' * 33" \
  "the lines do not start with time stamps"
python3 - "$T/screen.txt" <<'PY' || fail "the second line's stamp is not 1.2 s after the first's: $(head -2 "$T/screen.txt")"
import sys
lines = open(sys.argv[1]).read().split("\n")
def ms(line):
    h, m, s = line[:12].split(":")
    return (int(h) * 60 + int(m)) * 60000 + round(float(s) * 1000)
gap = (ms(lines[1]) - ms(lines[0])) % 86400000
sys.exit(0 if 1100 <= gap <= 3000 else 1)
PY
xdotool mousemove $((WX + 400)) $((WY + 500))  # the pointer off the first rows
sleep 0.3
shot 1_stamped_lines
# The first row's cells: the stamp in the dimmed white (C0C0C0) only, the
# text after it in white.
import -window "$W" "$T/window.png"
CW=$(((WW - 4) / 80)) CH=$(((WH - 20) / 24))
colours() { convert "$T/window.png" -crop "$1x$CH+$2+18" +repage -format %c histogram:info:-; }
colours $((12 * CW)) 2 | grep -qi '#C0C0C0' || fail "the stamp is not in the dimmed white"
! colours $((12 * CW)) 2 | grep -qi '#FFFFFF' || fail "the stamp has cells in the normal white"
colours $((10 * CW)) $((2 + 13 * CW)) | grep -qi '#FFFFFF' || fail "the text after the stamp is not white"

# The log has the received text only.
wait_for "grep -q second '$T/session.log'" 50 || fail "nothing logged: $(cat "$T/session.log")"
python3 - "$T/session.log" <<'PY' || fail "the log differs from the received text: $(head -c 300 "$T/session.log")"
import sys
text = open(sys.argv[1], "rb").read()
sys.exit(0 if text.startswith(b"first line\r\nsecond green line\r\n") else 1)
PY
echo "PASS: received lines start with the time of their first byte, dimmed, and the log has none"
