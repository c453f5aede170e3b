#!/usr/bin/env bash
# Prints two figures of the real window under Xvfb: the start-up time with a
# settings file (process start to the first painted frame, over 10 starts)
# and the time of a font change (dialog accepted to the first repaint at the
# new size, over 20 changes). Needs a build with the benchmarks (build/bench).
# Usage: bash scripts/window_timings.sh [build-dir]
set -euo pipefail
build=$(readlink -f "${1:-$(dirname "$0")/../build}")
bench=$build/bench/bench_window
[[ -x "$bench" ]] || { echo "no $bench: build the benchmarks first"; exit 1; }
if [[ -z "${VANTREL_IN_XVFB:-}" ]]; then
  VANTREL_IN_XVFB=1 exec xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' bash "$0" "$@"
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export QT_QPA_PLATFORM=xcb HOME=$tmp XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp/run
# The tests' font configuration: the same faces on every machine.
FONTCONFIG_FILE=$(readlink -f "$(dirname "$0")/../tests/support/fonts.conf")
export FONTCONFIG_FILE
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
{
  printf 'v4\n/dev/ttyUSB0\n115200\nDejaVu Sans Mono\n15\n12\n24\n2\n1\n40\n'
  for c in 000000 000080 008000 008080 800000 800080 808000 C0C0C0 808080 0000FF 00FF00 00FFFF \
           FF0000 FF00FF FFFF00 FFFFFF; do echo "0x$c"; done
} >"$XDG_CONFIG_HOME/Vantrel64.cfg"

python3 - "$bench" <<'PY'
import statistics, subprocess, sys, time
runs = []
for _ in range(10):
    start = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    proc = subprocess.Popen([sys.argv[1], "startup"], stdout=subprocess.PIPE, text=True)
    line = proc.stdout.readline().split()
    proc.wait()
    runs.append((int(line[1]) - start) / 1e6)
    cell = line[3]
runs.sort()
print(f"start-up with a settings file ({cell} cell), process start to the first painted frame: "
      f"{len(runs)} starts, min {runs[0]:.1f} ms, median {statistics.median(runs):.1f} ms, "
      f"max {runs[-1]:.1f} ms")
PY
"$bench" fontchange 20
