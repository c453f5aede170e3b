#!/usr/bin/env bash
# "--exit-after" ends the real program as its close does (exit status 0, the
# settings file written, the screen picture taken) whatever waits for an
# answer: the message box of a port that is not there (also on the offscreen
# platform, as a script runs it), the connect dialog, the log file dialog,
# the palette editor. Screenshots of each open dialog go to $VANTREL_BUILD_DIR.
# Usage: bash exit_after_dialogs.sh PATH-TO-Vantrel64
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
SHOT_PREFIX=exit_after_dialogs
source "$here/window_session.bash"
enter_window_session 1280x1024 "$@"
mkdir -p "$HOME"

# run_until_limit <seconds> <what to open: xdotool keys after a right click, or "">
#   <title of the window that then waits> -- program arguments...
# Starts the program with --exit-after, opens the dialog, and checks the end.
run_until_limit() {
  local seconds=$1 keys=$2 waiting=$3 name=$4
  shift 5
  rm -f "$XDG_CONFIG_HOME/Vantrel64.cfg" "$tmp/shot.png"
  local started=$SECONDS
  "$exe" --exit-after "$seconds" --screenshot-on-exit "$tmp/shot.png" "$@" 2>"$tmp/stderr" &
  pid=$!
  local win=
  wait_for 'win=$(xdotool search --name "^Vantrel \(LINUX\)" 2>/dev/null | head -1); [[ -n $win ]]' 100 ||
    fail "$name: no window appeared"
  if [[ -n $keys ]]; then
    sleep 0.6  # faded in
    eval "$(xdotool getwindowgeometry --shell "$win")"
    xdotool mousemove $((X + 400)) $((Y + 200)) click 3
    sleep 0.5
    # shellcheck disable=SC2086
    xdotool key $keys
  fi
  wait_for '[[ -n $(xdotool search --onlyvisible --name "$waiting" 2>/dev/null | grep -vx "$win") ]]' 50 ||
    fail "$name: nothing waits for an answer ('$waiting')"
  sleep 0.3
  shot "$name"
  wait_for "! kill -0 $pid 2>/dev/null" $((seconds * 10 + 100)) ||
    fail "$name: still running $((SECONDS - started)) s after a limit of $seconds s"
  local status=0
  wait "$pid" || status=$?
  pid=
  ((status == 0)) || fail "$name: exit status $status"
  [[ -s $XDG_CONFIG_HOME/Vantrel64.cfg ]] || fail "$name: the settings were not written"
  [[ $(identify -format '%wx%h' "$tmp/shot.png" 2>/dev/null) == 800x456 ]] ||
    fail "$name: no screen picture at exit"
  echo "ok: $name ended by the time limit after $((SECONDS - started)) s"
}

run_until_limit 2 "" "^Vantrel64$" 1_missing_port_box -- /no/such/port
run_until_limit 3 "Down Return" "^Connect" 2_connect_dialog --
run_until_limit 3 "Down Down Return" "." 3_log_dialog --
run_until_limit 3 "Down Down Down Down Down Down Down Down Return" "." 4_palette_editor --

# On the offscreen platform, as an unattended script runs it: the box of the
# missing port has no one to answer it.
rm -f "$XDG_CONFIG_HOME/Vantrel64.cfg" "$tmp/shot.png"
status=0
QT_QPA_PLATFORM=offscreen timeout 60 "$exe" --exit-after 1 --screenshot-on-exit "$tmp/shot.png" \
  /no/such/port 2>"$tmp/stderr" || status=$?
((status == 0)) || fail "offscreen: exit status $status (124: the time limit never ended it)"
[[ -s $XDG_CONFIG_HOME/Vantrel64.cfg && -s $tmp/shot.png ]] ||
  fail "offscreen: settings or picture missing"
echo "PASS: the time limit ends the program whatever dialog or box is open"
