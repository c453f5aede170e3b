# CuteCom for the real-window benchmark: opened on a device through its own
# window (its device field typed over before "Open" is clicked, so it never
# opens its default /dev/ttyS0). Sourced by bench/real_window.sh inside its
# display, after the device pair is up.

# start_cutecom <device>: returns 0 with the output view's rectangle in
# CX CY CW CH once CuteCom runs with the device open.
start_cutecom() {
  # Its default session, pointed at the device (its own field offers only
  # the ports it discovers, and this session has none).
  mkdir -p "$HOME/.config/CuteCom"
  cat >"$HOME/.config/CuteCom/CuteCom5.conf" <<CONF
[sessions]
1\\BaudRate=115200
1\\DataBits=8
1\\Device=$1
1\\FlowControl=0
1\\OpenMode=3
1\\Parity=0
1\\StopBits=1
1\\autoReconnect=false
1\\name=Default
1\\showCtrlCharacters=false
1\\showTimestamp=false
size=1
CONF
  cutecom >"$T/cutecom.log" 2>&1 &
  CUTECOM_PID=$!
  PIDS+=($CUTECOM_PID)
  wait_for "xdotool search --pid $CUTECOM_PID >/dev/null 2>&1" 100 || return 1
  sleep 1.5
  local w
  w=$(xdotool search --pid $CUTECOM_PID | tail -1)
  eval "$(xdotool getwindowgeometry --shell "$w")"
  xdotool mousemove $((X + 50)) $((Y + 43)) click 1  # "Open" (CuteCom 0.51's layout)
  sleep 1
  shot cutecom_open
  # Its modem-line query fails on a pseudo-terminal; the box it shows over
  # the output view stays open, since "OK" there closes the device too.
  # The output view.
  CX=$((X + 10)) CY=$((Y + 268)) CW=658 CH=357
  xdotool mousemove $((CX + 300)) $((CY + 150))
  return 0
}

stop_cutecom() {
  if [[ -n "${CUTECOM_PID:-}" ]]; then
    kill "$CUTECOM_PID" 2>/dev/null || true
    wait "$CUTECOM_PID" 2>/dev/null || true
  fi
}
