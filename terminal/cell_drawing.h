#pragma once
// DrawCell: the only place where glyphs reach the text layer. The screen
// passes its record: the attributes of new characters and the shadow grid.
#include <cstdint>

#include "terminal/glyph_map.h"
#include "terminal/screen_state.h"

void DrawCell(TScreenState& s, int32_t col, int32_t row, uint8_t b);
// DrawCell for each of n printable bytes (0x20..0x7E) in consecutive cells of
// one row, starting at col; col + n - 1 must not pass column 80.
void DrawCellRun(TScreenState& s, int32_t col, int32_t row, const uint8_t* bytes, int32_t n);
// DrawCell for any glyph: a byte below 256, or a character's glyph number
// (TextLayerGlyphOf), which the shadow grid records as "?".
void DrawCellGlyph(TScreenState& s, int32_t col, int32_t row, uint16_t glyph);
// DrawCellGlyph for each of n glyphs in consecutive cells of one row,
// starting at col; col + n - 1 must not pass column 80.
void DrawCellGlyphRun(TScreenState& s, int32_t col, int32_t row, const uint16_t* glyphs, int32_t n);
