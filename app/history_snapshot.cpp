/*
 * Copies the history's rows and then the screen's rows into one flat array of glyph bytes, and
 * answers later requests for text, lengths and matches from that copy. Lines with character cells
 * also keep their glyph numbers in a map keyed by line; a line without an entry takes the simpler
 * byte-only path. Take fills both stores and Release empties them. The public readers check or
 * clamp positions before using Row and CellsText, which check nothing.
 */
#include "app/history_snapshot.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <vector>

#include "terminal/glyph_map.h"
#include "terminal/screen.h"
#include "terminal/scroll_history.h"

namespace {

QChar GlyphChar(uint8_t b) { return QChar(char16_t(GlyphFor(b))); }  // all in the BMP

// QString holds UTF-16, so a code point above U+FFFF takes two units: U+1F600 becomes D83D DE00.
// An index into the text is therefore not a column.
void AppendCharacter(QString& text, char32_t cp) {
  if (QChar::requiresSurrogates(cp)) {
    text += QChar(QChar::highSurrogate(cp));
    text += QChar(QChar::lowSurrogate(cp));
  } else {
    text += QChar(char16_t(cp));
  }
}

// For each (case-folded) character of the text, the glyph bytes that match
// it with case ignored.
std::vector<std::bitset<256>> Matchers(const std::vector<char32_t>& folded) {
  std::array<char32_t, 256> glyphs;
  for (int b = 0; b < 256; ++b) glyphs[size_t(b)] = GlyphChar(uint8_t(b)).toCaseFolded().unicode();
  std::vector<std::bitset<256>> matchers;
  for (char32_t f : folded) {
    std::bitset<256> set;
    // Bytes below 32 stay out of every set, whatever glyph they show.
    for (int b = 32; b < 256; ++b)
      if (glyphs[size_t(b)] == f) set.set(size_t(b));
    matchers.push_back(set);
  }
  return matchers;
}

}  // namespace

void THistorySnapshot::Take(const TScrollHistory* history) {
  FromHistory = history ? history->Count() : 0;
  Lines = FromHistory + ScreenRows;
  // The new array is uninitialised, so the copies below have to cover all its rows.
  Glyphs.reset(new uint8_t[size_t(Lines) * ScreenCols]);
  CharacterLines.clear();
  if (history) {
    history->CopyRows(0, FromHistory, Glyphs.get());
    history->ForEachCharacterRow([this](int32_t i, const uint16_t* numbers) {
      std::copy_n(numbers, ScreenCols, CharacterLines[i].data());
    });
  }
  std::array<uint16_t, ScreenCols> numbers;
  for (int32_t r = 1; r <= ScreenRows; ++r)
    if (ScreenRowGlyphs(r, Glyphs.get() + size_t(FromHistory + r - 1) * ScreenCols, numbers.data()))
      CharacterLines[FromHistory + r - 1] = numbers;
}

void THistorySnapshot::Release() {
  Glyphs.reset();
  CharacterLines.clear();
  Lines = FromHistory = 0;
}

const uint8_t* THistorySnapshot::Row(int32_t line) const {
  return Glyphs.get() + size_t(line) * ScreenCols;
}

// Null means the line has no character cells. The pointer leads into the map, so it must not be
// kept across Take or Release.
const uint16_t* THistorySnapshot::Characters(int32_t line) const {
  if (CharacterLines.empty()) return nullptr;
  const auto it = CharacterLines.find(line);
  return it == CharacterLines.end() ? nullptr : it->second.data();
}

char32_t THistorySnapshot::CellCharacter(int32_t line, int32_t col, TGlyphPart* part) const {
  *part = TGlyphPart::Whole;
  if (line < 0 || line >= Lines || col < 0 || col >= ScreenCols) return U' ';
  const uint8_t b = Row(line)[col];
  if (b == CharacterCellMark)
    if (const uint16_t* numbers = Characters(line))
      return TextLayerGlyphCharacter(numbers[col], part);
  return GlyphFor(b);
}

QString THistorySnapshot::CellsText(int32_t line, int32_t first, int32_t last) const {
  const uint8_t* row = Row(line);
  const uint16_t* numbers = Characters(line);
  QString text;
  if (!numbers) {
    for (int32_t c = first; c < last; ++c) text += GlyphChar(row[c]);
    return text;
  }
  for (int32_t c = first; c < last; ++c) {
    TGlyphPart part = TGlyphPart::Whole;
    const char32_t cp =
        row[c] == CharacterCellMark ? TextLayerGlyphCharacter(numbers[c], &part) : GlyphFor(row[c]);
    // A wide character is added at its left half only; a range that starts on the right half
    // leaves it out.
    if (part != TGlyphPart::RightHalf) AppendCharacter(text, cp);
  }
  return text;
}

int32_t THistorySnapshot::LineLength(int32_t line) const {
  if (line < 0 || line >= Lines) return 0;
  const uint8_t* row = Row(line);
  int32_t n = ScreenCols;
  while (n > 0 && row[n - 1] == ' ') --n;
  return n;
}

