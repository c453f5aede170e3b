#!/usr/bin/env bash
# The connect dialog and the send line in the real window, against a device
# on a socat pair: a rate typed as "12" with "edit" checked is taken as typed
# and refused in a box titled "Vantrel64" (it once became 1200 and
# connected); then a 40000-character text pasted into the send line reaches
# the device whole, with its Enter ending. Screenshots go to $VANTREL_BUILD_DIR.
# Usage: bash typed_rate_long_send.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=typed_rate_long_send
source "$(dirname "$(readlink -f "$0")")/device_session.bash"
enter_device_session "$@"

start_device_pair
start_program

# --- "12" typed as the rate ---------------------------------------------------
xdotool mousemove $((WX + 400)) $((WY + 200)) click 3
sleep 0.5
xdotool key Down Return  # "CONNECT"
wait_for "xdotool search --name '^Connect' >/dev/null 2>&1" 50 || fail "no connect dialog"
dialog=$(xdotool search --name '^Connect' | head -1)
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$dialog")"
dx=$X dy=$Y dw=$WIDTH dh=$HEIGHT
xdotool mousemove $((dx + 228)) $((dy + 59)) click 1  # "edit", right of the rate field
sleep 0.2
xdotool mousemove $((dx + 180)) $((dy + 30)) click 1 # the port field
xdotool key ctrl+a
xdotool type --delay 20 "$T/ttyV0"
xdotool key Tab ctrl+a
xdotool type --delay 50 "12"
sleep 0.3
shot 1_rate_typed
xdotool mousemove $((dx + dw - 60)) $((dy + dh - 31)) click 1 # "OK"
wait_for "[[ -n \$(xdotool search --onlyvisible --name '^Vantrel64\$' 2>/dev/null) ]]" 50 ||
  fail "no box titled Vantrel64; caption '$(xdotool getwindowname "$W")'"
sleep 0.3
shot 2_rate_refused
caption=$(xdotool getwindowname "$W")
[[ $caption != *ttyV0* ]] || fail "connected although the rate was 12: '$caption'"
box=$(xdotool search --onlyvisible --name '^Vantrel64$' | head -1)
xdotool windowfocus --sync "$box" key Return
wait_for "[[ -z \$(xdotool search --onlyvisible --name '^Vantrel64\$' 2>/dev/null) ]]" 30 ||
  fail "the box stayed"

# --- a long text through the send line ------------------------------------------
connect_through_dialog
record_device_bytes
python3 -c 'print("x" * 40000, end="")' | xclip -selection clipboard
xdotool windowfocus --sync "$W"
xdotool keydown shift keydown F2 keyup F2 keyup shift
wait_for "[[ -n \$(xdotool search --onlyvisible --name 'send line' 2>/dev/null) ]]" 50 ||
  fail "Shift+F2 opened no send line"
line=$(xdotool search --onlyvisible --name 'send line' | head -1)
xdotool windowfocus --sync "$line" key ctrl+v
sleep 0.5
shot 3_long_text
xdotool key Return
wait_for "[[ \$(stat -c %s '$T/rx.bin') -ge 40001 ]]" 100 ||
  fail "the device got $(stat -c %s "$T/rx.bin") of 40001 bytes"
sleep 0.3
python3 - "$T/rx.bin" <<'PY' || fail "the device got other bytes"
import sys
got = open(sys.argv[1], "rb").read()
sys.exit(0 if got == b"x" * 40000 + b"\r" else 1)
PY
shot 4_sent
echo "PASS: a typed rate is taken as typed and refused; a long send line text goes whole"
