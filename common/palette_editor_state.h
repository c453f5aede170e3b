#pragma once
// What the palette editor dialog and the window that opens it share.
#include "common/colour.h"

struct TPaletteEditor {
  Colour EditorDefaults[16];  // the colours the reset buttons put back
  Colour EditorColours[16];   // own values in before opening; the result after "Save"
};
extern TPaletteEditor PaletteEditor;
