# Shared by the real-window tests that need no device: the calling script runs
# again inside a display of its own, with a private HOME and configuration
# folder. Sourced; the caller sets SHOT_PREFIX and calls
#   enter_window_session <screen size, e.g. 1280x1024> "$@"
# which returns inside the display with exe (the program), out and OUT (where
# screenshots go) and tmp (removed at exit) set. A program started with its
# process number in pid is stopped at exit.
source "$(dirname "${BASH_SOURCE[0]}")/script_helpers.bash"

enter_window_session() {
  local size=$1
  shift
  if [[ -z "${VANTREL_IN_XVFB:-}" ]]; then
    VANTREL_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 ${size}x24 -noreset" bash "$0" "$@"
  fi
  exe=$(readlink -f "$1")
  out=${VANTREL_BUILD_DIR:-$(dirname "$exe")}
  OUT=$out
  tmp=$(mktemp -d)
  pid=
  trap window_session_cleanup EXIT
  export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_RUNTIME_DIR=$tmp/run
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  export QT_QPA_PLATFORM=xcb
}

window_session_cleanup() {
  if [[ -n "$pid" ]]; then
    kill "$pid" 2>/dev/null || true
    # SIGTERM ends it as its close does, writing its settings into $tmp: let
    # it finish (5 s at most) before the folder goes.
    local i
    for ((i = 0; i < 50 && $(kill -0 "$pid" 2>/dev/null && echo 1 || echo 0); i++)); do sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
