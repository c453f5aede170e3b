#pragma once
// Caps Lock and Shift as the cursor colour needs them. Asking the X server
// costs two round trips, so it is asked once after each event that can have
// changed them (a key, a click, the application gaining the focus) and the
// answer is kept until the next such event; an idle tick asks nothing.

// 1 on, 0 off, -1 when the window system cannot tell (not X11).
int X11CapsLockState();

// Marks the kept state as possibly out of date.
void KeyboardStateMayHaveChanged();

struct TKeyboardLocks {
  int CapsLock;  // as X11CapsLockState
  bool Shift;    // Shift is held
};
// The kept state, asked for first when it may be out of date.
TKeyboardLocks KeyboardLocksNow();
// How often the window system has been asked (for tests).
int KeyboardStateQueries();
