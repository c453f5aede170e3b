#!/usr/bin/env bash
# The real program in a real window under Xvfb: the offline caption, the size
# that follows the cell, the status line, the framed screen and the red
# cursor on a screenshot, and a clean exit when the window system asks the
# window to close. Nothing may be written to standard error.
# Usage: bash window_start.sh PATH-TO-Vantrel64   (VANTREL_BUILD_DIR: where the screenshot goes)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
SHOT_PREFIX=window_start
source "$here/window_session.bash"
enter_window_session 1280x1024 "$@"

cc -o "$tmp/wm_delete_window" "$here/wm_delete_window.c" -lX11

"$exe" 2>"$tmp/stderr" &
pid=$!

caption='Vantrel (LINUX)   (build: 12-july-2021)   RC5'
win=
for _ in $(seq 100); do
  win=$(xdotool search --name '^Vantrel \(LINUX\)' 2>/dev/null | head -1 || true)
  [[ -n "$win" ]] && break
  sleep 0.1
done
[[ -n "$win" ]] || fail "no window appeared"
sleep 0.5  # faded in

# The window's title is exactly the caption; the application title is its
# icon name, which taskbars and iconified windows show.
name=$(xdotool getwindowname "$win")
[[ "$name" == "$caption" ]] || fail "window name [$name]"
icon=$(xprop -id "$win" _NET_WM_ICON_NAME WM_ICON_NAME)
[[ "$icon" == *'_NET_WM_ICON_NAME(UTF8_STRING) = "offline"'* &&
   "$icon" == *'WM_ICON_NAME('*') = "offline"'* ]] || fail "icon name [$icon]"

# The window names the desktop entry: its WM_CLASS class is the entry's id
# and StartupWMClass (the task bar takes the entry's icon and name from it).
wm_class=$(xprop -id "$win" WM_CLASS)
[[ "$wm_class" == 'WM_CLASS(STRING) = "Vantrel64", "org.vantrel64.vantrel64"' ]] ||
  fail "WM_CLASS [$wm_class]"
entry=${VANTREL_BUILD_DIR:-}/packaging/org.vantrel64.vantrel64.desktop
if [[ -f $entry ]]; then
  grep -qx 'StartupWMClass=org.vantrel64.vantrel64' "$entry" || fail "the desktop entry's StartupWMClass"
fi

eval "$(xdotool getwindowgeometry --shell "$win")"
# 80 cells plus the 2-pixel frame each side; 24 cells plus the frame and the
# 14-pixel status line with its 2-pixel gap.
(( (WIDTH - 4) % 80 == 0 && (HEIGHT - 20) % 24 == 0 )) || fail "size ${WIDTH}x${HEIGHT}"
cw=$(( (WIDTH - 4) / 80 )) ch=$(( (HEIGHT - 20) / 24 ))
echo "window ${WIDTH}x${HEIGHT} at ${X},${Y}: cell ${cw}x${ch}"
(( cw >= 8 && ch >= 8 )) || fail "cell ${cw}x${ch}"
# Centred on the 1280 x 1024 screen at the first activation.
(( X == (1280 - WIDTH) / 2 && Y == (1024 - HEIGHT) / 2 )) || fail "not centred: ${X},${Y}"

pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
lit=0
for i in 1 2 3 4; do
  shot=$tmp/win$i.png
  import -window "$win" "$shot"
  [[ $(pixel "$shot" $((WIDTH - 20)) 5) == C0C0C0 ]] || fail "status line not silver"
  [[ $(pixel "$shot" 0 $((16 + ch))) == 000000 ]] || fail "no black frame"
  [[ $(pixel "$shot" $((WIDTH / 2)) $((HEIGHT / 2))) == 000000 ]] || fail "screen not black"
  if [[ $(pixel "$shot" $((2 + cw / 2)) $((18 + ch / 2))) == FF0000 ]]; then
    lit=1
    cp "$shot" "$out/window_start.png"
  fi
  sleep 0.3
done
(( lit )) || fail "no red cursor at the top left"
import -window root "$out/window_start_root.png"

"$tmp/wm_delete_window" "$win"
status=
for _ in $(seq 100); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" && status=0 || status=$?
    break
  fi
  sleep 0.1
done
[[ -n "$status" ]] || fail "still running 10 s after the close request"
pid=
(( status == 0 )) || fail "exit status $status"
if [[ -s "$tmp/stderr" ]]; then
  cat "$tmp/stderr"
  fail "output on standard error"
fi
echo "1 passed, 0 failed"
