#pragma once
// The screen font and the cell size that follows from it: the layers, the
// cursor and the mouse all count in cells of this size.
#include <QFont>

extern QFont ScreenFont;  // face and size; style always normal
extern int CellWidth;     // pixel size of one character cell
extern int CellHeight;

// The screen font of a first run: DejaVu Sans Mono 16 pixels high, whose
// cell is 10 x 19; where that face is missing, the font system's fixed-pitch
// face of the same size.
QFont DefaultScreenFont();
