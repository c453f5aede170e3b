#!/usr/bin/env bash
# The graphics layer in the real window: connect through the connect dialog
# to a device this script plays (a socat pty pair), let it draw a framed box,
# a filled circle and a line fan over some text and scroll the layer, then
# find the exact picture that the core computes for the same bytes
# (graphics_golden_check) in a screenshot. Pictures go to $VANTREL_BUILD_DIR.
# Usage: bash graphics_golden.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
CHECK=$OUT/tests/graphics_golden_check
SRC=${VANTREL_SOURCE_DIR:-$(dirname "$(readlink -f "$0")")/../..}
if [[ ! -f "$SRC/app/main_window.h" ]]; then
  echo "SKIP: the main window is not built yet"
  exit 0
fi

# Port discovery opens 8250-style UARTs to ask for their type; the run gets a
# private mount namespace in which /sys/class/tty is an empty folder.
if [[ "${2:-}" != "--namespaced" && "${2:-}" != "--display" ]]; then
  if ! unshare -m true 2>/dev/null; then
    echo "SKIP: no private mount namespace here (unshare -m failed)"
    exit 0
  fi
  exec unshare -m bash "$0" "$APP" --namespaced
fi
if [[ "$2" == "--namespaced" ]]; then
  T=$(mktemp -d /tmp/vantrel_golden_XXXXXX)
  mkdir -p "$T/emptytty" "$T/home/.config"
  mount --bind "$T/emptytty" /sys/class/tty
  status=0
  xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' bash "$0" "$APP" --display "$T" || status=$?
  rm -rf "$T"
  exit $status
fi

# --- inside the display ------------------------------------------------------
T=$3
export HOME=$T/home XDG_CONFIG_HOME=$T/home/.config
export QT_QPA_PLATFORM=xcb  # the suite's environment says offscreen
PIDS=()
cleanup() {
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do kill "${PIDS[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT
shot() { import -window root "$OUT/xvfb_graphics_golden_$1.png" 2>/dev/null || true; }
fail() {
  echo "FAIL: $*"
  shot failure
  exit 1
}
wait_for() {
  local i
  for ((i = 0; i < $2; i++)); do
    if eval "$1"; then return 0; fi
    sleep 0.1
  done
  return 1
}

socat -d -d "pty,raw,echo=0,link=$T/ttyV0" "pty,raw,echo=0,link=$T/ttyV1" 2>"$T/socat.log" &
PIDS+=($!)
wait_for "[[ -e $T/ttyV0 && -e $T/ttyV1 ]]" 50 || fail "socat links did not appear"
exec 3<>"$T/ttyV1"  # keeps the device side open (and drains nothing: replies stay queued)

"$APP" >"$T/app.log" 2>&1 &
PIDS+=($!)
wait_for "xdotool search --name 'Vantrel \\(LINUX\\)' >/dev/null 2>&1" 100 || fail "no main window"
W=$(xdotool search --name 'Vantrel \(LINUX\)' | head -1)
sleep 1  # fade-in and first activation
eval "$(xdotool getwindowgeometry --shell "$W")"
xdotool mousemove $((X + 400)) $((Y + 200))

xdotool click 3
sleep 0.5
xdotool key Down Return  # "CONNECT"
wait_for "xdotool search --name '^Connect' >/dev/null 2>&1" 50 || fail "no connect dialog"
D=$(xdotool search --name '^Connect' | head -1)
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$D")"
DX=$X DY=$Y DW=$WIDTH DH=$HEIGHT
xdotool mousemove $((DX + DW - 98)) $((DY + 59)) click 1   # "edit"
sleep 0.2
xdotool mousemove $((DX + 180)) $((DY + 30)) click 1       # the port field
xdotool key ctrl+a
xdotool type --delay 20 "$T/ttyV0"
xdotool key Tab Down Down
sleep 0.3
xdotool mousemove $((DX + DW - 60)) $((DY + DH - 31)) click 1  # "OK"
wait_for "xdotool getwindowname $W | grep -q '^$T/ttyV0:'" 50 ||
  fail "not connected: caption '$(xdotool getwindowname "$W")'"
xdotool mousemove 1270 1010  # the pointer away from the screen

# The session: text under the layer, then the drawing; the cursor hidden.
python3 - "$T/session.bin" <<'PY'
import sys
D = b"\x10"
s = b"\x1b[?25l\x1b[2J\x1b[1;1HText under the layer\r\n" + b"ABCDEFGHIJ" * 8
s += D + b"INK 0 255 0 3\r\n" + D + b"LINE 20,20,780,20\r\n"
s += D + b"DRAWTO 780 436\r\n" + D + b"DRAWTO 20 436\r\n" + D + b"DRAWTO 20 20\r\n"
s += D + b"INK 255 255 0 1\r\n" + D + b"ARC 300 130 500 330 0 0\r\n" + D + b"FILL 400 230\r\n"
s += D + b"INK 0 128 255 1\r\n"
for i in range(21):
    s += D + b"LINE 40,420,%d,40\r\n" % (40 + i * 35)
s += D + b"INK 0 0 0 1\r\n" + D + b"LINE 0 31 799 31\r\n"  # black ink: text shows through
s += D + b"SCROLL 0 0 799 455 0 -19\r\n"
open(sys.argv[1], "wb").write(s)
PY
cat "$T/session.bin" >&3
sleep 1.5
shot 1_drawn
"$CHECK" "$T/session.bin" "$OUT/xvfb_graphics_golden_1_drawn.png" "$OUT/xvfb_graphics_golden_expected.png" ||
  fail "the screen does not show the expected picture"
echo "PASS: the window shows exactly the layer over the text"
