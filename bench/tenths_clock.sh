#!/usr/bin/env bash
# A clock drawn over itself every PERIOD seconds (default 0.1): seconds with
# tenths every 0.1 s, as the terminal's two "time since" fields change in the
# first minute after a byte, or whole seconds every 1 s, as they change after
# it. bench/real_window.sh runs it in an xterm to see what the same changes
# cost a lean X11 terminal. No process is started per change.
# Usage: bash bench/tenths_clock.sh [PERIOD]
period=${1:-0.1}
while :; do
  if [[ $period == 0.1 ]]; then
    printf '\r%s' "${EPOCHREALTIME:8:4}"
  else
    printf '\r%s' "${EPOCHREALTIME:8:2}"
  fi
  read -r -t "$period" _ || true
done
