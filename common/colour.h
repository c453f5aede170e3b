#pragma once
// Colour value: unsigned 32-bit 0x00BBGGRR (red in bits 0..7). Used by the
// palette, the graphics ink, the settings file and the palette file.
#include <cstdint>

using Colour = uint32_t;

constexpr Colour MakeColour(int r, int g, int b) {
  return Colour(b & 0xFF) << 16 | Colour(g & 0xFF) << 8 | Colour(r & 0xFF);
}
constexpr int ColourRed(Colour c) { return c & 0xFF; }
constexpr int ColourGreen(Colour c) { return (c >> 8) & 0xFF; }
constexpr int ColourBlue(Colour c) { return (c >> 16) & 0xFF; }

// Opaque Qt pixel (0xFFRRGGBB) for a colour value; bits above 23 are ignored.
constexpr uint32_t ColourToRgb(Colour c) {
  return 0xFF000000u | uint32_t(ColourRed(c)) << 16 | uint32_t(ColourGreen(c)) << 8 |
         uint32_t(ColourBlue(c));
}
constexpr Colour RgbToColour(uint32_t rgb) {
  return MakeColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}
