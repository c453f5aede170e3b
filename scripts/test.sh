#!/usr/bin/env bash
# Installs what is missing (the program's packages and the test tools),
# builds everything with warnings as errors and runs the whole test suite
# headless: the unit, widget and real-window tests, the Wayland session, the
# package checks, short fuzz runs, and a Release build with GCC and a build
# with clang of the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# The same faces on every machine, whatever fonts it has.
FONTCONFIG_FILE=$PWD/tests/support/fonts.conf
export FONTCONFIG_FILE
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
