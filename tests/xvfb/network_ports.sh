#!/usr/bin/env bash
# The real window on a board behind a real ser2net on 127.0.0.1: connected
# from the command line to rfc2217://, typed keys reach the board and its echo
# is on the screen, the rate asked for is the backend's; then through the
# connect dialog ("edit") to the same port, and to a server that never
# accepts, which ends at the connect limit in the design's box while the
# window keeps answering; raw TCP and plain Telnet ports of the same ser2net
# through the dialog, typed and echoed. The board is a socat pty pair: ser2net opens
# $T/ttyV0, the script plays $T/ttyV1 and echoes what comes.
# Usage: bash network_ports.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=network_ports
command -v ser2net >/dev/null || { echo "SKIP: ser2net is not installed"; exit 77; }
source "$(dirname "$(readlink -f "$0")")/device_session.bash"
enter_device_session "$@"

start_device_pair
record_device_bytes --echo

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
PORT=$(free_port) TCP_PORT=$(free_port) TELNET_PORT=$(free_port)
# The same board behind three accepters, used one at a time: RFC 2217, raw
# TCP and plain Telnet.
cat >"$T/ser2net.yaml" <<EOF
connection: &board
  accepter: telnet(rfc2217),tcp,127.0.0.1,$PORT
  connector: serialdev,$T/ttyV0,9600n81,local
connection: &board_tcp
  accepter: tcp,127.0.0.1,$TCP_PORT
  connector: serialdev,$T/ttyV0,9600n81,local
connection: &board_telnet
  accepter: telnet,127.0.0.1,$TELNET_PORT
  connector: serialdev,$T/ttyV0,9600n81,local
EOF
# -u: no UUCP lock files (they would go to /var/lock); -d: its log to its
# standard output, not the system log.
start_ser2net() {
  ser2net -n -d -u -P "$T/ser2net.pid" -c "$T/ser2net.yaml" >"$T/ser2net.log" 2>&1 &
  SER2NET=$!
  PIDS+=($SER2NET)
  wait_for "grep -q ':$(printf %04X "$PORT") 00000000:0000 0A' /proc/net/tcp" 50 || fail "ser2net is not listening"
}
start_ser2net
URL=rfc2217://127.0.0.1:$PORT

# --- from the command line ---------------------------------------------------
"$APP" "$URL" --baud 57600 --reconnect >"$T/app.log" 2>&1 &
APP_PID=$!
PIDS+=($APP_PID)
wait_for "xdotool search --name '^$URL:57600 ' >/dev/null 2>&1" 100 ||
  fail "not connected from the command line: $(cat "$T/app.log")"
W=$(xdotool search --name "^$URL:57600 " | head -1)
sleep 1  # fade-in and first activation
eval "$(xdotool getwindowgeometry --shell "$W")"
WX=$X WY=$Y
# The rate reached the backend, which ser2net holds open.
python3 -c "import termios,os,sys; fd=os.open(sys.argv[1],os.O_RDWR|os.O_NOCTTY|os.O_NONBLOCK); sys.exit(0 if termios.tcgetattr(fd)[5]==termios.B57600 else 1)" "$T/ttyV0" ||
  fail "the backend does not run at 57600"
xdotool mousemove $((WX + 400)) $((WY + 200))
xdotool windowfocus "$W"
sleep 0.3
EXPECT_RX_CLEARS=1
xdotool type --delay 30 "hello"
xdotool key Return
expect_rx "b'hello\\r'"
sleep 0.5
shot 1_command_line_echo

# --- through the connect dialog ------------------------------------------------
xdotool keydown ctrl key space keyup ctrl  # disconnect
wait_for "xdotool getwindowname $W | grep -q '^Vantrel (LINUX)'" 30 || fail "still connected"

# "CONNECT", "edit" checked, the port typed, OK.
dialog_connect() {
  xdotool mousemove $((WX + 400)) $((WY + 200))
  xdotool click 3
  sleep 0.5
  xdotool key Down Return
  wait_for "xdotool search --name '^Connect' >/dev/null 2>&1" 50 || fail "no connect dialog"
  local dialog
  dialog=$(xdotool search --name '^Connect' | head -1)
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  local dx=$X dy=$Y dw=$WIDTH dh=$HEIGHT
  xdotool mousemove $((dx + 228)) $((dy + 59)) click 1  # "edit", right of the rate field
  sleep 0.2
  xdotool mousemove $((dx + 180)) $((dy + 30)) click 1  # the port field
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Tab  # the rate stays the last connection's, 57600
  sleep 0.3
  shot "$2"
  xdotool mousemove $((dx + dw - 60)) $((dy + dh - 31)) click 1  # "OK"
}
dialog_connect "$URL" 2_dialog
wait_for "xdotool getwindowname $W | grep -q '^$URL:57600 '" 100 ||
  fail "not connected from the dialog: '$(xdotool getwindowname "$W")'"
