#!/usr/bin/env bash
# The real window end to end for the mouse and the bell: the device asks for
# each mouse-report mode, xdotool clicks known cells (with Shift and Ctrl
# held) and turns the wheel, and the script checks the exact bytes the device
# receives. A BEL from the device reaches ALSA's "default" (here the file
# plugin) as the bell's samples; the volume keys show the volume panel
# centred over the screen; and closing the window while the sound device
# blocks still ends the program at once. Screenshots go to $VANTREL_BUILD_DIR.
# Usage: bash mouse_bell.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
HERE=$(dirname "$(readlink -f "$0")")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=mouse_bell
source "$HERE/device_session.bash"
enter_device_session "$@"

cc -o "$T/wm_delete_window" "$HERE/wm_delete_window.c" -lX11
# Sound goes through a pipe to a sink started for each tone: normally it
# appends the samples to a file; once $T/block exists it takes nothing and
# holds on for 5 s, so that closing the device blocks (alsa-lib reads its
# configuration once, so the sink itself decides).
cat >"$T/sink.sh" <<SINK
if [ -e "$T/block" ]; then exec sleep 5; fi
exec cat >>"$T/sound.raw"
SINK
echo "pcm.!default { type file; slave.pcm \"null\"; file \"| sh $T/sink.sh\"; format \"raw\" }" \
  >"$HOME/.asoundrc"

start_device_pair
record_device_bytes

EXPECT_RX_CLEARS=1  # each expect_rx checks what came since the last

# A settings file that holds only the bell volume (and no palette): 98.
printf 'v3\n98\n' >"$XDG_CONFIG_HOME/Vantrel64.cfg"
start_program
eval "$(xdotool getwindowgeometry --shell "$W")"
CW=$(((WIDTH - 4) / 80)) CH=$(((HEIGHT - 20) / 24))
# The screen panel lies 2 pixels in and below the 14-pixel status line and its gap.
PX=$((WX + 2)) PY=$((WY + 18))
connect_through_dialog
xdotool windowfocus "$W"
sleep 0.3
: >"$T/rx.bin"

# Moves the pointer into the middle of cell ($1, $2).
at_cell() { xdotool mousemove $((PX + ($1 - 1) * CW + CW / 2)) $((PY + ($2 - 1) * CH + CH / 2)); }
# Clicks the left button at cell ($2, $3) with modifier key $1 ("" for none) held.
click_cell() {
  at_cell "$2" "$3"
  sleep 0.05
  if [[ -n "$1" ]]; then
    xdotool keydown "$1" click 1 keyup "$1"
  else
    xdotool click 1
  fi
  sleep 0.1
}
device() { printf "$1" >"$T/ttyV1"; sleep 0.2; }

# --- every report mode: a plain click, Shift at the last cell, Ctrl in the middle
click_three() {
  click_cell "" 1 1
  click_cell shift 80 24
  click_cell ctrl 41 12
}
device '\033[?1000h'  # presses and releases, single bytes
click_three
expect_rx "b'\x1b[M !!\x1b[M#!!\x1b[M\$p8\x1b[M\\'p8\x1b[M0I,\x1b[M3I,'"
device '\033[?1006h'  # "<" decimal
click_three
expect_rx "b'\x1b[<0;1;1M\x1b[<0;1;1m\x1b[<4;80;24M\x1b[<4;80;24m\x1b[<16;41;12M\x1b[<16;41;12m'"
device '\033[?1006l\033[?1015h'  # plain decimal
click_three
expect_rx "b'\x1b[32;1;1M\x1b[35;1;1M\x1b[36;80;24M\x1b[39;80;24M\x1b[48;41;12M\x1b[51;41;12M'"
device '\033[?1000l\033[?9h'  # presses only, plain decimal
click_three
expect_rx "b'\x1b[32;1;1M\x1b[32;80;24M\x1b[32;41;12M'"
device '\033[?1015l'  # presses only, single bytes
click_three
expect_rx "b'\x1b[M !!\x1b[M p8\x1b[M I,'"
device '\033[?1006h'  # presses only, "<" decimal
click_three
expect_rx "b'\x1b[<0;1;1M\x1b[<0;80;24M\x1b[<0;41;12M'"
shot 1_reports
# The right button opens the menu and reports nothing.
at_cell 10 10
xdotool click 3
sleep 0.4
shot 2_menu
xdotool key Escape
sleep 0.2
device '\033[?9l\033[?1006l'  # reporting off: clicks send nothing, the wheel still does
click_cell "" 5 5
at_cell 20 5
xdotool click 4 click 5
xdotool keydown shift click 4 click 5 keyup shift
expect_rx "b'\x1b[A\x1b[B\x1b[D\x1b[C'"

