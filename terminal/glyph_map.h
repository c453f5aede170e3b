#pragma once
// The glyph each byte shows on the screen.
#include <cstdint>

// Code points for bytes 127..255 (index b - 127): code page 437 graphics with
// 0x7F the house symbol and 0xFE a black small square.
extern const char32_t CharMap[129];

// Glyph code point for byte b.
inline char32_t GlyphFor(uint8_t b) { return b < 0x7F ? char32_t(b) : CharMap[b - 0x7F]; }
