#pragma once
// Measuring the screen font and choosing it.
#include "common/screen_font_state.h"

// Pixel size of "_" in the given font: the width of the character box and
// the full line height.
void MeasureCell(const QFont& font, int& width, int& height);

// The screen font of a first run with its measured cell. Measured rather
// than assumed to be 10 x 19, since without DejaVu Sans Mono the fallback is
// whatever fixed-pitch face the font system prefers (Noto Sans Mono gives
// 10 x 22) and a cell smaller than the font clips every glyph.
void UseDefaultScreenFont();

#include <QSize>

constexpr int MinCellWidth = 8;      // narrower cells are refused
constexpr int MaxFontPoints = 1000;  // larger sizes the font system no longer measures

enum class TCellFit { Fits, TooSmall, TooLarge };
// Whether a cell fits: at least MinCellWidth wide, and the window it needs
// (`need`: the text layer of 80 x 24 such cells plus `chrome`, the rest of
// the window) no larger than the work area.
TCellFit CheckCellFit(int cellWidth, int cellHeight, QSize chrome, QSize workArea, QSize& need);

// The screen font's size in whole points, as the settings file keeps it.
int ScreenFontPoints();

// Start-up: the cell of the stored screen font is measured, not taken from
// the file. A font whose size cannot be drawn, whose cell is too narrow or
// which needs a window larger than the work area gives way to the default
// font with its measured cell.
void SettleScreenFont(QSize chrome, QSize workArea);
