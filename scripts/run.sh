#!/usr/bin/env bash
# Installs what the program needs (nothing of the tests), builds the program
# and the demo device, and starts the terminal.
#   bash scripts/run.sh            the terminal alone
#   bash scripts/run.sh --demo     the terminal connected to the demo device
#   bash scripts/run.sh [ARGS]     the terminal with its own arguments
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh --program
if [[ "${1:-}" != "--demo" ]]; then
  exec ./build/Vantrel64 "$@"
fi
# The demo device prints its pseudo-terminal's path first; the terminal is
# started on it, and closing the terminal stops the device.
coproc DEMO { exec ./build/vantrel-demo --baud 115200; }
demo_pid=$DEMO_PID
trap 'kill "$demo_pid" 2>/dev/null && wait "$demo_pid" 2>/dev/null || true' EXIT
read -r port <&"${DEMO[0]}"
./build/Vantrel64 "$port" --baud 115200