QString THistorySnapshot::LineText(int32_t line) const {
  const int32_t n = LineLength(line);
  // Testing n first keeps an out-of-range line, whose length is 0, away from the unchecked Row.
  if (n > 0 && Characters(line)) return CellsText(line, 0, n);
  QString text(n, Qt::Uninitialized);
  const uint8_t* row = n > 0 ? Row(line) : nullptr;
  for (int32_t c = 0; c < n; ++c) text[c] = GlyphChar(row[c]);
  return text;
}

QString THistorySnapshot::Text(THistoryPosition from, THistoryPosition to) const {
  if (to < from) std::swap(from, to);
  // Clamping to Lines, not Lines - 1, lets a position past the last line stay there: `to` then
  // takes in the whole last line, and `from` gives empty text.
  from.Line = std::clamp(from.Line, 0, Lines);
  to.Line = std::clamp(to.Line, 0, Lines);
  QString text;
  for (int32_t line = from.Line; line <= to.Line && line < Lines; ++line) {
    const int32_t n = LineLength(line);
    const int32_t first = line == from.Line ? std::clamp<int32_t>(from.Col, 0, n) : 0;
    const int32_t last = line == to.Line ? std::clamp<int32_t>(to.Col, 0, n) : n;
    if (line != from.Line) text += QLatin1Char('\n');
    if (last > first) text += CellsText(line, first, last);
  }
  return text;
}

bool THistorySnapshot::Find(const QString& text, THistoryPosition from, bool backward,
                            THistoryPosition& found, THistoryPosition* end) const {
  const QList<uint> wanted = text.toUcs4();
  const int32_t m = int32_t(wanted.size());
  // Lines == 0 must leave here, as the clamp and the modulo below need at least one line.
  if (m == 0 || m > ScreenCols || Lines == 0) return false;
  std::vector<char32_t> folded;
  for (uint cp : wanted) folded.push_back(QChar::toCaseFolded(char32_t(cp)));
  const std::vector<std::bitset<256>> matchers = Matchers(folded);
  for (const std::bitset<256>& set : matchers)
    if (set.none() && CharacterLines.empty()) return false;  // a character no cell can show
  const int32_t lastCol = ScreenCols - m;
  // Whether a match starts at column c (matchEnd: where it ends); a line
  // with character cells takes the slower way, one character per cell or
  // per two for a wide one.
  int32_t matchEnd = 0;
  // The byte path needs no bounds check because scan keeps c at or below lastCol. With numbers,
  // wide characters use two cells, so p can run off the row: two of them from column 10 end at 14,
  // but from 78 the second would need column 80.
  auto matchAt = [&](const uint8_t* row, const uint16_t* numbers, int32_t c) {
    if (!numbers) {
      for (int32_t i = 0; i < m; ++i)
        if (!matchers[size_t(i)][row[c + i]]) return false;
      matchEnd = c + m;
      return true;
    }
    int32_t p = c;
    for (int32_t i = 0; i < m; ++i, ++p) {
      if (p >= ScreenCols) return false;
      if (row[p] != CharacterCellMark) {
        if (!matchers[size_t(i)][row[p]]) return false;
        continue;
      }
      TGlyphPart part = TGlyphPart::Whole;
      const char32_t cp = TextLayerGlyphCharacter(numbers[p], &part);
      if (part == TGlyphPart::RightHalf || QChar::toCaseFolded(cp) != folded[size_t(i)])
        return false;
      if (part == TGlyphPart::LeftHalf) ++p;
    }
    matchEnd = p;
    return true;
  };
  // Columns lo..hi of a line, scanned in the search's direction.
  auto scan = [&](int32_t line, int32_t lo, int32_t hi) {
    lo = std::max(lo, 0);
    hi = std::min(hi, lastCol);
    const uint8_t* row = Row(line);
    const uint16_t* numbers = Characters(line);
    if (backward) {
      for (int32_t c = hi; c >= lo; --c)
        if (matchAt(row, numbers, c)) return c;
    } else {
      for (int32_t c = lo; c <= hi; ++c)
        if (matchAt(row, numbers, c)) return c;
    }
    return -1;
  };
  // Every line once from `from` onwards (or backwards), round the end, then
  // the start line's other side.
  const int32_t start = std::clamp(from.Line, 0, Lines - 1);
  // A start before the first line becomes column -1, so a forward search begins at column 0; one
  // past the end becomes ScreenCols, so a backward search takes in the whole last line.
  const int32_t startCol = from.Line < 0 ? -1 : from.Line >= Lines ? ScreenCols : from.Col;
  for (int32_t k = 0; k <= Lines; ++k) {
    const int32_t step = backward ? -k : k;
    const int32_t line = ((start + step) % Lines + Lines) % Lines;
    int32_t lo = 0, hi = lastCol;
    if (k == 0) {
      if (backward)
        hi = startCol - 1;
      else
        lo = startCol + 1;
    } else if (k == Lines) {
      if (backward)
        lo = startCol;
      else
        hi = startCol;
    }
    const int32_t c = scan(line, lo, hi);
    if (c >= 0) {
      found = {line, c};
      if (end) *end = {line, matchEnd};
      return true;
    }
  }
  return false;
}
