#!/usr/bin/env bash
# Installs what is missing, builds, and makes the Debian package with CPack in
# ./package (its Depends line computed from the programs' libraries).
# Install it with: sudo apt install ./package/vantrel64_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh --package
mkdir -p package
(cd build && cpack -G DEB -B "$PWD/../package")
rm -rf package/_CPack_Packages
ls -1 package/*.deb