xdotool mousemove $((WX + 400)) $((WY + 200))
xdotool windowfocus "$W"
sleep 0.3
xdotool type --delay 30 "dialog"
xdotool key Return
expect_rx "b'dialog\\r'"
sleep 0.5
shot 3_dialog_echo

# --- a server that never accepts: the connect limit, the window answering -----
python3 - "$T/stuck.port" <<'PY' &
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(0)
fillers = []
for _ in range(4):  # the backlog full: a further connect gets no answer
    f = socket.socket()
    f.setblocking(False)
    try:
        f.connect(s.getsockname())
    except BlockingIOError:
        pass
    fillers.append(f)
open(sys.argv[1], "w").write(str(s.getsockname()[1]))
time.sleep(600)
PY
PIDS+=($!)
wait_for "[[ -s '$T/stuck.port' ]]" 50 || fail "no stuck server"
STUCK=rfc2217://127.0.0.1:$(cat "$T/stuck.port")
xdotool keydown ctrl key space keyup ctrl  # disconnect
wait_for "xdotool getwindowname $W | grep -q '^Vantrel (LINUX)'" 30 || fail "still connected"
dialog_connect "$STUCK" 4_dialog_stuck
# While it waits for the server, the window answers: its popup menu opens.
sleep 0.5
import -window root "$T/before_menu.png"
xdotool mousemove $((WX + 400)) $((WY + 200)) click 3
wait_for "import -window root '$T/menu.png' && ! compare -metric AE '$T/before_menu.png' '$T/menu.png' null: 2>/dev/null" 20 ||
  fail "the window does not answer while connecting"
xdotool search --onlyvisible --name '^Vantrel64$' >/dev/null 2>&1 && fail "the box came before the limit"
shot 5_menu_while_connecting
xdotool key Escape
# The box: the design's "Failed to open" with the reason, after the 5 s limit.
wait_for "xdotool search --onlyvisible --name '^Vantrel64$' >/dev/null 2>&1" 90 || fail "no box at the connect limit"
sleep 0.3
shot 6_timed_out
xdotool key Return
wait_for "! xdotool search --onlyvisible --name '^Vantrel64$' >/dev/null 2>&1" 50 || fail "box stays"

# --- Ctrl+Space reconnects to the last port; ser2net killed and back ----------
xdotool keydown ctrl key space keyup ctrl
wait_for "xdotool getwindowname $W | grep -q '^$URL:57600 '" 100 || fail "Ctrl+Space did not reconnect"
kill -9 "$SER2NET"
wait_for "xdotool getwindowname $W | grep -q '^waiting for $URL'" 100 ||
  fail "the server's end not seen: '$(xdotool getwindowname "$W")'"
shot 7_waiting
start_ser2net
wait_for "xdotool getwindowname $W | grep -q '^$URL:57600 '" 100 || fail "not back after the server returned"
xdotool mousemove $((WX + 400)) $((WY + 200))
xdotool windowfocus "$W"
sleep 0.3
xdotool type --delay 30 "back"
xdotool key Return
expect_rx "b'back\\r'"
sleep 0.5
shot 8_back

# --- raw TCP and plain Telnet through the dialog -------------------------------
# ser2net holds the backend open while a client is connected; raw TCP drops
# what comes before it has opened it, so each one waits for that.
BACKEND=$(readlink -f "$T/ttyV0")
backend_open() { ls -l "/proc/$SER2NET/fd" 2>/dev/null | grep -q " $BACKEND\$"; }
n=9
for url in tcp://127.0.0.1:$TCP_PORT telnet://127.0.0.1:$TELNET_PORT; do
  xdotool keydown ctrl key space keyup ctrl  # disconnect
  wait_for "xdotool getwindowname $W | grep -q '^Vantrel (LINUX)'" 30 || fail "still connected"
  wait_for "! backend_open" 50 || fail "ser2net keeps the backend after the disconnect"
  dialog_connect "$url" "${n}_dialog_${url%%:*}"
  wait_for "xdotool getwindowname $W | grep -q '^$url'" 100 ||
    fail "not connected to $url: '$(xdotool getwindowname "$W")'"
  wait_for backend_open 50 || fail "ser2net did not open the backend for $url"
  xdotool mousemove $((WX + 400)) $((WY + 200))
  xdotool windowfocus "$W"
  sleep 0.3
  xdotool type --delay 30 "${url%%:*}"
  xdotool key Return
  expect_rx "b'${url%%:*}\\r'"
  sleep 0.5
  shot "$((n + 1))_${url%%:*}_echo"
  n=$((n + 2))
done
kill -0 "$APP_PID" || fail "the program ended"
echo "1 passed, 0 failed"
