#!/usr/bin/env bash
# The shipped bash completion, driven as bash drives it (COMP_WORDS,
# COMP_CWORD, the function complete names), over a device folder of its own.
# Usage: bash completion_check.sh <completion script> <path-to-Vantrel64>
set -uo pipefail
SCRIPT=$1 APP=$2
T=$(mktemp -d /tmp/vantrel_completion_XXXXXX)
trap 'rm -rf "$T"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
# shellcheck source=/dev/null
source "$SCRIPT"
[[ $(complete -p Vantrel64 2>/dev/null) == "complete -F _vantrel64 Vantrel64" ]] ||
  fail "the script does not register _vantrel64 for Vantrel64"

# A device folder: two ports, a by-id link, and what is no serial port.
dev=$T/dev
mkdir -p "$dev/serial/by-id"
touch "$dev/ttyUSB0" "$dev/ttyACM1" "$dev/null" "$dev/tty" "$dev/sda"
ln -s ../../ttyUSB0 "$dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"
export VANTREL64_COMPLETION_DEV=$dev
mkdir "$T/logs"
touch "$T/logs/one.log" "$T/logs/two.txt"

# complete_line <words...>: the last word is the one being completed; prints
# the offers sorted, one a line.
complete_line() {
  COMP_WORDS=(Vantrel64 "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _vantrel64
  printf '%s\n' "${COMPREPLY[@]}" | sort | sed '/^$/d'
}
# expect <what> <offers, space-separated> -- words...
expect() {
  local what=$1 want
  want=$(tr ' ' '\n' <<<"$2" | sort | sed '/^$/d')
  shift 3
  local got
  got=$(complete_line "$@")
  [[ $got == "$want" ]] || fail "$what: offered '$(echo $got)', want '$(echo $want)'"
}
expect "parity words" "none even odd mark space" -- --parity ""
expect "parity prefix" "mark" -- --parity m
expect "parity after =" "even" -- --parity = e
expect "parity in one word" "even" -- --parity=e
expect "flow" "none rtscts xonxoff" -- --flow ""
expect "enter" "crlf" -- --enter crl
expect "map-in" "lf-crlf lf-crlf,cr-crlf" -- --map-in lf
expect "data bits" "5 6 7 8" -- --databits ""
expect "stop bits" "1 2" -- --stopbits ""
expect "line forms" "7E1 7E2" -- -l 7E
expect "line, long name" "8N1 8N2" -- --line 8N
expect "rates" "115200 1152000" -- -b 1152
expect "rates, long name" "9600" -- --baud 96
expect "no list for seconds" "" -- --exit-after ""
expect "ports and by-id names" \
  "$dev/ttyUSB0 $dev/ttyACM1 $dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0" -- ""
expect "ports after an option" "$dev/ttyUSB0" -- -b 9600 "$dev/ttyU"
expect "a by-id name" "$dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0" -- "$dev/serial/"
expect "log file" "$T/logs/one.log" -- --log "$T/logs/o"
expect "picture file" "$T/logs/two.txt" -- --screenshot-on-exit "$T/logs/t"
expect "script file" "$T/logs/one.log" -- --script "$T/logs/o"
expect "send-file protocols" "xmodem: xmodem-1k:" -- --send-file xm
expect "send-file, file after the colon" "$T/logs/two.txt" -- --send-file ymodem : "$T/logs/t"
expect "send-file, colon in the word" "kermit:$T/logs/one.log" -- --send-file "kermit:$T/logs/o"

# Every option --help lists is offered, and nothing else; and each is in the
# list that matches whether it takes a value.
mapfile -t listed < <("$APP" --help | grep -oE '^  (-[A-Za-z], )?--[a-z-]+( <[^>]*>)?' |
  sed -E 's/^  //')
want_all=() valued=() switches=()
for entry in "${listed[@]}"; do
  names=$(sed -E 's/ <.*//; s/,//' <<<"$entry")
  for n in $names; do
    want_all+=("$n")
    if [[ $entry == *"<"* ]]; then valued+=("$n"); else switches+=("$n"); fi
  done
done
expect "every option" "${want_all[*]}" -- -
[[ $(printf '%s\n' "${_vantrel64_valued[@]}" | sort) == $(printf '%s\n' "${valued[@]}" | sort) ]] ||
  fail "the options with a value differ from --help's: '${_vantrel64_valued[*]}' against '${valued[*]}'"
[[ $(printf '%s\n' "${_vantrel64_switches[@]}" | sort) == $(printf '%s\n' "${switches[@]}" | sort) ]] ||
  fail "the switches differ from --help's: '${_vantrel64_switches[*]}' against '${switches[*]}'"
exit $((failures > 0))
