#include "terminal/text_layer.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "terminal/glyph_map.h"

namespace {

using CellKey = uint64_t;
constexpr CellKey NoPicture = ~CellKey(0);  // "not drawn yet" marker of Shown

CellKey MakeKey(uint16_t glyph, Colour text, Colour back, uint8_t style) {
  return TextLayerKey(glyph, text, back, style);
}
Colour KeyBack(CellKey k) { return Colour(k & 0xFFFFFF); }
Colour KeyText(CellKey k) { return Colour((k >> 24) & 0xFFFFFF); }
uint8_t KeyStyle(CellKey k) { return uint8_t((k >> 48) & 0xF); }
uint16_t KeyGlyph(CellKey k) { return uint16_t(k >> 52); }

// The characters given glyph numbers from FirstCharacterGlyph on, for the
// run of the program (a few thousand at most, so never more than a few
// hundred kilobytes of masks).
struct TCharacterGlyphs {
  std::vector<std::pair<char32_t, TGlyphPart>> Of;  // by glyph number - FirstCharacterGlyph
  std::unordered_map<uint64_t, uint16_t> Number;    // (cp << 2 | part) -> glyph number
};
TCharacterGlyphs& CharacterGlyphs() {
  static TCharacterGlyphs* glyphs = new TCharacterGlyphs;
  return *glyphs;
}

// Glyph coverage (0..255 per pixel) for each glyph byte and style, drawn
// once with the font and then used for every colour pair.
class GlyphMasks {
 public:
  GlyphMasks() { std::fill(std::begin(Ascent), std::end(Ascent), -1); }
  void Reset(const QFont& font, int w, int h) {
    Font = font;
    W = w;
    H = h;
    for (auto& m : Masks) m.clear();
    CharacterMasks.clear();
    std::fill(std::begin(Ascent), std::end(Ascent), -1);
  }
  const uint8_t* Mask(uint16_t glyph, uint8_t style) {
    std::vector<uint8_t>& m = glyph < FirstCharacterGlyph
                                  ? Masks[size_t(glyph) << 4 | (style & 0xF)]
                                  : CharacterMasks[uint32_t(glyph) << 4 | (style & 0xF)];
    if (m.empty()) Draw(glyph, style, m);
    return m.data();
  }
  bool Drawn(uint8_t glyph, uint8_t style) const {
    return !Masks[size_t(glyph) << 4 | (style & 0xF)].empty();
  }

