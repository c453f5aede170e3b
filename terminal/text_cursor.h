#pragma once
// The text cursor: a one-cell opaque block above both layers. This unit keeps
// what the block should look like; the main window mirrors it onto VTcursor.
#include "common/colour.h"
#include "common/paste_state.h"
#include "terminal/screen_state.h"

struct TTextCursor {
  bool CursorMoved = false;      // the cursor moved since the last blink phase change
  bool PreviousPhase = false;    // blink phase seen by the last tick
  bool Shown = false;            // VTcursor is visible
  uint32_t BlockRgb = 0xFF0000;  // block colour as 0xRRGGBB (red: lower case)
  int Left = 0;                  // block position relative to the text layer
  int Top = 0;
  bool CapsLockGuess = false;  // Caps Lock as the key events tell it (no X11)
  bool ShiftGuess = false;     // Shift held, as the key events tell it (no X11)
};

extern TTextCursor TextCursor;

// Called by PutChar and MoveCursor after setting CursorMoved: shows the block
// at once when the cursor may be shown and no paste runs. Inline: it runs
// for every run of received text.
inline void LightCursor() {
  if (ScreenState.CursorVisible && !PasteInProgress()) TextCursor.Shown = true;
}

// The three refresh steps of the housekeeping tick. lowerCase tells whether
// letters typed now would come out in lower case (Caps Lock xor Shift).
void CursorColourStep(bool lowerCase);
void CursorBlinkStep();
void CursorPositionStep();

// Whether letters typed now come out in lower case.
bool LettersLowerCase(bool capsLock, bool shift);
// Where the window system cannot tell the Caps Lock state, it is inferred
// from each typed character: a letter whose case disagrees with Shift means
// Caps Lock is on. Other characters leave the guess as it is.
void NoteTypedCharacter(char32_t ch, bool shift);
