#!/usr/bin/env bash
# The command line's refusals and help in the user's language, as a shell
# sees them from the real program: German and French under those locales,
# the English words under the C locale and English.
# Usage: bash core_translations_stderr.sh <path-to-Vantrel64>
set -uo pipefail
APP=$1
T=$(mktemp -d /tmp/vantrel_cli_lang_XXXXXX)
trap 'rm -rf "$T"' EXIT
failures=0
# check <name> <LANG> <LANGUAGE> <want stderr line 1> <want stderr line 2> -- args...
check() {
  local name=$1 lang=$2 language=$3 first=$4 second=$5
  shift 6
  env -u DISPLAY -u QT_QPA_PLATFORM -u LC_ALL -u LC_MESSAGES LANG="$lang" LANGUAGE="$language" \
    timeout 10 "$APP" "$@" >"$T/out" 2>"$T/err"
  local status=$?
  local got1 got2
  got1=$(sed -n 1p "$T/err") got2=$(sed -n 2p "$T/err")
  if [[ $status != 2 || $got1 != "$first" || $got2 != "$second" ]]; then
    echo "FAIL $name: status $status (want 2)"
    echo "  line 1: '$got1' (want '$first')"
    echo "  line 2: '$got2' (want '$second')"
    failures=$((failures + 1))
  fi
}
check de-value de_DE.UTF-8 de "Vantrel64: Parität 'ood' ist nicht none, even, odd, mark oder space" \
  "Aufruf: Vantrel64 [OPTIONEN] [PORT]" -- --parity ood
check de-rate de_DE.UTF-8 de "Vantrel64: Baudrate 49 ist keine ganze Rate von 50 bis 4000000" \
  "Aufruf: Vantrel64 [OPTIONEN] [PORT]" -- -b 49 /nowhere/ttyV0
check fr-value fr_FR.UTF-8 fr "Vantrel64: la parité 'ood' n'est pas none, even, odd, mark ou space" \
  "Utilisation : Vantrel64 [OPTIONS] [PORT]" -- --parity ood
check c-locale C de "Vantrel64: parity 'ood' is not none, even, odd, mark or space" \
  "Usage: Vantrel64 [OPTIONS] [PORT]" -- --parity ood
check english en_GB.UTF-8 en "Vantrel64: parity 'ood' is not none, even, odd, mark or space" \
  "Usage: Vantrel64 [OPTIONS] [PORT]" -- --parity ood
# The help: the options' words in German, the names as they are.
env -u DISPLAY -u QT_QPA_PLATFORM -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 LANGUAGE=de \
  timeout 10 "$APP" --help >"$T/out" 2>&1
grep -q -- "--stopbits <BITS> *Stoppbits: 1 oder 2 (Voreinstellung 1)." "$T/out" ||
  { echo "FAIL: no German help line for --stopbits"; cat "$T/out"; failures=$((failures + 1)); }
[[ $failures == 0 ]] && echo "PASS: the command line in German, French and English"
exit $((failures > 0))
