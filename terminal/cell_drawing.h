#pragma once
// DrawCell: the only place where glyphs reach the text layer.
#include <cstdint>

// Code points for bytes 127..255 (index b - 127): code page 437 graphics with
// 0x7F the house symbol and 0xFE a black small square.
extern const char32_t CharMap[129];

// Glyph code point for byte b.
inline char32_t GlyphFor(uint8_t b) { return b < 0x7F ? char32_t(b) : CharMap[b - 0x7F]; }

void DrawCell(int32_t col, int32_t row, uint8_t b);
// DrawCell for each of n printable bytes (0x20..0x7E) in consecutive cells of
// one row, starting at col; col + n - 1 must not pass column 80.
void DrawCellRun(int32_t col, int32_t row, const uint8_t* bytes, int32_t n);
