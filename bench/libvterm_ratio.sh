#!/usr/bin/env bash
# The receive path's rates beside libvterm's on the same streams, as ratios:
# bench_receive_path and bench_libvterm run in turns, ROUNDS times, on one
# core, and the medians of each rate and of each round's ratio are printed
# (a busy machine moves both in step, so the paired ratio is the steadier
# figure).
# Usage: bash bench/libvterm_ratio.sh [build-dir]   (default build)
#   ROUNDS=9   CORE=13   STREAMS="text_fill count_lines sgr_dense cursor_motion"
set -euo pipefail
BUILD=${1:-$(dirname "$(readlink -f "$0")")/../build}
ROUNDS=${ROUNDS:-9}
CORE=${CORE:-13}
STREAMS=${STREAMS:-text_fill count_lines sgr_dense cursor_motion}
[[ -x "$BUILD/bench/bench_libvterm" ]] ||
  { echo "no $BUILD/bench/bench_libvterm (it builds when libvterm-dev is installed)"; exit 2; }
filter="BM_($(tr ' ' '|' <<<"$STREAMS"))\$"
rates=$(mktemp)
trap 'rm -f "$rates"' EXIT
for ((i = 1; i <= ROUNDS; i++)); do
  for who in receive_path libvterm; do
    taskset -c "$CORE" "$BUILD/bench/bench_$who" --benchmark_filter="$filter" 2>/dev/null |
      awk -v who="$who" -v round="$i" '/^BM_/ {
        split($0, a, "bytes_per_second="); sub("^BM_", "", $1)
        print round, who, $1, a[2] + 0 }' >>"$rates"
  done
done
echo "MB/s, median of $ROUNDS rounds on core $CORE; ratio = median of the rounds' ours / libvterm"
printf '%-14s %10s %10s %8s\n' stream ours libvterm ratio
for s in $STREAMS; do
  awk -v s="$s" '$3 == s {
      if ($2 == "receive_path") ours[$1] = $4; else vt[$1] = $4 }
    function median(a, n,   i, j, t) {
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      return a[int((n + 1) / 2)] }
    END {
      n = 0
      for (r in ours) if (r in vt) { ++n; o[n] = ours[r]; v[n] = vt[r]; q[n] = ours[r] / vt[r] }
      printf "%-14s %10.1f %10.1f %8.2f\n", s, median(o, n), median(v, n), median(q, n) }' "$rates"
done