 private:
  void Draw(uint16_t glyph, uint8_t style, std::vector<uint8_t>& m) {
    TGlyphPart part = TGlyphPart::Whole;
    const char32_t cp = TextLayerGlyphCharacter(glyph, &part);
    // A wide character is drawn across two cells; each half is one mask.
    const int wide = part == TGlyphPart::Whole ? 1 : 2;
    const int left = part == TGlyphPart::RightHalf ? W : 0;
    QImage img(W * wide, H, QImage::Format_RGB32);
    img.fill(0xFF000000u);
    QFont f = Font;
    f.setBold(style & StyleBold);
    f.setItalic(style & StyleItalic);
    f.setUnderline(style & StyleUnderline);
    f.setStrikeOut(style & StyleStrikeOut);
    f.setStyleStrategy(QFont::NoSubpixelAntialias);
    int& ascent = Ascent[style & 0xF];
    if (ascent < 0) ascent = QFontMetrics(f).ascent();
    {
      QPainter p(&img);
      p.setFont(f);
      p.setPen(Qt::white);
      // A character the font lacks comes from fontconfig's fallback, at the
      // same pixel size; whatever passes the cell's edges is cut off.
      p.drawText(0, ascent, QString::fromUcs4(&cp, 1));
    }
    m.resize(size_t(W) * H);
    for (int y = 0; y < H; ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y)) + left;
      for (int x = 0; x < W; ++x) m[size_t(y) * W + x] = uint8_t(qGreen(line[x]));
    }
    if (wide == 1 && JoinsNeighbours(cp)) ReachTheEdges(m);
  }

  // Line and block glyphs meet the next cell's. Left out: the dashed lines
  // and the diagonals, which stop short of the edges or touch them only at a
  // corner, and the shades, whose pattern would grow a line at each edge.
  static bool JoinsNeighbours(char32_t cp) {
    if (cp < 0x2500 || cp > 0x259F) return false;
    return !(cp >= 0x2504 && cp <= 0x250B) && !(cp >= 0x254C && cp <= 0x254F) &&
           !(cp >= 0x2571 && cp <= 0x2573) && !(cp >= 0x2591 && cp <= 0x2593);
  }
  // The font draws these glyphs to its advance, which is a fraction of a
  // pixel short of the cell, so the edge pixel is only partly covered; shown
  // scaled (a fractional or double device pixel ratio, where the font is
  // drawn unhinted) that pixel is a dim seam at every join. A line that
  // reaches the pixel next to the edge is carried to the edge at its own
  // strength.
  void ReachTheEdges(std::vector<uint8_t>& m) const {
    if (W < 3 || H < 3) return;
    auto at = [&](int x, int y) -> uint8_t& { return m[size_t(y) * W + x]; };
    for (int y = 0; y < H; ++y) {
      at(0, y) = std::max(at(0, y), at(1, y));
      at(W - 1, y) = std::max(at(W - 1, y), at(W - 2, y));
    }
    for (int x = 0; x < W; ++x) {
      at(x, 0) = std::max(at(x, 0), at(x, 1));
      at(x, H - 1) = std::max(at(x, H - 1), at(x, H - 2));
    }
  }

  QFont Font;
  int W = 1, H = 1;
  std::vector<uint8_t> Masks[256 * 16];
  std::unordered_map<uint32_t, std::vector<uint8_t>> CharacterMasks;  // glyph << 4 | style
  int Ascent[16];                                                     // by style, -1 until measured
};

// Rendered cells: an open-addressing table from key to a tile in one pixel
// pool, filled from the glyph masks. When it fills up (many colour pairs) it
// simply starts afresh; a tile costs a blend of one mask, not a text drawing.
class TileCache {
 public:
  static constexpr int Slots = 16384;            // table size, a power of two
  static constexpr size_t PoolBytes = 16 << 20;  // pixel memory for tiles

  void Reset(const QFont& font, int w, int h) {
    W = w;
    H = h;
    Masks.Reset(font, w, h);
    MaxTiles = int32_t(std::clamp<size_t>(PoolBytes / (size_t(W) * H * 4), 64, Slots / 2));
    // Left uninitialised: a tile is written whole before it is read, so only
    // the tiles in use take memory.
    Pool.reset(new uint32_t[size_t(MaxTiles) * W * H]);
    Clear();
  }
  void Clear() {
    std::fill(std::begin(Keys), std::end(Keys), NoPicture);
    Count = 0;
    ++Generation;
  }
  GlyphMasks& GlyphMaskSet() { return Masks; }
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
  // Text colour over the background by the glyph's coverage.
  void Render(CellKey k, uint32_t* px) {
    const uint32_t back = ColourToRgb(KeyBack(k));
    const uint16_t glyph = KeyGlyph(k);
    const uint8_t style = KeyStyle(k);
    const int n = W * H;
    if (glyph == ' ' && !(style & (StyleUnderline | StyleStrikeOut))) {
      std::fill(px, px + n, back);
      return;
    }
    const uint32_t text = ColourToRgb(KeyText(k));
    const uint8_t* mask = Masks.Mask(glyph, style);
    const uint32_t br = (back >> 16) & 0xFF, bg = (back >> 8) & 0xFF, bb = back & 0xFF;
    const uint32_t tr = (text >> 16) & 0xFF, tg = (text >> 8) & 0xFF, tb = text & 0xFF;
    for (int i = 0; i < n; ++i) {
      const uint32_t a = mask[i], na = 255 - a;
      px[i] = 0xFF000000u | (br * na + tr * a + 127) / 255 << 16 |
              (bg * na + tg * a + 127) / 255 << 8 | (bb * na + tb * a + 127) / 255;
    }
  }

