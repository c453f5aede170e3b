#include "ui/ui_caps_lock.h"

#include <QGuiApplication>

// Xlib's macros (None, Bool, KeyPress ...) clash with Qt's names, so the X
// headers come last and stay in this file.
#include <X11/XKBlib.h>

namespace {
TKeyboardLocks Kept{-1, false};  // the state as last asked for
bool Stale = true;               // an event may have changed it since
int Queries = 0;                 // times asked
}  // namespace

int X11CapsLockState() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return -1;
  unsigned int state = 0;
  if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != Success) return -1;
  return state & 1 ? 1 : 0;
}

void KeyboardStateMayHaveChanged() { Stale = true; }

TKeyboardLocks KeyboardLocksNow() {
  if (Stale) {
    Stale = false;
    ++Queries;
    Kept.CapsLock = X11CapsLockState();
    Kept.Shift = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
  }
  return Kept;
}

int KeyboardStateQueries() { return Queries; }
