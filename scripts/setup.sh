#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing (through sudo when not root).
#   bash scripts/setup.sh            what building and running the program needs
#   bash scripts/setup.sh --package  that, and what making its Debian package needs
#   bash scripts/setup.sh --tests    all of it, and what the tests, benchmarks and
#                                    fuzzing need
set -euo pipefail

# The program and the demo device: Qt Widgets, ALSA, X11, libtelnet (network
# ports), Lua 5.4 (scripts), the screen font, Qt's translation tools (the
# CMake package, lupdate and lrelease) and Qt's own translations.
PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libasound2-dev libx11-dev libtelnet-dev liblua5.4-dev
  qt6-tools-dev qt6-l10n-tools
  fonts-dejavu-core
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
)
# CPack's Debian package: dpkg-shlibdeps works out its Depends line.
PACKAGE_TOOLS=(dpkg-dev file)
# The tests (GoogleTest, Qt Test), the benchmarks, the real-window tests under
# Xvfb, the network ports' server (ser2net), the Wayland session under Weston, the clang builds and fuzzing, the
# package checks, and a second monospace family (Noto Sans Mono, common on
# desktops) that the tests must not depend on; the file-transfer engines
# (lrzsz, gkermit) on both sides of the transfer tests; the accessibility bus
# and its Python bindings, through which the translated window's texts are read.
TEST_TOOLS=(
  libgtest-dev googletest libbenchmark-dev
  xvfb xauth xdotool imagemagick xclip x11-utils x11-xkb-utils socat python3 ser2net
  weston libweston-10-dev qt6-wayland
  clang libclang-rt-14-dev clang-format
  desktop-file-utils appstream groff-base lintian
  fonts-noto-mono
  lrzsz gkermit
  libvterm-dev dialog
  dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0
)
case "${1:-}" in
  "") ;;
  --package) PACKAGES+=("${PACKAGE_TOOLS[@]}") ;;
  --tests) PACKAGES+=("${PACKAGE_TOOLS[@]}" "${TEST_TOOLS[@]}") ;;
  *)
    echo "usage: bash scripts/setup.sh [--package | --tests]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=()
  if [[ $(id -u) -ne 0 ]]; then SUDO=(sudo); fi
  "${SUDO[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
fi