  int W = 1, H = 1;
  int32_t MaxTiles = 64;
  GlyphMasks Masks;
  CellKey Keys[Slots];
  int32_t Index[Slots];
  int32_t Count = 0;

 public:
  uint32_t Generation = 0;  // counts the fresh starts: older tile pointers are stale
  std::unique_ptr<uint32_t[]> Pool;
};

// The rasterising side of the layer.
struct TTextLayerModel {
  CellKey Shown[ScreenRows][ScreenCols];  // what the image shows at each cell
  QImage Image;                           // the rasterised layer
  QFont Font;
  int W = 10, H = 19;  // cell size in pixels
  TileCache Cache;
};

TTextLayerModel* Model() {
  static TTextLayerModel* model = new TTextLayerModel;
  return model;
}

// The slot's blank tail written out: every cell of it holds its picture.
CellKey* WrittenOut(int32_t slot) {
  CellKey* cells = TextLayerCells.Cells[slot];
  const int from = TextLayerCells.BlankFrom[slot];
  if (from < ScreenCols) {
    std::fill(cells + from, cells + ScreenCols, TextLayerCells.BlankKey[slot]);
    TextLayerCells.BlankFrom[slot] = ScreenCols;
  }
  return cells;
}

CellKey* RowCells(int row) {  // row 1-based
  return WrittenOut(TextLayerCells.RowSlot[row - 1]);
}

// Screen rows top..bottom (1-based, inclusive) as DirtyRows bits.
uint32_t RowBits(int top, int bottom) {
  if (top < 1) top = 1;
  if (bottom > ScreenRows) bottom = ScreenRows;
  if (bottom < top) return 0;
  return ((1u << bottom) - 1u) & ~((1u << (top - 1)) - 1u);
}

// A tile row is a few dozen bytes: for the usual cell widths it is copied
// with a fixed size the compiler turns into a few vector moves, since a libc
// call per row would cost more than the copy itself.
template <int W>
void CopyTileRows(const uint32_t* __restrict src, int h, uint32_t* __restrict dst,
                  qsizetype stride) {
  for (int y = 0; y < h; ++y, src += W, dst += stride) std::memcpy(dst, src, W * 4);
}

void CopyTile(const uint32_t* __restrict src, int w, int h, uint32_t* __restrict dst,
              qsizetype stride) {
  switch (w) {
    case 8: return CopyTileRows<8>(src, h, dst, stride);
    case 9: return CopyTileRows<9>(src, h, dst, stride);
    case 10: return CopyTileRows<10>(src, h, dst, stride);
    case 11: return CopyTileRows<11>(src, h, dst, stride);
    case 12: return CopyTileRows<12>(src, h, dst, stride);
    default:
      for (int y = 0; y < h; ++y, src += w, dst += stride) std::memcpy(dst, src, size_t(w) * 4);
  }
}

}  // namespace

TTextLayerCells TextLayerCells = [] {
  TTextLayerCells cells{};
  for (int r = 0; r < ScreenRows; ++r) {
    cells.RowSlot[r] = r;
    cells.BlankFrom[r] = ScreenCols;
  }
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
    TextLayerCells.BlankFrom[r] = ScreenCols;
    for (int c = 0; c < ScreenCols; ++c) {
      TextLayerCells.Cells[r][c] = black;
      m->Shown[r][c] = NoPicture;
    }
  }
  TextLayerCells.DirtyRows = RowBits(1, ScreenRows);
  TextLayerCells.ScreenShift = 0;
}

