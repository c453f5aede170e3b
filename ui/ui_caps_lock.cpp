#include "ui/ui_caps_lock.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include "terminal/text_cursor.h"

namespace {
int X11Caps = -1;       // Caps Lock as the X server last told it (-1: no X11)
bool X11Shift = false;  // Shift as the X server last told it
bool Stale = true;      // an event may have changed them since
int Queries = 0;        // times asked
// The Lock modifier's bit in the keyboard's modifier mask (X11 core and
// xkbcommon order: Shift, Lock, Control, ...).
constexpr quint32 LockModifierBit = 1u << 1;
}  // namespace

void KeyboardStateMayHaveChanged() { Stale = true; }

bool KeyMayChangeLocks(int key, bool shift, bool lockBit, int knownCaps, bool knownShift) {
  if (knownCaps < 0) return true;  // nothing kept from the X server
  if (key == Qt::Key_Shift || key == Qt::Key_CapsLock || key == 0 || key == Qt::Key_unknown)
    return true;
  return shift != knownShift || lockBit != (knownCaps == 1);
}

void KeyboardStateMayHaveChangedBy(const QKeyEvent& event) {
  if (Stale) return;
  Stale = KeyMayChangeLocks(event.key(), event.modifiers() & Qt::ShiftModifier,
                            event.nativeModifiers() & LockModifierBit, X11Caps, X11Shift);
}

bool KeyboardStateStale() { return Stale; }

void NoteKeyForLocks(const QKeyEvent& event, bool nativeLockBit) {
  const bool press = event.type() == QEvent::KeyPress;
  const bool shift = event.modifiers() & Qt::ShiftModifier;
  TextCursor.ShiftGuess = event.key() == Qt::Key_Shift ? press : shift;
  if (event.key() == Qt::Key_CapsLock) {
    // The modifier mask of the Caps Lock key's own events is the one from
    // before it: the press toggles, the release tells nothing.
    if (press && !event.isAutoRepeat()) TextCursor.CapsLockGuess = !TextCursor.CapsLockGuess;
    return;
  }
  if (nativeLockBit)
    TextCursor.CapsLockGuess = event.nativeModifiers() & LockModifierBit;
  else if (press && !event.text().isEmpty())
    NoteTypedCharacter(event.text().at(0).unicode(), shift);
}

bool NativeLockBitAvailable() {
  return QGuiApplication::platformName() == QLatin1String("wayland");
}

TKeyboardLocks KeyboardLocksNow() {
  if (Stale) {
    Stale = false;
    ++Queries;
    X11Caps = X11CapsLockState();
    if (X11Caps >= 0) X11Shift = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
  }
  if (X11Caps < 0) return {TextCursor.CapsLockGuess, TextCursor.ShiftGuess};
  return {X11Caps == 1, X11Shift};
}

int KeyboardStateQueries() { return Queries; }

// Xlib's macros (None, Bool, KeyPress ...) clash with Qt's names, so the X
// headers come last, after all code that uses Qt's.
#include <X11/XKBlib.h>

int X11CapsLockState() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return -1;
  unsigned int state = 0;
  if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != Success) return -1;
  return state & 1 ? 1 : 0;
}
