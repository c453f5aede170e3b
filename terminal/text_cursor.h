#pragma once
// The text cursor: a one-cell opaque block above both layers. This unit keeps
// what the block should look like; the main window mirrors it onto VTcursor.
#include "common/colour.h"

struct TTextCursor {
  bool CursorMoved = false;   // the cursor moved since the last blink phase change
  bool PreviousPhase = false; // blink phase seen by the last tick
  bool Shown = false;         // VTcursor is visible
  uint32_t BlockRgb = 0xFF0000; // block colour as 0xRRGGBB (red: lower case)
  int Left = 0;               // block position relative to the text layer
  int Top = 0;
};

extern TTextCursor TextCursor;

// Called by PutChar and MoveCursor after setting CursorMoved: shows the block
// at once when the cursor may be shown and no paste runs.
void LightCursor();

// The three refresh steps of the housekeeping tick. lowerCase tells whether
// letters typed now would come out in lower case (Caps Lock xor Shift).
void CursorColourStep(bool lowerCase);
void CursorBlinkStep();
void CursorPositionStep();
