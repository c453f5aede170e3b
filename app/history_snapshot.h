#pragma once
// What the history view shows: the history's rows followed by the 24 screen
// rows, copied when the view opens (received data goes on changing both),
// with the text of any stretch of it and a case-insensitive search.
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "terminal/text_layer.h"

class TScrollHistory;

// A place in the snapshot: line 0.. and column 0..80 (80 is past the end).
struct THistoryPosition {
  int32_t Line = 0;
  int32_t Col = 0;
  friend bool operator==(const THistoryPosition&, const THistoryPosition&) = default;
  friend auto operator<=>(const THistoryPosition&, const THistoryPosition&) = default;
};

class THistorySnapshot {
 public:
  // The rows of history (none when it is null), then the screen's rows.
  void Take(const TScrollHistory* history);
  void Release();

  int32_t LineCount() const { return Lines; }
  int32_t HistoryLines() const { return FromHistory; }
  // The line's length with its trailing blanks left off.
  int32_t LineLength(int32_t line) const;
  // The line as Unicode text (each glyph byte through the glyph map, each
  // character cell its character, once for a wide one), trimmed.
  QString LineText(int32_t line) const;
  // The character cell col (0..79) of the line shows, and which part of it.
  char32_t CellCharacter(int32_t line, int32_t col, TGlyphPart* part) const;
  // The text from `from` up to, not including, `to` (in either order); lines
  // joined by line feeds, each trimmed.
  QString Text(THistoryPosition from, THistoryPosition to) const;

  // The first match of `text` after `from` (backward: the last one before
  // it), going round the end; case is ignored. False when there is none.
  // `end`, when given, is where the match ends (a wide character takes two
  // cells).
  bool Find(const QString& text, THistoryPosition from, bool backward, THistoryPosition& found,
            THistoryPosition* end = nullptr) const;

 private:
  const uint8_t* Row(int32_t line) const;
  const uint16_t* Characters(int32_t line) const;
  // The text of cells first..last - 1 of a line (a right half adds nothing).
  QString CellsText(int32_t line, int32_t first, int32_t last) const;

  std::unique_ptr<uint8_t[]> Glyphs;  // Lines rows of ScreenCols glyph bytes
  int32_t Lines = 0;                  // rows held
  int32_t FromHistory = 0;            // of which the history's
  // The glyph numbers of the lines with character cells (CharacterCellMark).
  std::unordered_map<int32_t, std::array<uint16_t, 80>> CharacterLines;
};
