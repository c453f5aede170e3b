#!/usr/bin/env bash
# Fails when a C++ source of the project differs from .clang-format's style;
# prints the files that do. Fix with: clang-format -i <file>
set -euo pipefail
cd "${1:-.}"
mapfile -t files < <(find common terminal graphics decoders link input bell app ui demo tests bench fuzz \
  -name '*.cpp' -o -name '*.h' | sort)
bad=0
for f in "${files[@]}"; do
  if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: $f"
    bad=1
  fi
done
echo "${#files[@]} files checked"
exit $bad
