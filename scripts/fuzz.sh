#!/usr/bin/env bash
# Builds a libFuzzer target (clang, ASan, UBSan) in its own tree and runs it
# for the given number of seconds (default 30) with the token dictionary and
# the seed corpus. Crashes are kept as crash-* files in the build tree's
# fuzz/artifacts-<target>/ folder; the run fails when one is found.
#   bash scripts/fuzz.sh [seconds] [receive_path|screen_model|graphics]
# VANTREL_FUZZ_BUILD_DIR chooses the tree (default build-fuzz),
# VANTREL_FUZZ_JOBS the build parallelism (default 2); VANTREL_FUZZ_NO_BUILD=1
# runs what is built (scripts/fuzz_all.sh builds once for all targets).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
name="${2:-receive_path}"
target="fuzz_$name"
tree="${VANTREL_FUZZ_BUILD_DIR:-build-fuzz}"
jobs="${VANTREL_FUZZ_JOBS:-2}"

if [[ "${VANTREL_FUZZ_NO_BUILD:-0}" != 1 ]]; then
  generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  if [[ ! -f "$tree/CMakeCache.txt" ]]; then
    CC=clang CXX=clang++ cmake -S . -B "$tree" "${generator[@]}" -DVANTREL_FUZZ=ON \
      -DVANTREL_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$tree" --target "$target" --parallel "$jobs"
fi

# Each target grows a corpus of its own; the byte-stream targets start from
# the committed seeds (benchmark streams, the demo device's output, sequences).
work="$tree/fuzz/corpus-$name"
[[ $name == receive_path ]] && work="$tree/fuzz/corpus"
seeds=()
[[ $name == receive_path || $name == screen_model ]] && seeds=(fuzz/corpus)
artifacts="$tree/fuzz/artifacts-$name"
mkdir -p "$work" "$artifacts"
export QT_QPA_PLATFORM=offscreen
# Leaks are checked per input; the font configuration the toolkit loads on
# first use and keeps for the process is suppressed (fuzz/lsan.supp).
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
"$tree/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=8192 -dict=fuzz/receive_path.dict -artifact_prefix="$artifacts/" \
  -print_final_stats=1 -close_fd_mask=1 "$work" "${seeds[@]}"
