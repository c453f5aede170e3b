#!/usr/bin/env bash
# The README's `bash scripts/run.sh --demo`: the terminal comes up connected
# to the demo device, the demo answers, and closing the terminal ("exit")
# stops the demo device. run.sh builds into the source tree's build/ folder,
# so this runs only when that is the tree under test (as with scripts/test.sh);
# otherwise it reports as skipped (exit 77).
# Usage: bash run_demo.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=run_demo
here=$(dirname "$(readlink -f "$0")")
SOURCE=$(readlink -f "$here/../..")
if [[ $(dirname "$APP") != "$SOURCE/build" ]]; then
  echo "SKIP: run.sh builds $SOURCE/build, not the tree under test ($(dirname "$APP"))"
  exit 77
fi
source "$here/device_session.bash"
source "$here/demo_session.bash"
enter_device_session "$@"

bash "$SOURCE/scripts/run.sh" --demo >"$T/run.log" 2>&1 &
RUN_PID=$!
PIDS+=($RUN_PID)
wait_for "xdotool search --name '^/dev/pts/[0-9]*:115200 ' >/dev/null 2>&1" 300 ||
  fail "run.sh --demo did not come up connected: $(tail -5 "$T/run.log")"
W=$(xdotool search --name '^/dev/pts/[0-9]*:115200 ' | head -1)
DEMO_PID=$(pgrep -P "$RUN_PID" -x vantrel-demo) || fail "no demo device under run.sh"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$W")"
WX=$X WY=$Y SCREEN_X=$((WX + 400)) SCREEN_Y=$((WY + 200))
xdotool mousemove $SCREEN_X $SCREEN_Y
demo_command help
expect_screen '"Vantrel64 demo device, 115200 baud. Type HELP and press Enter." in lines and "  HELP      this list" in lines' \
  "the demo device did not answer"
shot 1_help

xdotool click 3
sleep 0.4
xdotool key Up Up Return  # "exit"
wait_for "! kill -0 $RUN_PID 2>/dev/null" 100 || fail "run.sh did not end with the terminal"
wait_for "! kill -0 $DEMO_PID 2>/dev/null" 20 || fail "the demo device outlived the terminal"
echo "PASS: run.sh --demo"
