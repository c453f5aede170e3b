#!/usr/bin/env bash
# Network ports through the real window: a board on a socat pty pair served
# by ser2net on the loopback (RFC 2217), measured side by side in one run:
# - floods: the board writes each benchmark stream as fast as its pty takes
#   it; Vantrel64 shows it once through ser2net (rfc2217://) and once on the
#   backend pty directly (KB/s shown, median of BENCH_RUNS; the ratio is
#   through ser2net / direct);
# - echo: keys injected (XTest) into Vantrel64 on rfc2217:// and into xterm
#   running picocom on a socat bridge (pty <-> TCP) to the same ser2net port;
#   the board echoes; the time until the echoed glyph's pixels change
#   (median, p95) — the probe of bench/real_window.sh;
# - a null reader, no window: the same streams read by a plain TCP client of
#   ser2net (the chain's own limit).
#
# Usage: bash bench/network_ports.sh [path-to-Vantrel64]
#   BENCH_RUNS=3   BENCH_BYTES=0 (0: all 8 MiB)   BENCH_SAMPLES=60
#   BENCH_STREAMS="count_lines text_fill"
# Pin it to cores of its own for steady figures: taskset -c 12-14 bash ...
set -euo pipefail
[[ -n "${BENCH_TRACE:-}" ]] && set -x

HERE=$(dirname "$(readlink -f "$0")")
ROOT=$(dirname "$HERE")

if [[ "${2:-}" != "--namespaced" && "${2:-}" != "--display" ]]; then
  if [[ $# -lt 1 ]]; then
    cmake --build "$ROOT/build" -j4 --target Vantrel64 window_probe >/dev/null
    set -- "$ROOT/build/Vantrel64"
  fi
  for tool in ser2net socat xterm picocom xdotool; do
    command -v "$tool" >/dev/null || { echo "needs $tool (bash scripts/setup.sh --tests; xterm, picocom)"; exit 2; }
  done
fi

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=network_bench
PROBE=${BENCH_PROBE:-$ROOT/build/bench/window_probe}
[[ -x "$PROBE" ]] || { echo "no window probe at $PROBE (build target window_probe)"; exit 2; }
RUNS=${BENCH_RUNS:-3}
BYTES=${BENCH_BYTES:-0}
SAMPLES=${BENCH_SAMPLES:-60}
STREAMS=${BENCH_STREAMS:-count_lines text_fill}
export APP OUT SHOT_PREFIX PROBE RUNS BYTES SAMPLES STREAMS
source "$ROOT/tests/xvfb/device_session.bash"
enter_device_session "$APP" "${2:-}" "${3:-}"
# ser2net's lock files would go to /var/lock: they are off (-u); its log goes
# to its standard output (-d).

RESULTS=$T/results.txt
: >"$RESULTS"
record() { echo "$*" >>"$RESULTS"; }
median() { sort -g | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]; else print "-"}'; }
fig() { awk -v w="$1" -v k="$2" -v n="$3" '$1 == w && $2 == k && $3 == n {print $4}' "$RESULTS" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b + 0 > 0 && a != "-") printf "%.2f", a / b; else print "-"}'; }
away() { xdotool mousemove 1270 1010; }

find_cells() {
  local r
  r=$("$PROBE" cells "$T/ttyV1" "$1" "$2" "$3" "$4") || fail "no text area found: $r"
  read -r CX CY CW CH CELLW CELLH <<<"$r"
}
flood_runs() {
  local who=$1 s i line rate
  xdotool mousemove $((CX + CW / 2)) $((CY + CH / 2))
  for s in $STREAMS; do
    for ((i = 1; i <= RUNS; i++)); do
      line=$("$PROBE" flood "$T/ttyV1" "$s" "$CX" "$CY" "$CW" "$CH" "$BYTES") || true
      echo "$who $line"
      rate=$(sed -n 's/.*KB\/s=\([0-9.]*\).*/\1/p' <<<"$line")
      record "$who flood $s ${rate:-0}"
    done
  done
}
echo_run() {
  printf '\033[2J\033[H' >"$T/ttyV1"
  sleep 0.5
  local line
  line=$("$PROBE" echo "$T/ttyV1" "$CX" "$CY" "$CW" "$CELLH" "$SAMPLES") || true
  echo "$1 $line"
  record "$1 echo median $(sed -n 's/.*median_ms=\([0-9.]*\).*/\1/p' <<<"$line")"
  record "$1 echo p95 $(sed -n 's/.*p95_ms=\([0-9.]*\).*/\1/p' <<<"$line")"
}

start_device_pair  # ser2net's backend is $T/ttyV0, the probe plays $T/ttyV1
PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
cat >"$T/ser2net.yaml" <<EOF
connection: &board
  accepter: telnet(rfc2217),tcp,127.0.0.1,$PORT
  connector: serialdev,$T/ttyV0,115200n81,local
EOF
ser2net -n -d -u -P "$T/ser2net.pid" -c "$T/ser2net.yaml" >"$T/ser2net.log" 2>&1 &
PIDS+=($!)
wait_for "grep -q ':$(printf %04X "$PORT") 00000000:0000 0A' /proc/net/tcp" 50 || fail "ser2net is not listening"
URL=rfc2217://127.0.0.1:$PORT

