# Helpers of the real-window scripts; sourced. The caller sets OUT (where the
# screenshots go) and SHOT_PREFIX.

# The tests' font configuration: the same faces on every machine.
FONTCONFIG_FILE=$(readlink -f "$(dirname "${BASH_SOURCE[0]}")/../support/fonts.conf")
export FONTCONFIG_FILE

shot() { import -window root "$OUT/xvfb_${SHOT_PREFIX}_$1.png" 2>/dev/null || true; }

# Ends the test as failed, with a screenshot of the whole display.
fail() {
  echo "FAIL: $*"
  import -window root "$OUT/xvfb_${SHOT_PREFIX}_failure.png" 2>/dev/null || true
  exit 1
}

# Waits up to $2 tenths of a second for the command $1 to succeed.
wait_for() {
  local i
  for ((i = 0; i < $2; i++)); do
    if eval "$1"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# The default screen font's cell as measured here, in CELL_W and CELL_H
# (pixels), by the build's tests/default_cell next to the program $APP.
measure_default_cell() {
  local line
  line=$("$(dirname "$APP")/tests/default_cell") || fail "the default cell could not be measured"
  read -r CELL_W CELL_H <<<"$line"
}
