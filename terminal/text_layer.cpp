#include "terminal/text_layer.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <vector>

#include "terminal/cell_drawing.h"

namespace {

using CellKey = uint64_t;
constexpr CellKey NoPicture = ~CellKey(0);  // "not drawn yet" marker of Shown

CellKey MakeKey(uint8_t glyph, Colour text, Colour back, uint8_t style) {
  return TextLayerKey(glyph, text, back, style);
}
Colour KeyBack(CellKey k) { return Colour(k & 0xFFFFFF); }
Colour KeyText(CellKey k) { return Colour((k >> 24) & 0xFFFFFF); }
uint8_t KeyStyle(CellKey k) { return uint8_t((k >> 48) & 0xF); }
uint8_t KeyGlyph(CellKey k) { return uint8_t(k >> 52); }

// Rendered cells: an open-addressing table from key to a tile in one pixel
// pool. When it fills up (many palette changes) it is simply started afresh.
class TileCache {
 public:
  static constexpr int Slots = 8192;     // table size, a power of two
  static constexpr int MaxTiles = 4096;  // at most half the slots in use

  void Reset(const QFont& font, int w, int h) {
    Font = font;
    W = w;
    H = h;
    Clear();
  }
  void Clear() {
    std::fill(std::begin(Keys), std::end(Keys), NoPicture);
    Count = 0;
    Pool.clear();
    Pool.reserve(size_t(W) * H * 256);
  }
  // Pixels (W x H, RGB32) of the cell picture k.
  const uint32_t* Tile(CellKey k) {
    uint32_t i = Hash(k);
    while (Keys[i] != NoPicture) {
      if (Keys[i] == k) return &Pool[size_t(Index[i]) * W * H];
      i = (i + 1) & (Slots - 1);
    }
    if (Count == MaxTiles) {
      Clear();
      return Tile(k);
    }
    Keys[i] = k;
    Index[i] = Count++;
    Pool.resize(size_t(Count) * W * H);
    uint32_t* px = &Pool[size_t(Index[i]) * W * H];
    Render(k, px);
    return px;
  }

 private:
  static uint32_t Hash(CellKey k) {
    k ^= k >> 29;
    k *= 0xBF58476D1CE4E5B9ull;
    k ^= k >> 32;
    return uint32_t(k) & (Slots - 1);
  }
  void Render(CellKey k, uint32_t* px) {
    QImage tile(reinterpret_cast<uchar*>(px), W, H, W * 4, QImage::Format_RGB32);
    tile.fill(ColourToRgb(KeyBack(k)));
    const uint8_t glyph = KeyGlyph(k);
    const uint8_t style = KeyStyle(k);
    if (glyph == ' ' && !(style & (StyleUnderline | StyleStrikeOut))) return;
    QFont f = Font;
    f.setBold(style & StyleBold);
    f.setItalic(style & StyleItalic);
    f.setUnderline(style & StyleUnderline);
    f.setStrikeOut(style & StyleStrikeOut);
    QPainter p(&tile);
    p.setFont(f);
    p.setPen(QColor::fromRgb(ColourToRgb(KeyText(k))));
    const char32_t cp = GlyphFor(glyph);
    p.drawText(0, QFontMetrics(f).ascent(), QString::fromUcs4(&cp, 1));
  }

  QFont Font;
  int W = 1, H = 1;
  CellKey Keys[Slots];
  int32_t Index[Slots];
  int32_t Count = 0;
  std::vector<uint32_t> Pool;
};

// The rasterising side of the layer.
struct TTextLayerModel {
  CellKey Shown[ScreenRows][ScreenCols];  // what the image shows at each cell
  QImage Image;                           // the rasterised layer
  QFont Font;
  int W = 10, H = 19;                     // cell size in pixels
  TileCache Cache;
};

TTextLayerModel* Model() {
  static TTextLayerModel* model = new TTextLayerModel;
  return model;
}

CellKey* RowCells(int row) {  // row 1-based
  return TextLayerCells.Cells[TextLayerCells.RowSlot[row - 1]];
}

// Cell tiles are a few dozen bytes a row: a plain loop beats memcpy calls.
void CopyTile(const uint32_t* __restrict src, int w, int h, uint32_t* __restrict dst,
              qsizetype stride) {
  for (int y = 0; y < h; ++y, src += w, dst += stride)
    for (int x = 0; x < w; ++x) dst[x] = src[x];
}

}  // namespace

TTextLayerCells TextLayerCells = [] {
  TTextLayerCells cells{};
  for (int r = 0; r < ScreenRows; ++r) cells.RowSlot[r] = r;
  return cells;
}();

