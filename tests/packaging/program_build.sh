#!/usr/bin/env bash
# The program as a packager builds it, in a tree of its own inside the build
# folder: configured without the tests and benchmarks (so it needs nothing
# but Qt Widgets, ALSA and X11), warnings as errors, the program and the demo
# built.
#   bash program_build.sh gcc-release <source> <tree>   GCC, Release (-O3)
#   bash program_build.sh clang <source> <tree>         clang, Release
# VANTREL_BUILD_JOBS sets the parallelism (default 2).
set -euo pipefail
kind=$1 source=$2 tree=$3
case "$kind" in
  gcc-release) compilers=(CC=gcc CXX=g++) ;;
  clang)
    command -v clang++ >/dev/null || { echo "SKIP: no clang++"; exit 77; }
    compilers=(CC=clang CXX=clang++)
    ;;
  *) echo "usage: $0 gcc-release|clang <source> <tree>" >&2; exit 2 ;;
esac
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
# The test tools are installed here, so they are made unfindable: the
# configuration must not need GoogleTest, Google Benchmark or Qt Test.
if [[ ! -f "$tree/CMakeCache.txt" ]]; then
  env "${compilers[@]}" cmake -S "$source" -B "$tree" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF -DVANTREL_WERROR=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DQt6Test_DIR=/nonexistent \
    >"$tree.configure.log" 2>&1 || { cat "$tree.configure.log"; exit 1; }
fi
cmake --build "$tree" --parallel "${VANTREL_BUILD_JOBS:-2}" --target Vantrel64 vantrel-demo
"$tree/Vantrel64" --version | head -1
echo "PASS: $kind build of the program and the demo"
