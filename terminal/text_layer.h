#pragma once
// The text layer, held as a grid of cell pictures (glyph, text colour,
// background colour, style) and rasterised into a QImage for the cells that
// changed, from a cache of rendered cells. Every operation is cell-aligned.
#include <QFont>
#include <QImage>
#include <QRect>
#include <cstdint>

#include "common/colour.h"
#include "terminal/screen_state.h"

// Sets the font and cell size and clears the layer to black (all cells
// repainted on the next render).
void TextLayerSetup(const QFont& font, int cellWidth, int cellHeight);

// Cell operations, 1-based, inclusive, already clamped by the caller.
void TextLayerFillCells(int left, int top, int right, int bottom, Colour background);
// Copies the cell rectangle [left..right] x [top..bottom] by (dcol, drow) as if
// through a separate buffer.
void TextLayerCopyCells(int left, int top, int right, int bottom, int dcol, int drow);
// Whole rows top..bottom moved one row up (dir +1, the bottom row freed) or
// down (-1, the top row freed), the freed row filled with `background`:
// what a copy and a fill would give, but only the rows' slots move and only
// the freed row's cells are written.
void TextLayerScrollRows(int top, int bottom, int dir, Colour background);
// The cell pictures, one 64-bit key per cell: background (24 bits), text
// colour (24), style (4), glyph (12: a byte, or from 256 on a character the
// text layer was given with TextLayerGlyphOf); equal keys are equal pixels. Rows
// are reached through RowSlot so that a full-width scroll moves slot numbers
// instead of cells. Written only through the functions here.
// A row freed by a scroll is blank, but under a flood most rows scroll away
// again before a repaint shows them: its cells are written only when
// something writes or reads them, so BlankFrom/BlankKey describe the
// unwritten tail of each slot.
struct TTextLayerCells {
  uint64_t Cells[ScreenRows][ScreenCols];  // picture of each cell, by slot
  int32_t RowSlot[ScreenRows];             // slot holding screen row r (0-based)
  uint32_t DirtyRows;                      // bit r: screen row r written since the last render
  int32_t ScreenShift;            // rows the whole screen scrolled up since the last render
  uint8_t BlankFrom[ScreenRows];  // by slot: from this column (0-based) on, the cells are BlankKey
  uint64_t BlankKey[ScreenRows];  // by slot: the picture of the cells from BlankFrom on
};
extern TTextLayerCells TextLayerCells;

inline uint64_t TextLayerKey(uint16_t glyph, Colour text, Colour back, uint8_t style) {
  text &= 0xFFFFFF;
  back &= 0xFFFFFF;
  style &= 0xF;
  // A space shows only its background unless it is underlined or struck out.
  if (glyph == ' ' && !(style & (StyleUnderline | StyleStrikeOut))) {
    text = back;
    style = 0;
  }
  return uint64_t(back) | uint64_t(text) << 24 | uint64_t(style) << 48 | uint64_t(glyph) << 52;
}

// The cells of screen row `row` (1-based) from column `col` on, ready for
// `count` cells to be written there: the blank tail before them is written
// out first, the one after them stays as it is.
inline uint64_t* TextLayerCellsToWrite(int col, int row, int count) {
  const int32_t slot = TextLayerCells.RowSlot[row - 1];
  uint64_t* cells = TextLayerCells.Cells[slot];
  const int from = TextLayerCells.BlankFrom[slot], first = col - 1, end = first + count;
  if (from < end) {
    for (int c = from; c < first; ++c) cells[c] = TextLayerCells.BlankKey[slot];
    TextLayerCells.BlankFrom[slot] = uint8_t(end);
  }
  return cells + first;
}

// The picture of cell (col, row), 1-based.
inline uint64_t TextLayerKeyAt(int col, int row) {
  const int32_t slot = TextLayerCells.RowSlot[row - 1];
  return col - 1 >= TextLayerCells.BlankFrom[slot] ? TextLayerCells.BlankKey[slot]
                                                   : TextLayerCells.Cells[slot][col - 1];
}

// The glyph cell (col, row) shows: a byte below 256.
inline uint16_t TextLayerGlyph(int col, int row) {
  return uint16_t(TextLayerKeyAt(col, row) >> 52);
}

// Glyphs beyond the bytes: the first glyph number given to characters, and
// how many there can be (once all are given, further characters show U+FFFD).
constexpr uint16_t FirstCharacterGlyph = 256;
constexpr uint16_t GlyphLimit = 4096;
// A wide character takes two cells, each showing its half.
enum class TGlyphPart : uint8_t { Whole, LeftHalf, RightHalf };
// The glyph number that shows (the part of) character cp; the same number
// every time for the same pair.
uint16_t TextLayerGlyphOf(char32_t cp, TGlyphPart part);
// The character and part a glyph number shows (bytes map through CharMap).
char32_t TextLayerGlyphCharacter(uint16_t glyph, TGlyphPart* part = nullptr);

// Cell glyph numbers for any glyph, colours and style into one cell.
inline void TextLayerDrawAnyGlyph(int col, int row, uint16_t glyph, Colour text, Colour background,
                                  uint8_t style) {
  if (col < 1 || col > ScreenCols || row < 1 || row > ScreenRows) return;
  *TextLayerCellsToWrite(col, row, 1) = TextLayerKey(glyph, text, background, style);
  TextLayerCells.DirtyRows |= 1u << (row - 1);
}

// The glyph of byte b (CharMap for 0x7F..0xFF) with colours and FontStyleBit
// style into one cell. Inline: it runs for every received character.
inline void TextLayerDrawGlyph(int col, int row, uint8_t b, Colour text, Colour background,
                               uint8_t style) {
  if (col < 1 || col > ScreenCols || row < 1 || row > ScreenRows) return;
  *TextLayerCellsToWrite(col, row, 1) = TextLayerKey(b, text, background, style);
  TextLayerCells.DirtyRows |= 1u << (row - 1);
}

// Whether a cell changed since the last render (the repaint has work).
inline bool TextLayerDirty() { return TextLayerCells.DirtyRows != 0; }

// Brings the pixels of the changed cells up to date. Returns the changed
// pixel rectangle (empty when nothing changed).
QRect TextLayerRender();
// The rasterised picture (valid after TextLayerRender).
const QImage& TextLayerImage();
// The first drawing of a glyph costs far more than every later one (the
// font engine renders it). Draws up to `count` of the printable ASCII
// glyphs in the plain style that have not been drawn since the setup, so
// that a window can do it while idle instead of when the character first
// comes; returns how many are left.
int TextLayerPrepareGlyphs(int count);

// What a cell holds now (for tests): glyph, colours and style.
struct TCellPicture {
  uint16_t Glyph;  // the byte (below 256) or character glyph number shown
  Colour Text;
  Colour Background;
  uint8_t Style;
};
TCellPicture TextLayerCell(int col, int row);
