#!/usr/bin/env bash
# 1 MiB sent over a pseudo-terminal pair (socat) with each protocol, through
# the real window under Xvfb (--send-file) and through picocom's --send-cmd
# with the same engine, in one run; the device side runs the receiving engine
# the same way for both (tests/xvfb/device_engine.py) and times it from its
# start to the moment the file is whole there (or its end, if earlier). Prints both times, their ratio, and the CPU the terminal
# itself used during its transfer (its own time, the engine's not counted).
# Usage: bash bench/file_transfer.sh [build/Vantrel64]   (BENCH_SIZE bytes, default 1 MiB)
set -euo pipefail
APP=$(readlink -f "${1:-build/Vantrel64}")
HERE=$(dirname "$(readlink -f "$0")")
ENGINE_PY=$HERE/../tests/xvfb/device_engine.py
SIZE=${BENCH_SIZE:-1048576}
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' bash "$0" "$APP"
fi
export QT_QPA_PLATFORM=xcb
T=$(mktemp -d /tmp/vantrel_bench_xfer_XXXXXX)
export HOME=$T/home XDG_CONFIG_HOME=$T/home/.config
mkdir -p "$XDG_CONFIG_HOME"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$T"' EXIT
head -c "$SIZE" /dev/urandom >"$T/big.bin"

# Waits (at most 10 s) until a process named $2 runs below process $1.
wait_for_engine() {
  local top=$1 name=$2 p q
  for _ in $(seq 200); do
    for p in $(pgrep -x "$name" 2>/dev/null); do
      q=$p
      while [[ $q -gt 1 ]]; do
        [[ $q == "$top" ]] && return 0
        q=$(awk '{print $4}' "/proc/$q/stat" 2>/dev/null || echo 1)
      done
    done
    sleep 0.05
  done
}

# One transfer: $1 "ours" or "picocom", $2 protocol, $3 picocom's send command,
# $4.. the device's receiving engine. Prints "seconds cpu%".
run() {
  local who=$1 proto=$2 sendcmd=$3
  shift 3
  rm -rf "$T/dev" "$T/ttyV0" "$T/ttyV1"
  mkdir -p "$T/dev"
  socat "pty,raw,echo=0,link=$T/ttyV0" "pty,raw,echo=0,link=$T/ttyV1" 2>/dev/null &
  local socat_pid=$!
  for _ in $(seq 50); do [[ -e $T/ttyV1 ]] && break; sleep 0.1; done
  GO_FILE=$T/dev/go COMPLETE_FILE=big.bin COMPLETE_SIZE=$SIZE python3 "$ENGINE_PY" "$T/ttyV1" "$T/dev" "$@" &
  local dev=$!
  for _ in $(seq 50); do [[ -e $T/dev/engine.ready ]] && break; sleep 0.1; done
  local pid cpu0 cpu1
  if [[ $who == ours ]]; then
    "$APP" "$T/ttyV0" -b 115200 --send-file "$proto:$T/big.bin" >"$T/app.log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do xdotool search --name "^$T/ttyV0:115200 " >/dev/null 2>&1 && break; sleep 0.1; done
  else
    python3 - "$T/ttyV0" "$sendcmd" "$T/big.bin" "$T/pico.log" <<'PY' &
import fcntl, os, pty, struct, sys, termios, time
pid, fd = pty.fork()
if pid == 0:
    # A terminal of 80 x 24: the file prompt's line editor asks for its width.
    fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
    os.execvp("picocom", ["picocom", "-b", "115200", "-q", "--send-cmd", sys.argv[2], sys.argv[1]])
log = open(sys.argv[4], "wb")
def wait_for(text, seconds=30):
    buf, end = b"", time.time() + seconds
    while time.time() < end:
        try:
            data = os.read(fd, 4096)
        except OSError:
            return buf
        log.write(data); log.flush()
        if b"\x1b[6n" in data:  # its line editor asks where the cursor is
            os.write(fd, b"\x1b[1;1R")
        buf += data
        if text in buf:
            return buf
    return buf
time.sleep(0.5)
os.write(fd, b"\x01\x13")
wait_for(b"*** file:")
os.write(fd, sys.argv[3].encode() + b"\r")
wait_for(b"*** exit status", 600)
os.write(fd, b"\x01\x18")
time.sleep(0.3)
PY
    pid=$!
  fi
  # The device's engine starts the same time after the sending engine did in
  # both runs: a Kermit sender's first packets follow its own timer, so an
  # unequal lead would time that timer's phase, not the transfer.
  wait_for_engine "$pid" "${sendcmd%% *}"
  sleep 1.5
  cpu0=$(awk '{print $14 + $15}' /proc/$pid/stat 2>/dev/null || echo 0)
  local t0
  t0=$(date +%s.%N)
  touch "$T/dev/go"
  wait "$dev" || true
  local t1
  t1=$(date +%s.%N)
  cpu1=$(awk '{print $14 + $15}' /proc/$pid/stat 2>/dev/null || echo "$cpu0")
  cmp -s "$T/big.bin" "$T/dev/big.bin" || cmp -n "$SIZE" -s "$T/big.bin" "$T/dev/big.bin" ||
    echo "WARNING: $who $proto: the file differs" >&2
  local secs
  secs=$(cat "$T/dev/engine.seconds")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  kill "$socat_pid" 2>/dev/null || true
  wait "$socat_pid" 2>/dev/null || true
  awk -v s="$secs" -v c0="$cpu0" -v c1="$cpu1" -v w0="$t0" -v w1="$t1" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%s %.1f\n", s, 100 * (c1 - c0) / hz / (w1 - w0) }'
}

printf '%-10s %10s %10s %7s %12s\n' protocol ours_s picocom_s ratio ours_cpu_%
for row in "xmodem:sx:rx -c big.bin" "xmodem-1k:sx -k:rx -c big.bin" "ymodem:sb:rb" \
           "zmodem:sz:rz" "kermit:gkermit -X -i -s:gkermit -X -i -r"; do
  IFS=: read -r proto sendcmd recv <<<"$row"
  # shellcheck disable=SC2086
  read -r ours ours_cpu < <(run ours "$proto" "$sendcmd" $recv)
  # shellcheck disable=SC2086
  read -r pico _ < <(run picocom "$proto" "$sendcmd" $recv)
  awk -v p="$proto" -v o="$ours" -v q="$pico" -v c="$ours_cpu" \
    'BEGIN { printf "%-10s %10.3f %10.3f %7.3f %12s\n", p, o, q, (q > 0 ? o / q : 0), c }'
done
