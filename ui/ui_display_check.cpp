/*
 * Finds out whether a display is reachable by really connecting to it, Wayland first and then X,
 * and closing again at once. The first success ends the search with an empty result; otherwise the
 * text names what was tried.
 */
#include "ui/ui_display_check.h"

#include <X11/Xlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// An unset variable and an empty one both come back as an empty string.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A Wayland compositor listens on a socket in XDG_RUNTIME_DIR (or at the
// absolute path WAYLAND_DISPLAY names).
bool WaylandAccepts(const std::string& display) {
  // display must not be empty, as front() reads its first character; MissingDisplay checks that
  // before calling.
  const std::string path =
      display.front() == '/' ? display : Env("XDG_RUNTIME_DIR") + "/" + display;
  sockaddr_un address{};
  if (Env("XDG_RUNTIME_DIR").empty() && display.front() != '/') return false;
  // The copy below includes the terminating null, so a path exactly as long as sun_path is already
  // too long.
  if (path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return ok;
}

bool XAccepts(const std::string& display) {
  Display* connection = XOpenDisplay(display.c_str());
  if (!connection) return false;
  XCloseDisplay(connection);
  return true;
}

}  // namespace

std::string MissingDisplay() {
  if (!Env("QT_QPA_PLATFORM").empty()) return {};
  const std::string wayland = Env("WAYLAND_DISPLAY"), x = Env("DISPLAY");
  if (wayland.empty() && x.empty())
    return "no display: DISPLAY and WAYLAND_DISPLAY are unset; start it in a graphical session";
  if (!wayland.empty() && WaylandAccepts(wayland)) return {};
  if (!x.empty() && XAccepts(x)) return {};
  std::string refused;
  if (!wayland.empty()) refused = "WAYLAND_DISPLAY " + wayland;
  // With wayland-0 and :0 both refused, this gives "WAYLAND_DISPLAY wayland-0 and DISPLAY :0".
  if (!x.empty()) refused += (refused.empty() ? "DISPLAY " : " and DISPLAY ") + x;
  return "no display: " + refused + " refused the connection";
}
