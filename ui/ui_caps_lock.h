#pragma once
// Caps Lock and Shift as the cursor colour needs them. Asking the X server
// costs two round trips, so it is asked once after each event that can have
// changed them (a lock key, a click, the application gaining the focus) and the
// answer is kept until the next such event; an idle tick asks nothing.
// Where there is no X server to ask (Wayland, offscreen), both come from the
// key events instead (NoteKeyForLocks).

class QKeyEvent;

// 1 on, 0 off, -1 when the window system cannot tell (not X11).
int X11CapsLockState();

// Marks the kept state as possibly out of date.
void KeyboardStateMayHaveChanged();
// Whether a key event can mean Caps Lock or Shift differ from the kept X
// server answer (knownCaps 1 on, 0 off, -1 none kept; knownShift): the Shift
// and Caps Lock keys themselves and keys without a code can; any other key
// carries the state in its own modifiers (X11: Shift and the Lock bit of the
// native mask), and can only when those disagree with what is kept. Typing
// therefore costs no round trips while the locks stay as they are.
bool KeyMayChangeLocks(int key, bool shift, bool lockBit, int knownCaps, bool knownShift);
// KeyboardStateMayHaveChanged when KeyMayChangeLocks holds for the event.
void KeyboardStateMayHaveChangedBy(const QKeyEvent& event);
// Whether it is marked so (the next KeyboardLocksNow asks again).
bool KeyboardStateStale();

// A key event's news for Caps Lock and Shift (kept in TextCursor's guesses):
// a Shift key's press and release, the Shift modifier of every other key; a
// Caps Lock press toggles, and a typed letter whose case disagrees with Shift
// means Caps Lock is on. With nativeLockBit (Wayland) the event's native
// modifiers are the keyboard's modifier mask, whose Lock bit tells Caps Lock
// exactly on every other key, letters or not. Called once per event.
void NoteKeyForLocks(const QKeyEvent& event, bool nativeLockBit);
// Whether this run's key events carry the Lock bit (Qt's wayland platform).
bool NativeLockBitAvailable();

struct TKeyboardLocks {
  bool CapsLock;  // Caps Lock is on
  bool Shift;     // Shift is held
};
// The kept state, asked for first when it may be out of date; without X11
// the key events' guesses.
TKeyboardLocks KeyboardLocksNow();
// How often the window system has been asked (for tests).
int KeyboardStateQueries();