# --- a BEL from the device: the bell's samples at the ALSA output ----------
: >"$T/sound.raw"
device '\a'
python3 - "$T/sound.raw" <<'PY' || fail "bell samples differ"
import math, sys, time
# 420 Hz for 102 ms at the stored volume 98, gated every 120 samples, 10 ms ramps.
n, f, v = 102 * 48, 420, 98
want = bytearray()
for j in range(n):
    deg = -(-j * f * 360 // 48000) % 360
    r = math.sin(deg * math.pi / 180) * v
    s = int(math.copysign(math.floor(abs(r) + 0.5), r))  # half away from zero
    tdiv = lambda a, b: -(-a // b) if a < 0 else a // b  # toward zero
    left = n - j
    x = tdiv(s * j, 480) if j < 480 else tdiv(s * left, 480) if left < 480 else s
    if (j // 120) % 2 == 1:
        x = 0
    want.append(x + 128)
for _ in range(30):
    got = open(sys.argv[1], "rb").read()
    if len(got) >= n:
        break
    time.sleep(0.1)
if got != bytes(want):
    print("got", len(got), "bytes, want", len(want))
    sys.exit(1)
PY

# --- the volume keys: the panel centred over the screen --------------------
# Hotkeys act on release, so Alt is held across the key.
# Its silver box, as "left top right bottom" in screen pixels of shot $1.
panel_box() {
  convert "$1" -crop "$((80 * CW))x$((24 * CH))+$PX+$PY" +repage -fill black +opaque '#C0C0C0' \
    -trim -format '%X %Y %w %h\n' info: | tr -d '+'
}
# Reads the bar of the caption's second line: "|" for a character cell whose
# dark pixels stand taller than wide, "-" otherwise.
read_bar() {  # $1: shot, $2..$5: the panel's box in the screen
  convert "$1" -crop "$4x$5+$((PX + $2))+$((PY + $3))" +repage -crop "$(($4 - 40))x$(($5 / 2 - 20))+20+$(($5 / 2))" \
    +repage -colorspace gray -threshold 50% -compress none pgm:- | python3 -c '
import sys
t = sys.stdin.read().split()
w, h = int(t[1]), int(t[2])
px = [int(v) for v in t[4:4 + w * h]]
dark = lambda x, y: px[y * w + x] == 0
bar = ""
for c in range(20):
    xs, ys = set(), set()
    for y in range(h):
        for x in range(c * w // 20, (c + 1) * w // 20):
            if dark(x, y):
                xs.add(x)
                ys.add(y)
    bar += "|" if len(ys) > len(xs) else "-" if xs else "?"
print(bar)'
}
check_panel() {  # $1: shot name, $2: the bar it must show
  shot "$1"
  local file="$OUT/xvfb_${SHOT_PREFIX}_$1.png" x y w h bar
  read -r x y w h < <(panel_box "$file")
  echo "volume panel $1: ${w}x${h} at $x,$y in the screen"
  (( w > 100 && h > 40 )) || fail "no volume panel in $1"
  (( x == (80 * CW - w) / 2 && y == (24 * CH - h) / 2 )) || fail "panel not centred in $1"
  bar=$(read_bar "$file" "$x" "$y" "$w" "$h")
  [[ "$bar" == "$2" ]] || fail "volume bar in $1 reads [$bar], not [$2]"
}
xdotool keydown alt key period keyup alt  # 98 -> 100
sleep 0.3
check_panel 3_volume_98_to_100 '||||||||||||||||||||'
for _ in $(seq 20); do xdotool keydown alt key comma keyup alt; done
sleep 0.3
check_panel 4_volume_0 '--------------------'
for _ in $(seq 10); do xdotool keydown alt key period keyup alt; done
sleep 0.3
check_panel 5_volume_50 '||||||||||----------'

# --- closing while the sound device blocks ---------------------------------
# The sound device now never lets go: the bell thread hangs in it, and the
# window must still close at once and cleanly.
touch "$T/block"
device '\a'
sleep 0.3
start=$(date +%s%N)
"$T/wm_delete_window" "$W"
status=
for _ in $(seq 100); do
  if ! kill -0 "$APP_PID" 2>/dev/null; then
    wait "$APP_PID" && status=0 || status=$?
    break
  fi
  sleep 0.02
done
[[ -n "$status" ]] || fail "still running 2 s after the close request"
ms=$((($(date +%s%N) - start) / 1000000))
echo "closed in $ms ms with the sound device blocked (exit status $status)"
(( status == 0 )) || fail "exit status $status"
(( ms < 1000 )) || fail "closing took $ms ms"
if grep -qiE 'sanitizer|terminate|abort|segmentation' "$T/app.log"; then
  cat "$T/app.log"
  fail "the program reported a fault"
fi
echo "PASS: mouse reports, wheel, bell samples, volume panel, prompt close"
