/*
 * Derives the cursor block's colour, visibility and pixel position from the key state, the clock
 * and the screen record, and leaves the results in TextCursor.
 */
#include "terminal/text_cursor.h"

#include <QChar>

#include "common/clock.h"
#include "common/paste_state.h"
#include "common/screen_font_state.h"
#include "terminal/screen_state.h"

TTextCursor TextCursor;

void CursorColourStep(bool lowerCase) { TextCursor.BlockRgb = lowerCase ? 0xFF0000 : 0x00FF00; }

void CursorBlinkStep() {
  const bool phase = NowMs() % 1000 < 500;
  if (phase == TextCursor.PreviousPhase) return;
  // Reached only when the 500 ms phase flips. A cursor that moved since the last flip stays lit
  // through a dark phase, and clearing the flag below lets blinking resume once it rests.
  TextCursor.Shown =
      (phase || TextCursor.CursorMoved) && ScreenState.CursorVisible && !PasteInProgress();
  TextCursor.CursorMoved = false;
  TextCursor.PreviousPhase = phase;
}

void CursorPositionStep() {
  int col = ScreenState.CursorCol;
  int row = ScreenState.CursorRow;
  col = col < 1 ? 1 : col > ScreenCols ? ScreenCols : col;
  row = row < 1 ? 1 : row > ScreenRows ? ScreenRows : row;
  TextCursor.Left = (col - 1) * CellWidth;
  TextCursor.Top = (row - 1) * CellHeight;
}

bool LettersLowerCase(bool capsLock, bool shift) { return capsLock == shift; }

void NoteTypedCharacter(char32_t ch, bool shift) {
  if (QChar::isUpper(ch))
    TextCursor.CapsLockGuess = !shift;
  else if (QChar::isLower(ch))
    TextCursor.CapsLockGuess = shift;
}
