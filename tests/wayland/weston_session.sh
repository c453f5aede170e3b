#!/usr/bin/env bash
# The program natively on Wayland: Weston's headless backend with a keyboard
# of this test's own (weston_test_seat.c), Qt's wayland platform. The program
# starts connected to a pseudo-terminal device named on its command line;
# the device's text must appear on the screen exactly as the core draws it
# (found pixel for pixel in a Weston screenshot by graphics_golden_check);
# typed keys must reach the device, whose echo appears in turn; Weston then
# asks the window to close as its close button would, and the program must
# end with its settings written and nothing on standard error (no warning
# about window opacity or socket notifiers). Reported as skipped (77) where
# Weston, its development files or Qt's wayland platform are missing.
# Screenshots go to $VANTREL_BUILD_DIR.
# Usage: bash weston_session.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
HERE=$(dirname "$(readlink -f "$0")")
CHECK=$OUT/tests/graphics_golden_check
FONTCONFIG_FILE=$(readlink -f "$HERE/../support/fonts.conf")
export FONTCONFIG_FILE

skip() {
  echo "SKIP: $*"
  exit 77
}
command -v weston >/dev/null || skip "no weston (Debian package weston)"
command -v weston-screenshooter >/dev/null || skip "no weston-screenshooter"
pkg-config --exists libweston-10 libweston-desktop-10 ||
  skip "no Weston development files (Debian package libweston-10-dev)"
[[ -f "$(pkg-config --variable=libdir libweston-10)/libweston-10/headless-backend.so" ]] ||
  skip "no headless backend for Weston"
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || true)
[[ -n $plugins && -f $plugins/platforms/libqwayland-generic.so ]] ||
  skip "no Qt wayland platform (Debian package qt6-wayland)"

T=$(mktemp -d /tmp/vantrel_wayland_XXXXXX)
PIDS=()
cleanup() {
  local i
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do kill "${PIDS[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$T"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [[ -s $T/app.err ]] && echo "program's standard error:" && cat "$T/app.err"
  [[ -f $T/weston.log ]] && grep -i 'weston_test_seat:\|error' "$T/weston.log" | tail -5
  exit 1
}
wait_for() {  # a command, tenths of a second
  local i
  for ((i = 0; i < $2; i++)); do
    if eval "$1"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# A private session: runtime folder (0700, as Wayland wants), home and
# settings folder; weston reads no configuration of the machine's.
mkdir -p "$T/run" "$T/home/.config"
chmod 700 "$T/run"
export XDG_RUNTIME_DIR=$T/run HOME=$T/home XDG_CONFIG_HOME=$T/home/.config
unset DISPLAY
cc -shared -fPIC -o "$T/weston_test_seat.so" "$HERE/weston_test_seat.c" \
  $(pkg-config --cflags --libs libweston-10 libweston-desktop-10) || fail "the test seat does not build"
mkfifo "$T/seat"
socket=vantrel-$$
VANTREL_WESTON_COMMANDS=$T/seat weston --backend=headless-backend.so --use-pixman --debug \
  --no-config --idle-time=0 --socket="$socket" --modules="$T/weston_test_seat.so" \
  --log="$T/weston.log" >/dev/null 2>&1 &
PIDS+=($!)
wait_for "[[ -S $T/run/$socket ]]" 100 || fail "weston did not start: $(tail -3 "$T/weston.log")"
export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland

# The device: a socat pair, the program on ttyV0. It asks with ENQ until the
# terminal answers ACK (connected and processing), then plays the session,
# and from then on records what it receives and echoes it, CR as CR LF.
socat -d -d "pty,raw,echo=0,link=$T/ttyV0" "pty,raw,echo=0,link=$T/ttyV1" 2>"$T/socat.log" &
PIDS+=($!)
wait_for "[[ -e $T/ttyV0 && -e $T/ttyV1 ]]" 50 || fail "socat links did not appear"
printf '\033[?25l\033[2J\033[HHello from the device\r\n\033[1;33mon Wayland\033[0m\r\n\020LINE 10,300,600,300\r\n' \
  >"$T/session.bin"
python3 - "$T/ttyV1" "$T/session.bin" "$T/rx.bin" <<'PY' &
import os, select, sys, time, tty
fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)
tty.setraw(fd)
deadline = time.time() + 20
while time.time() < deadline:
    os.write(fd, b"\x05")
    if select.select([fd], [], [], 0.3)[0] and b"\x06" in os.read(fd, 256):
        break
else:
    sys.exit("no ACK")
time.sleep(0.3)  # the rest of the answers to the ENQs
while select.select([fd], [], [], 0)[0]:
    os.read(fd, 256)
os.write(fd, open(sys.argv[2], "rb").read())
with open(sys.argv[3], "ab", buffering=0) as out:
    while True:
        data = os.read(fd, 256)
        if not data:
            break
        out.write(data)
        os.write(fd, data.replace(b"\r", b"\r\n"))
PY
PIDS+=($!)

"$APP" "$T/ttyV0" -b 115200 >"$T/app.out" 2>"$T/app.err" &
APP_PID=$!
PIDS+=($APP_PID)
wait_for "[[ -e $T/rx.bin ]]" 150 || fail "the program did not answer the device's ENQ"

# Finds the expected screen in a fresh screenshot, for up to 5 s.
expect_screen() {
  local i
  for ((i = 0; i < 10; i++)); do
    sleep 0.5
    rm -f "$T"/wayland-screenshot-*.png
    (cd "$T" && weston-screenshooter >/dev/null 2>&1) || continue
    cp "$T"/wayland-screenshot-*.png "$OUT/wayland_session_$2.png"
    QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$T/check "$CHECK" "$1" \
      "$OUT/wayland_session_$2.png" "$OUT/wayland_session_$2_expected.png" >"$T/check.log" &&
      return 0
  done
  fail "$3 ($(cat "$T/check.log"))"
}
expect_screen "$T/session.bin" 1_device_text "the device's text is not on the screen"

# Typed keys go to the device: h, i, A (Shift held), Enter.
echo "key 35 23" >"$T/seat"
echo "down 42" >"$T/seat"
echo "key 30" >"$T/seat"
echo "up 42" >"$T/seat"
echo "key 28" >"$T/seat"
wait_for "[[ \$(cat $T/rx.bin) == \$'hiA\\r' ]]" 50 ||
  fail "the device received '$(od -An -c "$T/rx.bin" | tr -s ' ')', not h i A CR"
{
  cat "$T/session.bin"
  printf 'hiA\r\n'
} >"$T/echoed.bin"
expect_screen "$T/echoed.bin" 2_echo "the device's echo of the typed keys is not on the screen"

# Closed as a window's close button closes it.
echo close >"$T/seat"
wait_for "! kill -0 $APP_PID 2>/dev/null" 100 || fail "the program did not close"
status=0
wait "$APP_PID" || status=$?
((status == 0)) || fail "the program ended with status $status"
settings=$XDG_CONFIG_HOME/Vantrel64.cfg
[[ -f $settings ]] || fail "no settings file written"
[[ $(sed -n 2,3p "$settings" | tr '\n' ' ') == "$T/ttyV0 115200 " ]] ||
  fail "settings file: $(head -3 "$settings" | tr '\n' '|')"
[[ ! -s $T/app.err ]] || fail "the program wrote to standard error"
echo "PASS: started, connected, drew, took keys and closed under Wayland"
