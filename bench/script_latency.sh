#!/usr/bin/env bash
# A script's reaction time through the real program (offscreen): the device
# writes "pingN" and a line feed in one write; the script, waiting in
# expect, answers with send("pong"); the time from the write to the answer
# reaching the device, over ROUNDS rounds (median and p95).
# Usage: bash bench/script_latency.sh [path-to-Vantrel64]
#   BENCH_ROUNDS=200
set -euo pipefail
HERE=$(dirname "$(readlink -f "$0")")
APP=$(readlink -f "${1:-$HERE/../build/Vantrel64}")
ROUNDS=${BENCH_ROUNDS:-200}
T=$(mktemp -d /tmp/vantrel_latency_XXXXXX)
trap 'rm -rf "$T"' EXIT
export HOME=$T/home XDG_CONFIG_HOME=$T/home/.config XDG_RUNTIME_DIR=$T/run QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cat >"$T/pong.lua" <<LUA
for i = 1, $ROUNDS do
  expect("ping" .. i .. "\n")
  send("pong\\\\r")
end
exit(0)
LUA
python3 - "$APP" "$T/pong.lua" "$ROUNDS" <<'PY'
import os, random, select, subprocess, sys, time, tty
app, script, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
master, slave = os.openpty()
tty.setraw(master)
path = os.ttyname(slave)
prog = subprocess.Popen([app, "--script", script, "--exit-after", "120", path, "-b", "115200"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
os.close(slave)
time.sleep(1.0)  # the window up and the port online
times = []
for i in range(1, rounds + 1):
    msg = b"ping%d\n" % i
    t0 = time.perf_counter()
    os.write(master, msg)
    got = b""
    while not got.endswith(b"pong\r"):
        r, _, _ = select.select([master], [], [], 5)
        if not r:
            sys.exit("no answer in round %d" % i)
        got += os.read(master, 1024)
    times.append((time.perf_counter() - t0) * 1000)
    time.sleep(random.uniform(0.002, 0.01))
status = prog.wait(timeout=30)
times.sort()
median = times[len(times) // 2]
p95 = times[int(len(times) * 0.95) - 1]
print("script reaction: rounds=%d median_ms=%.3f p95_ms=%.3f max_ms=%.3f exit_status=%d"
      % (rounds, median, p95, times[-1], status))
PY
