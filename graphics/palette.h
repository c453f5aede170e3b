#pragma once
// Operations on the 16-colour palette of the text screen.
#include "common/palette_state.h"

void InstallDefaultPalette();
void InvertBlackWhite();