void TextLayerFillCells(int left, int top, int right, int bottom, Colour background) {
  const CellKey blank = MakeKey(' ', background, background, 0);
  TextLayerCells.DirtyRows |= RowBits(top, bottom);
  for (int r = top; r <= bottom; ++r) {
    if (right == ScreenCols) {
      // To the row's end: the cells from `left` on become its blank tail.
      const int32_t slot = TextLayerCells.RowSlot[r - 1];
      CellKey* cells = TextLayerCells.Cells[slot];
      const int from = TextLayerCells.BlankFrom[slot];
      for (int c = from; c < left - 1; ++c) cells[c] = TextLayerCells.BlankKey[slot];
      TextLayerCells.BlankFrom[slot] = uint8_t(left - 1);
      TextLayerCells.BlankKey[slot] = blank;
      continue;
    }
    CellKey* cells = TextLayerCellsToWrite(left, r, right - left + 1);
    std::fill(cells, cells + (right - left + 1), blank);
  }
}

void TextLayerScrollRows(int top, int bottom, int dir, Colour background) {
  int32_t* order = TextLayerCells.RowSlot;
  const int n = bottom - top;  // rows that move
  // The whole screen's count is fixed, a few vector moves instead of a call.
  const size_t bytes = sizeof(int32_t) * size_t(n);
  auto move = [&](int32_t* to, const int32_t* from) {
    if (n == ScreenRows - 1)
      std::memmove(to, from, sizeof(int32_t) * (ScreenRows - 1));
    else
      std::memmove(to, from, bytes);
  };
  int freed;
  if (dir > 0) {
    const int32_t slot = order[top - 1];
    move(&order[top - 1], &order[top]);
    order[bottom - 1] = slot;
    freed = bottom;
  } else {
    const int32_t slot = order[bottom - 1];
    move(&order[top], &order[top - 1]);
    order[top - 1] = slot;
    freed = top;
  }
  // The freed row is blank from its first cell: nothing is written yet.
  const int32_t slot = order[freed - 1];
  TextLayerCells.BlankFrom[slot] = 0;
  TextLayerCells.BlankKey[slot] = MakeKey(' ', background, background, 0);
  TextLayerCells.DirtyRows |= RowBits(top, bottom);
  if (top == 1 && bottom == ScreenRows) TextLayerCells.ScreenShift += dir;
}

void TextLayerCopyCells(int left, int top, int right, int bottom, int dcol, int drow) {
  const int width = right - left + 1;
  TextLayerCells.DirtyRows |= RowBits(top + drow, bottom + drow);
  // Through a separate buffer.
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
  const size_t tileBytes = size_t(m->W) * m->H * 4;
  const uint32_t dirty = TextLayerCells.DirtyRows;
  TextLayerCells.DirtyRows = 0;
  // A screen that scrolled shows mostly what it showed, rows higher or
  // lower: the picture moves with one copy, and the cells are compared with
  // what they show after the move, so only rows with new content are drawn.
  const int shift = TextLayerCells.ScreenShift;
  TextLayerCells.ScreenShift = 0;
  const bool moved = shift != 0 && shift > -ScreenRows && shift < ScreenRows;
  if (moved) {
    const int keep = ScreenRows - (shift > 0 ? shift : -shift);
    const size_t rowBytes = size_t(m->H) * size_t(stride);
    uint8_t* from = bits + (shift > 0 ? size_t(shift) * rowBytes : 0);
    uint8_t* to = bits + (shift > 0 ? 0 : size_t(-shift) * rowBytes);
    std::memmove(to, from, size_t(keep) * rowBytes);
    const int first = shift > 0 ? shift : 0;
    std::memmove(m->Shown[first - shift], m->Shown[first], sizeof(m->Shown[0]) * size_t(keep));
    const int freedTop = shift > 0 ? keep : 0;
    for (int r = freedTop; r < freedTop + ScreenRows - keep; ++r)
      std::fill(std::begin(m->Shown[r]), std::end(m->Shown[r]), NoPicture);
  }
  for (int r = 0; r < ScreenRows; ++r) {
    if (!(dirty >> r & 1)) continue;  // nothing written there since the last render
    const CellKey* cells = WrittenOut(TextLayerCells.RowSlot[r]);
    CellKey* shown = m->Shown[r];
    // The row's changed cells and their tiles first, then the copies with the
    // next tiles prefetched: with many colour pairs the tiles outgrow the
    // near caches and each one would otherwise wait for memory in turn.
    int cols[ScreenCols];
    const uint32_t* tiles[ScreenCols];
    int n = 0;
    const uint32_t generation = m->Cache.Generation;
    for (int c = 0; c < ScreenCols; ++c) {
      if (cells[c] == shown[c]) continue;
      shown[c] = cells[c];
      cols[n] = c;
      tiles[n++] = m->Cache.Tile(cells[c]);
    }
    if (n == 0) continue;
    uint8_t* rowBits = bits + qsizetype(r) * m->H * stride;
    auto cellBits = [&](int i) {
      return reinterpret_cast<uint32_t*>(rowBits + qsizetype(cols[i]) * m->W * 4);
    };
    if (m->Cache.Generation != generation) {
      // The cache started afresh on the way: earlier pointers are stale, so
      // each tile is looked up right before its copy.
      for (int i = 0; i < n; ++i)
        CopyTile(m->Cache.Tile(cells[cols[i]]), m->W, m->H, cellBits(i), stride / 4);
    } else {
      for (int i = 0; i < n; ++i) {
        if (i + 2 < n)
          for (size_t b = 0; b < tileBytes; b += 64)
            __builtin_prefetch(reinterpret_cast<const uint8_t*>(tiles[i + 2]) + b);
        CopyTile(tiles[i], m->W, m->H, cellBits(i), stride / 4);
      }
    }
    minR = std::min(minR, r);
    maxR = r;
    minC = std::min(minC, cols[0]);
    maxC = std::max(maxC, cols[n - 1]);
  }
  if (moved) return QRect(0, 0, ScreenCols * m->W, ScreenRows * m->H);
  if (maxR < 0) return {};
  return QRect(minC * m->W, minR * m->H, (maxC - minC + 1) * m->W, (maxR - minR + 1) * m->H);
}

