#!/usr/bin/env bash
# Installs what is missing and builds into ./build (Release with debug info),
# warnings as errors.
#   bash scripts/build.sh             everything: program, demo, tests, benchmarks
#   bash scripts/build.sh --program   the program and the demo (no test tools needed)
#   bash scripts/build.sh --package   the same, and the tools for the Debian package
set -euo pipefail
cd "$(dirname "$0")/.."
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
case "${1:-}" in
  --program | --package)
    if [[ $1 == --package ]]; then bash scripts/setup.sh --package; else bash scripts/setup.sh; fi
    # A tree configured with the tests keeps them; a new one is made without.
    if [[ ! -f build/CMakeCache.txt ]]; then
      cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
        -DVANTREL_WERROR=ON
    fi
    # The programs, and the compressed manual pages and changelog they install with.
    cmake --build build --parallel "$(nproc)" --target Vantrel64 vantrel-demo vantrel_docs
    ;;
  "")
    bash scripts/setup.sh --tests
    if [[ -f build/CMakeCache.txt ]]; then
      cmake build -DBUILD_TESTING=ON -DVANTREL_WERROR=ON >/dev/null
    else
      cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
        -DVANTREL_WERROR=ON
    fi
    cmake --build build --parallel "$(nproc)"
    ;;
  *)
    echo "usage: bash scripts/build.sh [--program | --package]" >&2
    exit 2
    ;;
esac
