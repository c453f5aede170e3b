#!/usr/bin/env bash
# send_file through the real program, unattended (--script with --exit-after,
# offscreen): a script sends a file by ZMODEM to rz on the device side of a
# pseudo-terminal pair; the file arrives identical, send_file returns true,
# and the next expect sees what the device sent after the transfer, not the
# prompt from before it. An unknown protocol is the script's error; without
# the engine installed, send_file gives nil and the package to install.
# Usage: bash script_send_file.sh <path-to-Vantrel64> <source folder>
set -uo pipefail
APP=$1 SRC=$2
for program in socat python3 sz rz; do
  command -v "$program" >/dev/null || { echo "SKIP: $program is not installed"; exit 77; }
done
T=$(mktemp -d /tmp/vantrel_send_file_XXXXXX)
PIDS=()
cleanup() {
  local i
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do kill "${PIDS[i]}" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$T"
}
trap cleanup EXIT
export HOME=$T/home XDG_CONFIG_HOME=$T/home/.config XDG_RUNTIME_DIR=$T/run QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$T/device" "$T/empty" && chmod 700 "$XDG_RUNTIME_DIR"
head -c 20000 /dev/urandom >"$T/blink.bin"

# The program gets ttyV0; the device plays ttyV1.
socat -d -d "pty,raw,echo=0,link=$T/ttyV0" "pty,raw,echo=0,link=$T/ttyV1" 2>"$T/socat.log" &
PIDS+=($!)
for _ in $(seq 100); do [[ -e $T/ttyV0 && -e $T/ttyV1 ]] && break; sleep 0.05; done
[[ -e $T/ttyV0 && -e $T/ttyV1 ]] || { echo "FAIL: the socat links did not appear"; exit 1; }

# The board: on "go" it shows a prompt and starts rz (as a bootloader's
# loadz would); after rz has ended and "after" comes, another prompt.
python3 - "$T/ttyV1" "$T/device" "$SRC/tests/xvfb/device_engine.py" >"$T/device.out" 2>&1 <<'EOF' &
import os, subprocess, sys, termios, time, tty
fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)  # held: the pair stays while rz has it
tty.setraw(fd, termios.TCSANOW)  # what came already stays
def wait_for(text):
    seen = b""
    while text not in seen:
        seen += os.read(fd, 4096)
wait_for(b"go\r")
ready = os.path.join(sys.argv[2], "engine.ready")
engine = subprocess.Popen([sys.executable, sys.argv[3], sys.argv[1], sys.argv[2], "rz"])
while not os.path.exists(ready) and engine.poll() is None:
    time.sleep(0.01)
os.write(fd, b"stale=> ")  # rz listens now: the transfer may begin
status = engine.wait()
wait_for(b"after\r")
os.write(fd, b"fresh=> ")
sys.exit(status)
EOF
DEVICE=$!
PIDS+=($DEVICE)

failures=0
fail() {
  echo "FAIL $1"
  echo "  stdout: $(head -c 600 "$T/out")"
  echo "  stderr: $(head -c 600 "$T/err")"
  failures=$((failures + 1))
}
# run <script text> [PATH for the program]: the program's exit status.
run() {
  printf '%b' "$1" >"$T/send.lua"
  timeout 60 env PATH="${2:-$PATH}" "$APP" --script "$T/send.lua" --exit-after 3600 -b 115200 \
    "$T/ttyV0" >"$T/out" 2>"$T/err"
}

run 'send("go\\r")\nexpect("stale")\nlocal ok, why = send_file("ZMODEM", "'"$T"'/blink.bin")\nlog("send_file", ok, why)\nsend("after\\r")\nlocal _, before = expect("(%a*)=> ", 30000)\nlog("after the transfer: " .. tostring(before))\nexit(ok and 0 or 3)\n'
status=$?
[[ $status == 0 ]] || fail "zmodem: status $status (want 0)"
grep -qxF "$(printf 'send_file\ttrue\tnil')" "$T/out" || fail "zmodem: send_file did not return true"
grep -qxF "after the transfer: fresh" "$T/out" || fail "zmodem: the expect after it saw text from before it"
[[ $status == 0 ]] || kill "$DEVICE" 2>/dev/null  # it would wait for "after" for ever
wait "$DEVICE" || fail "zmodem: rz ended with status $?: $(cat "$T/device/engine.log" "$T/device.out")"
cmp "$T/blink.bin" "$T/device/blink.bin" || fail "zmodem: the file differs"

run 'send_file("xmodem-2k", "'"$T"'/blink.bin")\n'
status=$?
[[ $status == 1 ]] || fail "unknown protocol: status $status (want 1)"
grep -qF 'send.lua:1: send_file: no protocol "xmodem-2k"' "$T/err" || fail "unknown protocol: no message"

run 'log(send_file("zmodem", "'"$T"'/blink.bin"))\n' "$T/empty"
status=$?
[[ $status == 0 ]] || fail "engine missing: status $status (want 0)"
grep -qxF "$(printf 'nil\tZMODEM needs sz, which is not installed; install the Debian package lrzsz: sudo apt install lrzsz')" "$T/out" ||
  fail "engine missing: not nil and the package"

[[ $failures == 0 ]] || exit 1
echo "all send_file checks passed"
