#pragma once
// The 16-colour palette of the text screen.
#include "common/colour.h"

// Entries 0..7 the dimmed half, 8..15 the normal half.
extern Colour VtPalette[16];
extern const Colour DefaultPalette[16];
extern bool SwapBlackWhite;  // entries 0 and 15 hold their complements

void InstallDefaultPalette();
void InvertBlackWhite();