void TextLayerSetup(const QFont& font, int cellWidth, int cellHeight) {
  TTextLayerModel* m = Model();
  m->Font = font;
  m->W = std::max(1, cellWidth);
  m->H = std::max(1, cellHeight);
  m->Image = QImage(ScreenCols * m->W, ScreenRows * m->H, QImage::Format_RGB32);
  m->Image.fill(0xFF000000u);
  m->Cache.Reset(font, m->W, m->H);
  const CellKey black = MakeKey(' ', 0, 0, 0);
  for (int r = 0; r < ScreenRows; ++r) {
    TextLayerCells.RowSlot[r] = r;
    for (int c = 0; c < ScreenCols; ++c) {
      TextLayerCells.Cells[r][c] = black;
      m->Shown[r][c] = NoPicture;
    }
  }
}

void TextLayerFillCells(int left, int top, int right, int bottom, Colour background) {
  const CellKey blank = MakeKey(' ', background, background, 0);
  for (int r = top; r <= bottom; ++r) {
    CellKey* cells = RowCells(r);
    std::fill(cells + left - 1, cells + right, blank);
  }
}

void TextLayerCopyCells(int left, int top, int right, int bottom, int dcol, int drow) {
  TTextLayerCells* m = &TextLayerCells;
  const int width = right - left + 1;
  if (dcol == 0 && left == 1 && right == ScreenCols && (drow == 1 || drow == -1) &&
      top + drow >= 1 && bottom + drow <= ScreenRows) {
    // Whole rows by one: the overwritten row's slot moves to the far end and
    // takes a copy of the row that stays behind there.
    int32_t* order = m->RowSlot;
    if (drow == -1) {
      const int freed = order[top - 2];
      std::memmove(&order[top - 2], &order[top - 1], sizeof(int32_t) * (bottom - top + 1));
      order[bottom - 1] = freed;
      std::memcpy(m->Cells[freed], m->Cells[order[bottom - 2]], sizeof(m->Cells[0]));
    } else {
      const int freed = order[bottom];
      std::memmove(&order[top], &order[top - 1], sizeof(int32_t) * (bottom - top + 1));
      order[top - 1] = freed;
      std::memcpy(m->Cells[freed], m->Cells[order[top]], sizeof(m->Cells[0]));
    }
    return;
  }
  // General case through a separate buffer.
  CellKey buffer[ScreenRows][ScreenCols];
  for (int r = top; r <= bottom; ++r)
    std::memcpy(buffer[r - top], RowCells(r) + left - 1, sizeof(CellKey) * width);
  for (int r = top; r <= bottom; ++r) {
    const int dr = r + drow;
    if (dr < 1 || dr > ScreenRows) continue;
    CellKey* dst = RowCells(dr);
    for (int c = left; c <= right; ++c) {
      const int dc = c + dcol;
      if (dc >= 1 && dc <= ScreenCols) dst[dc - 1] = buffer[r - top][c - left];
    }
  }
}

QRect TextLayerRender() {
  TTextLayerModel* m = Model();
  int minR = ScreenRows, maxR = -1, minC = ScreenCols, maxC = -1;
  uint8_t* bits = m->Image.bits();
  const qsizetype stride = m->Image.bytesPerLine();
  for (int r = 0; r < ScreenRows; ++r) {
    const CellKey* cells = TextLayerCells.Cells[TextLayerCells.RowSlot[r]];
    CellKey* shown = m->Shown[r];
    for (int c = 0; c < ScreenCols; ++c) {
      if (cells[c] == shown[c]) continue;
      shown[c] = cells[c];
      const uint32_t* tile = m->Cache.Tile(cells[c]);
      uint8_t* dst = bits + qsizetype(r) * m->H * stride + qsizetype(c) * m->W * 4;
      CopyTile(tile, m->W, m->H, reinterpret_cast<uint32_t*>(dst), stride / 4);
      minR = std::min(minR, r);
      maxR = std::max(maxR, r);
      minC = std::min(minC, c);
      maxC = std::max(maxC, c);
    }
  }
  if (maxR < 0) return {};
  return QRect(minC * m->W, minR * m->H, (maxC - minC + 1) * m->W, (maxR - minR + 1) * m->H);
}

const QImage& TextLayerImage() { return Model()->Image; }

TCellPicture TextLayerCell(int col, int row) {
  const CellKey k = RowCells(row)[col - 1];
  return {KeyGlyph(k), KeyText(k), KeyBack(k), KeyStyle(k)};
}
