#pragma once
// Measuring the screen font and choosing it.
#include "common/screen_font_state.h"

// Pixel size of "_" in the given font: the width of the character box and
// the full line height.
void MeasureCell(const QFont& font, int& width, int& height);

// The screen font of a first run with its measured cell. Measured rather
// than assumed to be 10 x 19, since "Monospace" resolves to whatever face the
// font system prefers (DejaVu Sans Mono gives 10 x 19, Noto Sans Mono
// 10 x 22) and a cell smaller than the font clips every glyph.
void UseDefaultScreenFont();
