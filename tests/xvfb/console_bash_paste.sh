#!/usr/bin/env bash
# Console mode's bracketed paste against a real bash on a pseudo-terminal
# (TERM=xterm-256color; bash's readline asks for bracketed paste at every
# prompt). A 20-line paste of commands (Alt+P) goes between ESC [ 200 ~ and
# ESC [ 201 ~: bash takes it as one paste and runs nothing until Enter, then
# all 20 in order, as a terminal that brackets pastes gives. With bracketed
# paste turned off in bash the same paste runs line by line as typed lines
# do, each line sent after bash's echo of the last. socat's -v log shows
# what bash received.
# Screenshots go to $VANTREL_BUILD_DIR.
# Usage: bash console_bash_paste.sh <path-to-Vantrel64>
set -euo pipefail

APP=$(readlink -f "$1")
OUT=${VANTREL_BUILD_DIR:-$(dirname "$APP")}
SHOT_PREFIX=console_bash_paste
source "$(dirname "$(readlink -f "$0")")/device_session.bash"
enter_device_session "$@"

command -v xclip >/dev/null || {
  echo "SKIP: xclip is not installed"
  exit 77
}

# What the window sent to bash, from socat's -v log (ESC shows as ".", CR
# as "\r", at a block's end with a line break): the blocks from the window
# joined.
sent() {
  python3 - "$T/socat.log" <<'PY'
import re, sys
log = open(sys.argv[1], encoding="latin-1").read()
parts = re.split(r"([<>]) \d{4}/\d\d/\d\d [\d:.]+  length=\d+ from=\d+ to=\d+\n", log)
sent = "".join(parts[i + 1] for i in range(1, len(parts) - 1, 2) if parts[i] == ">")
sys.stdout.write(sent.replace("\\r\n", "\\r"))
PY
}
markers() { sent | grep -oF -- "$1" | wc -l; }
# The 20 commands for file $1 as the log shows them sent.
commands_sent() {
  local n
  for ((n = 1; n <= 20; n++)); do printf 'echo $((%d*%d)) >> %s\\r' $n $n "$1"; done
}

mkdir -p "$T/home"
TERM=xterm-256color LANG=C.UTF-8 PS1='board$ ' HOME=$T/home \
  socat -v "PTY,link=$T/ttyV0,raw,echo=0" "EXEC:bash --norc --noprofile -i,pty,setsid,ctty,stderr,sane" \
  2>"$T/socat.log" &
PIDS+=($!)
wait_for "[[ -e $T/ttyV0 ]]" 50 || fail "the shell's pseudo-terminal did not appear"
start_program_on_device --console
xdotool mousemove $((WX + 400)) $((WY + 200))

# $1: the file the 20 commands append their squares to.
paste_commands() {
  local n
  for ((n = 1; n <= 20; n++)); do echo "echo \$(($n*$n)) >> $1"; done >"$T/clip.txt"
  xclip -quiet -selection clipboard -t UTF8_STRING -i "$T/clip.txt" >/dev/null 2>&1 &
  PIDS+=($!)
  wait_for "xclip -o -selection clipboard 2>/dev/null | cmp -s - '$T/clip.txt'" 50 ||
    fail "the clipboard does not hold the commands"
  xdotool keydown alt key p keyup alt
}
# Waits for file $1 to hold the 20 squares, in order.
expect_squares() {
  local want
  want=$(for ((n = 1; n <= 20; n++)); do echo $((n * n)); done)
  wait_for "[[ \$(cat '$1' 2>/dev/null) == \"\$want\" ]]" 300 ||
    fail "$1 holds '$(tr '\n' ' ' <"$1" 2>/dev/null)', not the 20 squares in order"
}

# A new prompt, now that the window listens: bash asks for bracketed paste.
asked() { grep -oF ".[?2004h" "$T/socat.log" | wc -l; }
wait_for '(($(asked) == 1))' 100 || fail "bash did not ask for bracketed paste"
xdotool key Return
wait_for '(($(asked) == 2))' 100 || fail "bash did not ask again for bracketed paste"
paste_commands "$T/bracketed"
wait_for '(($(markers "[201~") == 1))' 300 || fail "the paste did not end with ESC [ 201 ~"
[[ $(sent) == *'\r.[200~'"$(commands_sent "$T/bracketed").[201~" ]] ||
  fail "bash did not get the 20 lines in order between the markers: $(sent | tail -c 300)"
# Taken as a paste: once bash has shown it all (as pasted, in reverse
# video), nothing has run yet (each line would have, typed).
wait_for "grep -qF '((20*20)) >> $T/bracketed.[27m' '$T/socat.log'" 100 ||
  fail "bash did not show the paste"
[[ ! -e $T/bracketed ]] || fail "bash ran pasted lines before Enter: not taken as a paste"
shot 1_pasted
xdotool key Return
expect_squares "$T/bracketed"
shot 2_run

# The same paste to a bash that does not bracket pastes: no markers, each
# line runs as it arrives.
xdotool type --delay 20 "bind 'set enable-bracketed-paste off'; touch $T/off"
xdotool key Return
wait_for "[[ -e $T/off ]]" 100 || fail "bash did not take the bind command"
paste_commands "$T/typed"
expect_squares "$T/typed"
cp "$T/socat.log" /tmp/bp/socat.log; (($(markers "[200~") == 1)) || fail "markers sent to a bash that did not ask for them"
shot 3_unbracketed
echo "PASS"
