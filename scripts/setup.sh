#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need,
# but only those that are missing (through sudo when not root).
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libasound2-dev libx11-dev
  libgtest-dev googletest libbenchmark-dev
  fonts-dejavu-core
  xvfb xauth xdotool imagemagick xclip x11-utils x11-xkb-utils socat python3
  clang libclang-rt-14-dev clang-format
  desktop-file-utils appstream dpkg-dev groff-base
)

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
