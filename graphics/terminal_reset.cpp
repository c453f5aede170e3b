/*
 * Blanks the text layer alone, or resets the terminal by ending the log, dropping received and
 * pasted text, restoring default attributes and modes, then clearing both layers.
 */
#include "graphics/terminal_reset.h"

#include "common/log_sink.h"
#include "common/mouse_mode.h"
#include "common/paste_state.h"
#include "common/ring_state.h"
#include "graphics/graphics_layer.h"
#include "terminal/screen.h"

void ClearTextLayer() { ClearCells(1, 1, ScreenCols, ScreenRows); }

void ResetTerminal() {
  if (Log.Logging) {
    Log.Logging = false;
    LogClose();
  }
  EmptyRing();
  Paste.PastePos = 0;
  Paste.PasteLength = 0;
  Paste.PasteText.clear();

  TScreenState& s = ScreenState;
  s.Dim = false;
  s.Reverse = false;
  s.FontStyle = 0;
  s.ForeColour = s.DefaultForeColour;
  s.BackColour = s.DefaultBackColour;
  s.ScrollTop = 1;
  s.ScrollBottom = ScreenRows;
  MouseMode = 0;
  s.CursorVisible = true;
  s.InsertMode = false;

  // Comes after BackColour is restored, since cells are cleared in the current background.
  ClearCells(1, 1, ScreenCols, ScreenRows);
  ResetGraphicsLayer();
  MoveCursor(1, 1);
}
