# Shared by the real-window tests that play a device to the program: the
# private session (mount namespace and Xvfb display), the helpers, the socat
# device pair, the program's start and a connection through the connect
# dialog. Sourced, not run; the caller sets APP, OUT and SHOT_PREFIX and then
# calls enter_device_session "$@" first.

# Port discovery opens 8250-style UARTs to ask for their type, which a test
# must never do: the run gets a private mount namespace in which
# /sys/class/tty is an empty folder, and a display of its own. Re-runs the
# calling script twice (namespaced, then inside the display); returns only
# inside the display, with T the run's temporary folder.
enter_device_session() {
  if [[ "${2:-}" != "--namespaced" && "${2:-}" != "--display" ]]; then
    if ! unshare -m true 2>/dev/null; then
      echo "SKIP: no private mount namespace here (unshare -m failed)"
      exit 77  # reported as skipped (SKIP_RETURN_CODE)
    fi
    exec unshare -m bash "$0" "$APP" --namespaced
  fi
  if [[ "$2" == "--namespaced" ]]; then
    local tmp status=0
    tmp=$(mktemp -d "/tmp/vantrel_${SHOT_PREFIX}_XXXXXX")
    mkdir -p "$tmp/emptytty" "$tmp/home/.config"
    mount --bind "$tmp/emptytty" /sys/class/tty
    xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' bash "$0" "$APP" --display "$tmp" || status=$?
    rm -rf "$tmp"
    exit $status
  fi
  T=$3
  export HOME=$T/home XDG_CONFIG_HOME=$T/home/.config
  export QT_QPA_PLATFORM=xcb  # the suite's environment says offscreen
  PIDS=()
  trap stop_session_processes EXIT
}

stop_session_processes() {
  local i
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do kill "${PIDS[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
}

source "$(dirname "${BASH_SOURCE[0]}")/script_helpers.bash"

# The device: a socat pair; the program gets $T/ttyV0, the script plays $T/ttyV1.
start_device_pair() {
  socat -d -d "pty,raw,echo=0,link=$T/ttyV0" "pty,raw,echo=0,link=$T/ttyV1" 2>"$T/socat.log" &
  PIDS+=($!)
  wait_for "[[ -e $T/ttyV0 && -e $T/ttyV1 ]]" 50 || fail "socat links did not appear"
}

# Starts the program (with any options given) and waits for its window:
# APP_PID, W, and its top-left corner WX, WY.
start_program() {
  "$APP" "$@" >"$T/app.log" 2>&1 &
  APP_PID=$!
  PIDS+=($APP_PID)
  wait_for "xdotool search --name 'Vantrel \\(LINUX\\)' >/dev/null 2>&1" 100 || fail "no main window"
  W=$(xdotool search --name 'Vantrel \(LINUX\)' | head -1)
  sleep 1  # fade-in and first activation
  eval "$(xdotool getwindowgeometry --shell "$W")"
  WX=$X WY=$Y
}

# "CONNECT" from the popup menu, "edit" checked, $T/ttyV0 typed and 115200
# chosen in the connect dialog; returns once the caption shows the link.
connect_through_dialog() {
  xdotool mousemove $((WX + 400)) $((WY + 200))
  xdotool click 3
  sleep 0.5
  shot connect_1_menu
  xdotool key Down Return  # "CONNECT", the first entry while offline
  wait_for "xdotool search --name '^Connect' >/dev/null 2>&1" 50 || fail "no connect dialog"
  local dialog
  dialog=$(xdotool search --name '^Connect' | head -1)
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  local dx=$X dy=$Y dw=$WIDTH dh=$HEIGHT
  shot connect_2_dialog
  xdotool mousemove $((dx + 228)) $((dy + 59)) click 1        # "edit", right of the rate field
  sleep 0.2
  xdotool mousemove $((dx + 180)) $((dy + 30)) click 1       # the port field
  xdotool key ctrl+a
  xdotool type --delay 20 "$T/ttyV0"
  xdotool key Tab Down Down  # the baud list: 38400 -> 57600 -> 115200
  sleep 0.3
  shot connect_3_dialog_filled
  xdotool mousemove $((dx + dw - 60)) $((dy + dh - 31)) click 1  # "OK"
  wait_for "xdotool getwindowname $W | grep -q '^$T/ttyV0:115200 '" 50 ||
    fail "not connected: caption '$(xdotool getwindowname "$W")'"
}

# The device side of the pair: records everything the program sends, in
# $T/rx.bin or the file given. With --echo it also sends every byte back, CR
# as CR LF, as a BASIC board does. Returns once the device side is raw (which
# discards what had arrived before).
record_device_bytes() {
  local echo=
  if [[ "${1:-}" == --echo ]]; then echo=--echo; shift; fi
  local file=${1:-$T/rx.bin}
  : >"$file"
  rm -f "$file.ready"
  python3 - "$T/ttyV1" "$file" "$echo" <<'PY' &
import os, sys, tty
fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)
tty.setraw(fd)
open(sys.argv[2] + ".ready", "w").close()
echo = sys.argv[3] == "--echo"
with open(sys.argv[2], "ab", buffering=0) as out:
    while True:
        data = os.read(fd, 4096)
        if not data:
            break
        out.write(data)
        if echo:
            os.write(fd, data.replace(b"\r", b"\r\n"))
PY
  PIDS+=($!)
  wait_for "[[ -e '$file.ready' ]]" 50 || fail "the device side did not start"
}

# The bytes received must become exactly $1 (a Python bytes literal) within
# three seconds. With EXPECT_RX_CLEARS set, the record starts afresh after
# each match, so each call checks what came since the last.
expect_rx() {
  python3 - "$T/rx.bin" "$1" "${EXPECT_RX_CLEARS:-}" <<'PY' || fail "device bytes differ"
import ast, sys, time
want = ast.literal_eval(sys.argv[2])
for _ in range(30):
    got = open(sys.argv[1], "rb").read()
    if got == want:
        break
    time.sleep(0.1)
else:
    print("device received:", repr(got))
    print("expected:       ", repr(want))
    sys.exit(1)
if sys.argv[3]:
    open(sys.argv[1], "wb").close()
PY
}

# Starts the program connected from the command line to $T/ttyV0 at 115200
# baud, with any further options given; returns once the caption shows the
# link: APP_PID, W and its geometry WX, WY, WW, WH.
start_program_on_device() {
  "$APP" "$T/ttyV0" --baud 115200 "$@" >"$T/app.log" 2>&1 &
  APP_PID=$!
  PIDS+=($APP_PID)
  wait_for "xdotool search --name '^$T/ttyV0:115200 ' >/dev/null 2>&1" 100 ||
    fail "not connected from the command line: $(cat "$T/app.log")"
  W=$(xdotool search --name "^$T/ttyV0:115200 " | head -1)
  sleep 1  # fade-in and first activation
  eval "$(xdotool getwindowgeometry --shell "$W")"
  WX=$X WY=$Y WW=$WIDTH WH=$HEIGHT
}
