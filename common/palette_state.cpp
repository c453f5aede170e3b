/*
 * Holds the live palette, a copy of DefaultPalette at start, so changing an entry leaves the
 * default intact.
 */
#include "common/palette_state.h"

Colour VtPalette[16] = {
    DefaultPalette[0],  DefaultPalette[1],  DefaultPalette[2],  DefaultPalette[3],
    DefaultPalette[4],  DefaultPalette[5],  DefaultPalette[6],  DefaultPalette[7],
    DefaultPalette[8],  DefaultPalette[9],  DefaultPalette[10], DefaultPalette[11],
    DefaultPalette[12], DefaultPalette[13], DefaultPalette[14], DefaultPalette[15],
};
bool SwapBlackWhite = false;
