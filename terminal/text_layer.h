#pragma once
// The text layer, held as a grid of cell pictures (glyph, text colour,
// background colour, style) and rasterised into a QImage for the cells that
// changed, from a cache of rendered cells. Every operation is cell-aligned.
#include <QFont>
#include <QImage>
#include <QRect>
#include <cstdint>

#include "common/colour.h"
#include "terminal/screen.h"

// Sets the font and cell size and clears the layer to black (all cells
// repainted on the next render).
void TextLayerSetup(const QFont& font, int cellWidth, int cellHeight);

// Cell operations, 1-based, inclusive, already clamped by the caller.
void TextLayerFillCells(int left, int top, int right, int bottom, Colour background);
// Copies the cell rectangle [left..right] x [top..bottom] by (dcol, drow) as if
// through a separate buffer.
void TextLayerCopyCells(int left, int top, int right, int bottom, int dcol, int drow);
// The glyph of byte b (CharMap for 0x7F..0xFF) with colours and FontStyleBit
// style into one cell.
void TextLayerDrawGlyph(int col, int row, uint8_t b, Colour text, Colour background,
                        uint8_t style);

// Brings the pixels of the changed cells up to date. Returns the changed
// pixel rectangle (empty when nothing changed).
QRect TextLayerRender();
// The rasterised picture (valid after TextLayerRender).
const QImage& TextLayerImage();

// What a cell holds now (for tests): glyph, colours and style.
struct TCellPicture {
  uint8_t Glyph;  // the byte whose glyph is shown
  Colour Text;
  Colour Background;
  uint8_t Style;
};
TCellPicture TextLayerCell(int col, int row);
