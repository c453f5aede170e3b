/*
 * Copies the history and the screen into one block of glyph bytes and answers text and search
 * requests from that copy. Take fills the block, after which every line is a fixed run of
 * ScreenCols bytes, history first and screen rows last. LineText and Text turn bytes into Unicode
 * through the glyph map, while Find translates the search text into sets of bytes once and then
 * compares bytes only. Release frees the block and sets the line count to 0, which makes the text
 * and search methods return nothing.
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

// For each character of the text, the glyph bytes that match it with case
// ignored.
std::vector<std::bitset<256>> Matchers(const QString& text) {
  std::array<QChar, 256> folded;
  for (int b = 0; b < 256; ++b) folded[size_t(b)] = GlyphChar(uint8_t(b)).toCaseFolded();
  std::vector<std::bitset<256>> matchers;
  for (QChar c : text) {
    const QChar f = c.toCaseFolded();
    std::bitset<256> set;
    for (int b = 32; b < 256; ++b)
      if (folded[size_t(b)] == f) set.set(size_t(b));
    matchers.push_back(set);
  }
  return matchers;
}

}  // namespace

void THistorySnapshot::Take(const TScrollHistory* history) {
  FromHistory = history ? history->Count() : 0;
  Lines = FromHistory + ScreenRows;
  Glyphs.reset(new uint8_t[size_t(Lines) * ScreenCols]);
  if (history) history->CopyRows(0, FromHistory, Glyphs.get());
  for (int32_t r = 1; r <= ScreenRows; ++r)
    ScreenRowGlyphs(r, Glyphs.get() + size_t(FromHistory + r - 1) * ScreenCols);
}

void THistorySnapshot::Release() {
  Glyphs.reset();
  Lines = FromHistory = 0;
}

// Makes no range check, so callers must pass a line from 0 to Lines - 1.
const uint8_t* THistorySnapshot::Row(int32_t line) const {
  return Glyphs.get() + size_t(line) * ScreenCols;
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
  QString text(n, Qt::Uninitialized);
  const uint8_t* row = n > 0 ? Row(line) : nullptr;
  for (int32_t c = 0; c < n; ++c) text[c] = GlyphChar(row[c]);
  return text;
}

QString THistorySnapshot::Text(THistoryPosition from, THistoryPosition to) const {
  if (to < from) std::swap(from, to);
  // Lines itself is allowed as a place past the end. The loop stops before it, so the last real
  // line is then taken whole.
  from.Line = std::clamp(from.Line, 0, Lines);
  to.Line = std::clamp(to.Line, 0, Lines);
  QString text;
  for (int32_t line = from.Line; line <= to.Line && line < Lines; ++line) {
    const QString whole = LineText(line);
    // Columns are cut to the trimmed length: on a line of 20 characters, a selection starting at
    // column 70 takes nothing from it, and the next line still begins after a line feed.
    const int32_t first = line == from.Line ? std::min<int32_t>(from.Col, whole.size()) : 0;
    const int32_t last =
        line == to.Line ? std::min<int32_t>(to.Col, whole.size()) : int32_t(whole.size());
    if (line != from.Line) text += QLatin1Char('\n');
    if (last > first) text += whole.mid(first, last - first);
  }
  return text;
}

bool THistorySnapshot::Find(const QString& text, THistoryPosition from, bool backward,
                            THistoryPosition& found) const {
  const int32_t m = int32_t(text.size());
  if (m == 0 || m > ScreenCols || Lines == 0) return false;
  const std::vector<std::bitset<256>> matchers = Matchers(text);
  for (const std::bitset<256>& set : matchers)
    if (set.none()) return false;  // a character no cell can show
  // The last column where a match still fits, 75 for five characters. A match therefore lies
  // within one line.
  const int32_t lastCol = ScreenCols - m;
  auto matchAt = [&](const uint8_t* row, int32_t c) {
    for (int32_t i = 0; i < m; ++i)
      if (!matchers[size_t(i)][row[c + i]]) return false;
    return true;
  };
  // Columns lo..hi of a line, scanned in the search's direction.
  auto scan = [&](int32_t line, int32_t lo, int32_t hi) {
    lo = std::max(lo, 0);
    hi = std::min(hi, lastCol);
    const uint8_t* row = Row(line);
    if (backward) {
      for (int32_t c = hi; c >= lo; --c)
        if (matchAt(row, c)) return c;
    } else {
      for (int32_t c = lo; c <= hi; ++c)
        if (matchAt(row, c)) return c;
    }
    return -1;
  };
  // Every line once from `from` onwards (or backwards), round the end, then
  // the start line's other side.
  const int32_t start = std::clamp(from.Line, 0, Lines - 1);
  // A start before the first line counts as column -1 and one past the end as column 80, so the
  // nearest line is searched whole when the direction leads into it and skipped at first when it
  // leads away.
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
      return true;
    }
  }
  return false;
}