const QImage& TextLayerImage() { return Model()->Image; }

int TextLayerPrepareGlyphs(int count) {
  GlyphMasks& masks = Model()->Cache.GlyphMaskSet();
  int left = 0;
  for (int b = '!'; b <= '~'; ++b) {
    if (masks.Drawn(uint8_t(b), 0)) continue;
    if (count > 0) {
      masks.Mask(uint8_t(b), 0);
      --count;
    } else {
      ++left;
    }
  }
  return left;
}

TCellPicture TextLayerCell(int col, int row) {
  const CellKey k = TextLayerKeyAt(col, row);
  return {KeyGlyph(k), KeyText(k), KeyBack(k), KeyStyle(k)};
}

uint16_t TextLayerGlyphOf(char32_t cp, TGlyphPart part) {
  TCharacterGlyphs& g = CharacterGlyphs();
  const uint64_t id = uint64_t(cp) << 2 | uint64_t(part);
  if (const auto it = g.Number.find(id); it != g.Number.end()) return it->second;
  if (g.Of.size() >= size_t(GlyphLimit - FirstCharacterGlyph)) {
    // All numbers given: the replacement character's, or the last one.
    const auto r = g.Number.find(uint64_t(0xFFFD) << 2);
    return r != g.Number.end() ? r->second : uint16_t(GlyphLimit - 1);
  }
  const auto n = uint16_t(FirstCharacterGlyph + g.Of.size());
  g.Of.emplace_back(cp, part);
  g.Number.emplace(id, n);
  return n;
}

char32_t TextLayerGlyphCharacter(uint16_t glyph, TGlyphPart* part) {
  if (part) *part = TGlyphPart::Whole;
  if (glyph < FirstCharacterGlyph) return GlyphFor(uint8_t(glyph));
  const TCharacterGlyphs& g = CharacterGlyphs();
  const size_t i = glyph - FirstCharacterGlyph;
  if (i >= g.Of.size()) return 0xFFFD;
  if (part) *part = g.Of[i].second;
  return g.Of[i].first;
}
