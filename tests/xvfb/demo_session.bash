# Shared by the real-window tests of the demo device: starts vantrel-demo
# (next to the program in the build folder) and the program connected to it
# from the command line, and reads the screen through copy mode. Sourced after
# device_session.bash and enter_device_session.

# Starts the demo device on $T/demo-tty and the program on it at 115200 baud;
# returns once the caption shows the link: APP_PID, W, WX, WY, SCREEN_X/Y.
start_demo_and_program() {
  local demo
  demo="$(dirname "$APP")/vantrel-demo"
  [[ -x $demo ]] || fail "no $demo"
  "$demo" --link "$T/demo-tty" >"$T/demo.out" 2>"$T/demo.err" &
  PIDS+=($!)
  wait_for "[[ -s $T/demo.out && -L $T/demo-tty ]]" 50 || fail "the demo device did not start"
  "$APP" "$T/demo-tty" --baud 115200 >"$T/app.log" 2>&1 &
  APP_PID=$!
  PIDS+=($APP_PID)
  wait_for "xdotool search --name '^$T/demo-tty:115200 ' >/dev/null 2>&1" 100 ||
    fail "not connected from the command line: $(cat "$T/app.log")"
  W=$(xdotool search --name "^$T/demo-tty:115200 " | head -1)
  sleep 1  # fade-in and first activation
  eval "$(xdotool getwindowgeometry --shell "$W")"
  WX=$X WY=$Y
  SCREEN_X=$((WX + 400)) SCREEN_Y=$((WY + 200))
  xdotool mousemove $SCREEN_X $SCREEN_Y
}

# Types a command and Enter at the demo's prompt.
demo_command() {
  xdotool type --delay 25 "$1"
  xdotool key Return
}

# The screen's text through "select/copy text" and the clipboard, into $T/screen.txt.
copy_screen() {
  xdotool mousemove $SCREEN_X $SCREEN_Y
  xdotool click 3
  sleep 0.4
  xdotool key Down Down Down Return  # DISCONNECT, LOG to file, "select/copy text"
  sleep 0.4
  xdotool key ctrl+a ctrl+c
  sleep 0.2
  xclip -o -selection clipboard >"$T/screen.txt" 2>/dev/null || fail "clipboard empty"
  xdotool key Return  # leaves copy mode
  sleep 0.2
}

# Copies the screen until the Python check $1 (on `lines`, the 24 screen lines)
# passes, three tries; $2 names the check for the failure message.
expect_screen() {
  local try
  for try in 1 2 3; do
    sleep 0.5
    copy_screen
    if python3 - "$T/screen.txt" "$1" <<'PY'; then return 0; fi
import re, sys
lines = open(sys.argv[1], encoding="utf-8", errors="replace").read().split("\n")
lines += [""] * (24 - len(lines))
sys.exit(0 if eval(sys.argv[2]) else 1)
PY
  done
  echo "--- screen ---"
  cat "$T/screen.txt"
  echo "--------------"
  fail "$2"
}
