#include "graphics/palette.h"

void InstallDefaultPalette() {
  for (int i = 0; i < 16; ++i) VtPalette[i] = DefaultPalette[i];
}

void InvertBlackWhite() {
  VtPalette[0] = 0xFFFFFF - VtPalette[0];
  VtPalette[15] = 0xFFFFFF - VtPalette[15];
}
