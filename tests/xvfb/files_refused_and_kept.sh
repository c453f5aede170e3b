#!/usr/bin/env bash
# The real program with files it must not take or replace: an options file
# over 16 MB is said to be kept at start (one box), --log names a FIFO nobody
# reads, which is refused with its reason while the window stays responsive
# (the device's text still reaches the screen), so is the traffic monitor's
# save to it, and at exit the options file is as it was, with the reason on
# standard error.
# Usage: bash files_refused_and_kept.sh PATH-TO-Vantrel64   (VANTREL_BUILD_DIR: screenshots)
set -euo pipefail
APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=files_refused_and_kept
here=$(cd "$(dirname "$0")" && pwd)
source "$here/device_session.bash"
enter_device_session "$@"

options=$XDG_CONFIG_HOME/Vantrel64.options
python3 - "$options" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    f.write("monitor.gap-ms = 250\n")
    line = "filler = " + "f" * 1000 + "\n"
    for _ in range(17 * 1024):
        f.write(line)
PY
cp "$options" "$T/options.before"
mkfifo "$T/board.fifo"
start_device_pair

cc -o "$T/wm_delete_window" "$here/wm_delete_window.c" -lX11
"$APP" --log "$T/board.fifo" "$T/ttyV0" 2>"$T/stderr" &
APP_PID=$!
PIDS+=($APP_PID)
# A window stuck in an open ends only with SIGKILL: never left behind.
trap 'kill -9 "$APP_PID" 2>/dev/null || true; stop_session_processes' EXIT
wait_for "xdotool search --name 'Vantrel \\(LINUX\\)' >/dev/null 2>&1" 100 || fail "no main window"
W=$(xdotool search --name 'Vantrel \(LINUX\)' | head -1)

# Two boxes, the second opened over the first: the options file kept, and
# the log refused. Both go with Return.
others() { xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx "$W" || true; }
wait_for '(( $(others | wc -l) >= 2 ))' 100 || fail "not two boxes: $(others | wc -l)"
sleep 0.5
shot 1_boxes
for box in 2 1; do
  xdotool windowactivate --sync "$(others | tail -1)" 2>/dev/null || true
  xdotool key Return
  wait_for "(( \$(others | wc -l) < $box ))" 50 || fail "the box did not close"
  sleep 0.3
  (( box == 2 )) && shot 2_first_box
done
[[ -p "$T/board.fifo" ]] || fail "the FIFO was replaced"

# Responsive: text from the device shows on the screen.
python3 -c 'import os, sys; fd = os.open(sys.argv[1], os.O_WRONLY | os.O_NOCTTY)
os.write(fd, b"\x1b[2J\x1b[H\x1b[37;42m RESPONSIVE \x1b[0m\r\n")' "$T/ttyV1"
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
green=0
for _ in $(seq 30); do
  import -window "$W" "$T/screen.png"
  if [[ $(pixel "$T/screen.png" 10 22) == 008000 ]]; then green=1; break; fi
  sleep 0.1
done
(( green )) || fail "the device's text did not reach the screen"
shot 3_responsive

# The traffic monitor's "save as text…" to the FIFO: refused at once, the
# FIFO left as it is and nothing written beside it.
chord() { xdotool keydown "$1" keydown "$2" keyup "$2" keyup "$1"; }
xdotool windowfocus "$W"
sleep 0.3
chord shift F12
wait_for "xdotool search --name 'traffic monitor' >/dev/null 2>&1" 50 || fail "no monitor window"
MONITOR=$(xdotool search --name 'traffic monitor' | head -1)
sleep 0.3
xdotool windowfocus "$MONITOR"
sleep 0.3
chord ctrl s
wait_for "xdotool search --onlyvisible --name 'save the traffic' >/dev/null 2>&1" 50 ||
  fail "no save dialog"
sleep 0.5
xdotool type --delay 10 "$T/board.fifo"
xdotool key Return
# The dialog asks before it lets an existing file be chosen: Yes.
sleep 0.5
shot 4_monitor_question
xdotool key alt+y
wait_for "! xdotool search --onlyvisible --name 'save the traffic' >/dev/null 2>&1" 50 ||
  fail "the save dialog stayed"
xdotool windowmove "$MONITOR" 0 560  # all of it on the screen for the picture
sleep 0.5
shot 5_monitor_refused
# A save waiting in the FIFO's open would sit in the kernel's wait for a
# reader; none may (looked for over 2 s, since the save runs on a worker).
wait_for "grep -qs wait_for_partner /proc/$APP_PID/task/*/wchan" 20 &&
  fail "a thread of the program waits in the FIFO's open"
[[ -p "$T/board.fifo" ]] || fail "the monitor's save replaced the FIFO"
ls "$T" | grep -q 'board.fifo.new' && fail "the monitor's save left a file beside the FIFO"

"$T/wm_delete_window" "$W"
status=
for _ in $(seq 100); do
  if ! kill -0 "$APP_PID" 2>/dev/null; then
    wait "$APP_PID" && status=0 || status=$?
    break
  fi
  sleep 0.1
done
[[ -n "$status" ]] || fail "still running 10 s after the close request"
(( status == 0 )) || fail "exit status $status"
cmp -s "$options" "$T/options.before" || fail "the options file was replaced"
grep -q "Vantrel64.options was not read whole (File too large): kept as it is, not saved" \
  "$T/stderr" || { cat "$T/stderr"; fail "no word of the kept options file on standard error"; }
echo "1 passed, 0 failed"
