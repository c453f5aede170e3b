#!/usr/bin/env bash
# The program under a German and then a French locale: the popup menu's
# entries (the hotkey column still found), the connect dialog and Qt's own
# file dialog ("LOG to file") in that language. The texts are read as a
# screen reader reads them, from the accessibility bus of a private D-Bus
# session; screenshots of each step. Skipped without the AT-SPI Python
# bindings (python3-pyatspi) or dbus-run-session.
# Usage: bash translated_window.sh PATH-TO-Vantrel64   (VANTREL_BUILD_DIR: where the screenshots go)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
SHOT_PREFIX=translated_window
if ! command -v dbus-run-session >/dev/null || ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
  echo "SKIP: needs dbus-run-session and python3-pyatspi"
  exit 77
fi
if [[ -n "${VANTREL_IN_XVFB:-}" && -z "${VANTREL_IN_DBUS:-}" ]]; then
  VANTREL_IN_DBUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$here/window_session.bash"
enter_window_session 1280x1024 "$@"
mkdir -p "$HOME"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
listener=
stop_listener() {
  touch "$tmp/stop"
  [[ -z $listener ]] || wait "$listener" || true
  listener=
}
trap 'stop_listener; window_session_cleanup' EXIT
texts() { /usr/bin/python3 "$here/accessible_texts.py" org.vantrel64.vantrel64 2>/dev/null; }
texts >/dev/null # starts the accessibility bus before the program looks for it

# Opens the popup menu and moves down it until the entry $1 has the focus
# (as the listener writing $focus heard it), then presses Return on it.
choose() {
  local entry=$1 i seen
  xdotool mousemove $((X + 400)) $((Y + 200)) click 3
  for ((i = 0; i < 40; i++)); do
    seen=$(wc -l <"$focus")
    xdotool key Down
    wait_for '(($(wc -l <"$focus") > seen))' 20 || continue
    if [[ $(tail -1 "$focus") == "$entry" ]]; then
      xdotool key Return
      return 0
    fi
  done
  fail "$language: no menu entry \"$entry\"; the menu read: $(tr '\n' '|' <"$focus")"
}

# Waits for a window whose accessible texts hold every line of $1 (the first
# its title), takes a screenshot $2 and, with $3 "close", closes it with Escape.
expect_window() {
  local lines=$1 name=$2 first all text
  first=$(head -1 <<<"$lines")
  wait_for 'texts | grep -qxF "$first"' 100 || fail "$language: no \"$first\"; read: $(texts | tr '\n' '|')"
  shot "${language}_$name"
  all=$(texts)
  while IFS= read -r text; do
    grep -qxF "$text" <<<"$all" || fail "$language: $name has no \"$text\"; read: $(tr '\n' '|' <<<"$all")"
  done <<<"$lines"
  [[ ${3:-} == close ]] || return 0
  xdotool key Escape
  wait_for '! texts | grep -qxF "$first"' 50 || fail "$language: Escape left $name open"
}

# check LANGUAGE LOCALE "menu entries" "connect dialog texts" "file dialog texts"
# (each list one text a line, role and name for the dialogs; a menu entry
# with its hotkey as "entry<TAB>keys"; the first entry is CONNECT, the
# second "LOG to file", the last the menu's caption).
check() {
  local entries=$3 connect=$4 files=$5 caption entry
  language=$1
  caption=$(tail -1 <<<"$entries")
  env LANG="$2" LANGUAGE="$language" LC_ALL= LC_MESSAGES= "$exe" 2>"$tmp/stderr_$language" &
  pid=$!
  win=
  wait_for 'win=$(xdotool search --name "^Vantrel \(LINUX\)" 2>/dev/null | head -1); [[ -n $win ]]' 100 ||
    fail "$language: no window appeared"
  wait_for 'texts | grep -q "^application"' 100 || fail "$language: not on the accessibility bus"
  eval "$(xdotool getwindowgeometry --shell "$win")"
  focus=$tmp/focus_$language
  rm -f "$tmp/stop"
  /usr/bin/python3 "$here/accessible_focus.py" 120 "$tmp/stop" >"$focus" &
  listener=$!
  wait_for 'grep -q "^listening$" "$focus"' 100 || fail "$language: the focus listener did not start"

  # The menu once round, to its caption entry; every entry expected is met.
  choose "$caption"
  shot "${language}_1_menu"
  while IFS= read -r entry; do
    grep -qxF "$entry" "$focus" || fail "$language: no menu entry \"$entry\"; the menu read: $(tr '\n' '|' <"$focus")"
  done <<<"$entries"
  # Qt's own texts: the file dialog of "LOG to file"; then the connect dialog.
  choose "$(sed -n 2p <<<"$entries")"
  expect_window "$files" 2_file_dialog close
  choose "$(head -1 <<<"$entries")"
  expect_window "$connect" 3_connect_dialog  # the program ends with it open

  stop_listener
  kill "$pid"
  wait "$pid" || true
  pid=
}

tab=$'\t'
check de de_DE.UTF-8 "VERBINDEN${tab}Ctrl+Space
PROTOKOLL in Datei
Bildschirmschrift
OPTIONEN
beenden
Vantrel64 – serielles Terminal" "dialog${tab}Verbinden . . .
label${tab}Serielle Schnittstelle:
label${tab}Baudrate:
push button${tab}Abbrechen
push button${tab}OK" "dialog${tab}Speichern unter
push button${tab}Abbrechen
push button${tab}Speichern"

check fr fr_FR.UTF-8 "CONNEXION${tab}Ctrl+Space
JOURNAL dans un fichier
police de l'écran
OPTIONS
quitter
Vantrel64 – terminal série" "dialog${tab}Connexion . . .
label${tab}Port série :
label${tab}Débit en bauds :
push button${tab}Annuler
push button${tab}OK" "dialog${tab}Enregistrer sous
push button${tab}Annuler
push button${tab}Enregistrer"
echo "PASS: German and French menus and dialogs"