# vantrel_on <port> <who>: the program connected from the command line.
vantrel_on() {
  "$APP" "$1" --baud 115200 >"$T/app.log" 2>&1 &
  APP_PID=$!
  PIDS+=($APP_PID)
  wait_for "xdotool search --name '^$1:115200 ' >/dev/null 2>&1" 100 || fail "not connected to $1"
  W=$(xdotool search --name "^$1:115200 " | head -1)
  sleep 1.5
  eval "$(xdotool getwindowgeometry --shell "$W")"
  find_cells "$X" "$Y" "$WIDTH" "$HEIGHT"
  echo "$2: text area ${CW}x${CH} at $CX,$CY"
}
stop_vantrel() {
  kill "$APP_PID"
  wait "$APP_PID" 2>/dev/null || true
}

vantrel_on "$URL" vantrel_rfc2217
flood_runs vantrel_rfc2217
echo_run vantrel_rfc2217
shot rfc2217
stop_vantrel

# ser2net lets go of the backend when its client leaves.
sleep 1
vantrel_on "$T/ttyV0" vantrel_direct
flood_runs vantrel_direct
stop_vantrel

# xterm + picocom on a socat bridge to the same ser2net port.
socat "pty,raw,echo=0,link=$T/bridge" "tcp:127.0.0.1:$PORT" 2>"$T/bridge.log" &
BRIDGE=$!
PIDS+=($BRIDGE)
wait_for "[[ -e $T/bridge ]]" 50 || fail "no socat bridge"
xterm -geometry 80x24+0+0 -e picocom -q -b 115200 "$T/bridge" >"$T/picocom.log" 2>&1 &
XPID=$!
PIDS+=($XPID)
wait_for "xdotool search --pid $XPID >/dev/null 2>&1" 100 || fail "no xterm window"
sleep 1.5
XW=$(xdotool search --pid $XPID | tail -1)
eval "$(xdotool getwindowgeometry --shell "$XW")"
find_cells "$X" "$Y" "$WIDTH" "$HEIGHT"
xdotool mousemove $((CX + CW / 2)) $((CY + CH / 2))
echo_run xterm_picocom
shot picocom
kill "$XPID" 2>/dev/null || true
kill "$BRIDGE" 2>/dev/null || true
wait "$BRIDGE" 2>/dev/null || true

# The stream read by a plain TCP client of ser2net, no window: the chain's
# own limit (it writes the stream to the board's side as the probe does).
sleep 2  # ser2net lets go of its last client
for s in $STREAMS; do
  for ((i = 1; i <= RUNS; i++)); do
    line=$(python3 - "$T/ttyV1" "$PORT" "$s" "$BYTES" <<'PY' || true
import os, socket, sys, threading, time, tty
device, port, name, limit = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4])
n = 8 * 1024 * 1024 if limit == 0 else limit
line = b"x" * 78 + b"\r\n" if name == "text_fill" else None
if line is None:  # count_lines: a decimal counter and CR LF
    parts, size, k = [], 0, 0
    while size < n:
        parts.append(b"%d\r\n" % k); size += len(parts[-1]); k += 1
    data = b"".join(parts)[:n]
else:
    data = (line * (n // len(line) + 1))[:n]
c = socket.create_connection(("127.0.0.1", port))
time.sleep(0.5)  # ser2net opens the backend
got, last = [0], [0.0]
def read():
    c.settimeout(2)
    try:
        while got[0] < n:
            b = c.recv(65536)
            if not b: break
            got[0] += len(b); last[0] = time.monotonic()
    except socket.timeout:
        pass
t = threading.Thread(target=read); t.start()
fd = os.open(device, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK); tty.setraw(fd)
start = time.monotonic(); v = memoryview(data); off = 0
import select
while off < n and t.is_alive():  # a server that took no client stalls nothing
    if select.select([], [fd], [], 2)[1]:
        off += os.write(fd, v[off:off + 65536])
t.join()
if got[0] < n:
    print(f"{name} stalled: the reader got {got[0]} of {n} bytes"); sys.exit(1)
print(f"{name} bytes={got[0]} KB/s={got[0] / 1000 / (last[0] - start):.0f}")
PY
)
    echo "null_ser2net $line"
    record "null_ser2net flood $s $(sed -n 's/.*KB\/s=\([0-9.]*\).*/\1/p' <<<"$line")"
    sleep 1
  done
done

echo
echo "summary ($(nproc) cores seen, load $(cut -d' ' -f1 /proc/loadavg)); ser2net on the loopback, RFC 2217"
echo "floods, KB/s shown (median of $RUNS; stream bytes: ${BYTES/#0/8 MiB}):"
printf '  %-14s %12s %12s %8s   %s\n' stream "via ser2net" "pty direct" ratio \
  "a plain TCP reader of ser2net"
for s in $STREAMS; do
  a=$(fig vantrel_rfc2217 flood "$s") b=$(fig vantrel_direct flood "$s")
  printf '  %-14s %12s %12s %8s   %s\n' "$s" "$a" "$b" "$(ratio "$a" "$b")" \
    "$(fig null_ser2net flood "$s")"
done
echo "echo through ser2net, key to pixels, ms (median / p95 of $SAMPLES):"
for t in vantrel_rfc2217 xterm_picocom; do
  printf '  %-16s %7s / %7s\n' "$t" "$(fig "$t" echo median)" "$(fig "$t" echo p95)"
done
