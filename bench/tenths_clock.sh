#!/usr/bin/env bash
# Prints the clock's seconds with tenths over itself ten times a second, as
# the terminal's two "time since" fields change in the first minute after a
# byte. bench/real_window.sh runs it in an xterm to see what the same changes
# cost a lean X11 terminal. No process is started per change.
while :; do
  printf '\r%s' "${EPOCHREALTIME:8:4}"
  read -r -t 0.1 _ || true
done
