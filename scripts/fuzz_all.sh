#!/usr/bin/env bash
# Builds every libFuzzer target once, runs them all at the same time for the
# given number of seconds (default 60), one process each, and prints per
# target the executions, their rate and the findings (crash, leak, timeout
# and out-of-memory inputs, kept in build-fuzz/fuzz/artifacts-<target>/).
# Exits 1 when anything was found.
#   bash scripts/fuzz_all.sh [seconds]
# Pin it to cores with taskset (one core per target is what it uses);
# VANTREL_FUZZ_BUILD_DIR and VANTREL_FUZZ_JOBS as for scripts/fuzz.sh.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
tree="${VANTREL_FUZZ_BUILD_DIR:-build-fuzz}"
jobs="${VANTREL_FUZZ_JOBS:-2}"
targets=(receive_path screen_model graphics)

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [[ ! -f "$tree/CMakeCache.txt" ]]; then
  CC=clang CXX=clang++ cmake -S . -B "$tree" "${generator[@]}" -DVANTREL_FUZZ=ON \
    -DVANTREL_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
fi
cmake --build "$tree" --parallel "$jobs" \
  --target "${targets[@]/#/fuzz_}" >/dev/null || exit 1

logs="$tree/fuzz/logs"
mkdir -p "$logs"
declare -A before
for t in "${targets[@]}"; do
  mkdir -p "$tree/fuzz/artifacts-$t"
  before[$t]=$(find "$tree/fuzz/artifacts-$t" -type f | wc -l)
  VANTREL_FUZZ_BUILD_DIR="$tree" VANTREL_FUZZ_NO_BUILD=1 \
    bash scripts/fuzz.sh "$seconds" "$t" >"$logs/$t.log" 2>&1 &
done
wait

found=0
printf '%-14s %12s %10s %9s\n' target executions exec/s findings
for t in "${targets[@]}"; do
  log="$logs/$t.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  new=$(($(find "$tree/fuzz/artifacts-$t" -type f | wc -l) - before[$t]))
  found=$((found + new))
  printf '%-14s %12s %10s %9s\n' "$t" "${runs:-?}" "${rate:-?}" "$new"
  ((new > 0)) && ls -t "$tree/fuzz/artifacts-$t" | head -n "$new" | sed "s|^|    $tree/fuzz/artifacts-$t/|"
done
echo "logs: $logs/"
((found == 0))
