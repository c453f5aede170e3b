#pragma once
// The screen font and the cell size that follows from it.
#include <QFont>

extern QFont ScreenFont;  // face and size; style always normal
extern int CellWidth;     // pixel size of one character cell
extern int CellHeight;

// Pixel size of "_" in the given font: the width of the character box and
// the full line height.
void MeasureCell(const QFont& font, int& width, int& height);

// The screen font of a first run: "Monospace", 16 pixels high. Its cell is
// measured rather than assumed to be 10 x 19, since "Monospace" resolves to
// whatever face the font system prefers (DejaVu Sans Mono gives 10 x 19,
// Noto Sans Mono 10 x 22) and a cell smaller than the font clips every glyph.
void UseDesignFont();
