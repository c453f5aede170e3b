#!/usr/bin/env bash
# Installs what is missing, builds the programs in a tree of their own with
# Debian's build flags (dpkg-buildflags with every hardening feature: fortify,
# stack protector, RELRO and BIND_NOW, on top of the toolchain's PIE), and
# makes the Debian package with CPack (its Depends line computed from the
# programs' libraries).
# Install it with: sudo apt install ./package/vantrel64_<version>_<arch>.deb
#   bash scripts/package.sh [TREE [OUT]]   default TREE build-package, OUT package
# VANTREL_BUILD_JOBS sets the parallelism (default: every core);
# VANTREL_PACKAGE_SETUP=0 skips installing the tools.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-build-package} out=${2:-package}
[[ ${VANTREL_PACKAGE_SETUP:-1} == 0 ]] || bash scripts/setup.sh --package
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
# CMake reads CFLAGS, CXXFLAGS and LDFLAGS from the environment when it first
# configures a tree, but not CPPFLAGS: the preprocessor's flags go in front.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
export CFLAGS="$CPPFLAGS $CFLAGS" CXXFLAGS="$CPPFLAGS $CXXFLAGS" LDFLAGS
if [[ ! -f "$tree/CMakeCache.txt" ]]; then
  cmake -S . -B "$tree" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DVANTREL_WERROR=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DQt6Test_DIR=/nonexistent
fi
cmake --build "$tree" --parallel "${VANTREL_BUILD_JOBS:-$(nproc)}" \
  --target Vantrel64 vantrel-demo vantrel_docs
mkdir -p "$out"
out=$(cd "$out" && pwd)
(cd "$tree" && cpack -G DEB -B "$out")
rm -rf "$out/_CPack_Packages"
ls -1 "$out"/*.deb
