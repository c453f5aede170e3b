#pragma once
// The 16-colour palette of the text screen: entries 0..7 the dimmed half,
// 8..15 the normal half. The palette unit (graphics/palette.h) changes it;
// the cell drawing reads it.
#include "common/colour.h"

inline constexpr Colour DefaultPalette[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

extern Colour VtPalette[16];
extern bool SwapBlackWhite;  // entries 0 and 15 hold their complements
