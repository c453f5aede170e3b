#!/usr/bin/env bash
# Renders the committed PNG icons from packaging/icons/vantrel64.svg (needs
# rsvg-convert, Debian package librsvg2-bin). Run after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"
command -v rsvg-convert >/dev/null || { echo "needs rsvg-convert: apt install librsvg2-bin" >&2; exit 1; }
for size in 48 128 256; do
  rsvg-convert -w "$size" -h "$size" vantrel64.svg -o "vantrel64-$size.png"
done
