#!/usr/bin/env bash
# Makes docs/screenshot.png, the README's picture: the terminal under Xvfb
# connected to the demo device, showing its test card and its drawing.
#   bash scripts/screenshot.sh [output.png]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
out=$(readlink -f "${1:-docs/screenshot.png}")
# The tests' font configuration: the same picture on every machine.
FONTCONFIG_FILE=$PWD/tests/support/fonts.conf
export FONTCONFIG_FILE
tmp=$(mktemp -d /tmp/vantrel_screenshot_XXXXXX)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home/.config"
cat >"$tmp/shoot.sh" <<SHOOT
set -euo pipefail
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config QT_QPA_PLATFORM=xcb
./build/vantrel-demo --link "$tmp/tty" >/dev/null 2>&1 &
demo=\$!
for i in \$(seq 50); do [[ -L $tmp/tty ]] && break; sleep 0.1; done
./build/Vantrel64 "$tmp/tty" -b 115200 >/dev/null 2>&1 &
app=\$!
for i in \$(seq 100); do
  W=\$(xdotool search --name '^$tmp/tty:115200 ' 2>/dev/null | head -1) && [[ -n \$W ]] && break
  sleep 0.1
done
[[ -n \${W:-} ]] || { echo "the terminal did not connect" >&2; kill \$app \$demo; exit 1; }
sleep 1.5
xdotool type --delay 30 colours
xdotool key Return
sleep 1.5
xdotool type --delay 30 draw
xdotool key Return
sleep 5
import -window "\$W" "$out"
kill \$app \$demo
SHOOT
xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' bash "$tmp/shoot.sh"
echo "$out"
