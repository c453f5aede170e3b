#pragma once
// The screen font and the cell size that follows from it.
#include <QFont>

extern QFont ScreenFont;  // face and size; style always normal
extern int CellWidth;     // pixel size of one character cell
extern int CellHeight;

// Pixel size of "_" in the given font: the width of the character box and
// the full line height.
void MeasureCell(const QFont& font, int& width, int& height);
