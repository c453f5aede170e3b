#pragma once
// Characters beyond ASCII on the screen's cells: how many cells each takes
// and which glyph number shows it.
#include <cstdint>

#include "terminal/text_layer.h"

// Cells the character takes, as the C library gives it under C.UTF-8: 0 for
// combining and other zero-width characters, 2 for wide ones, else 1 (also
// for those the library calls unprintable).
int CharacterWidth(char32_t cp);
// The glyph that shows cp (or a half of it): the code-page byte whose glyph
// it is when the screen already has one (so line drawing and most accented
// Latin letters stay bytes the copy view and the history know), else a
// glyph number of the text layer.
uint16_t CharacterGlyph(char32_t cp, TGlyphPart part = TGlyphPart::Whole);
