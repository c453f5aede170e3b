#pragma once
// The rows that scrolled off the top of the screen, oldest first: a ring of
// 80-byte rows, each the glyph bytes its cells showed (bytes 32..126 as
// themselves, 0x7F..0xFF for the code page glyphs), bounded by a row count.
// Rows are stored as they leave, with one copy; they become text only when
// someone reads them. A cell showing a character beyond the code page
// (console mode) holds CharacterCellMark, and its row's glyph numbers are
// kept beside the ring, only for such rows.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "terminal/screen_state.h"

class TScrollHistory {
 public:
  static constexpr int32_t DefaultRows = 10000;
  static constexpr int32_t MaxRows = 1000000;

  // rows is clamped to 0..MaxRows; 0 keeps nothing.
  explicit TScrollHistory(int32_t rows = DefaultRows);

  // A new count of rows; the newest rows that fit stay.
  void SetCapacity(int32_t rows);
  int32_t Capacity() const { return Cap; }
  int32_t Count() const { return Used; }
  void Clear() {
    Used = 0;
    NextSlot = Rows.get();
    CharacterRows.clear();
  }

  // The slot of a new newest row, ScreenCols bytes for the caller to fill;
  // when the ring is full it is the oldest row's. The storage is reserved at
  // once but the memory of a row is only touched when a row is stored there.
  // (With nothing kept, the one spare row takes every row.)
  uint8_t* Append() {
    uint8_t* slot = NextSlot;
    NextSlot = slot + ScreenCols == End ? Rows.get() : slot + ScreenCols;
    if (Used < Cap) ++Used;
    return slot;
  }
  // Row i, 0 the oldest kept, Count() - 1 the newest.
  const uint8_t* Row(int32_t i) const;
  // Copies rows first..first + n - 1 to out (n * ScreenCols bytes).
  void CopyRows(int32_t first, int32_t n, uint8_t* out) const;

  using TCharacterRow = std::array<uint16_t, ScreenCols>;
  // The glyph numbers of the row Append just gave, for its CharacterCellMark
  // cells (what the other cells hold there means nothing).
  uint16_t* CharacterRow(const uint8_t* slot) { return CharacterRows[SlotIndex(slot)].data(); }
  // Row i's glyph numbers; null when it has no CharacterCellMark cell.
  const uint16_t* Characters(int32_t i) const;
  // Calls f(i, numbers) for each row i holding CharacterCellMark cells.
  template <typename F>
  void ForEachCharacterRow(F f) const {
    for (const auto& [slot, numbers] : CharacterRows) {
      if (Cap == 0) return;
      const int32_t i = ((slot - NextIndex() + Used) % Cap + Cap) % Cap;
      if (i < Used && HasMark(Row(i))) f(i, numbers.data());
    }
  }

 private:
  int32_t NextIndex() const { return int32_t((NextSlot - Rows.get()) / ScreenCols); }
  int32_t SlotIndex(const uint8_t* slot) const { return int32_t((slot - Rows.get()) / ScreenCols); }
  static bool HasMark(const uint8_t* row);

  std::unique_ptr<uint8_t[]> Rows;  // Cap rows of ScreenCols bytes (one when Cap is 0)
  uint8_t* End = nullptr;           // just past the last row
  uint8_t* NextSlot = nullptr;      // the row the next one goes to
  int32_t Cap = 0;                  // rows the ring holds
  int32_t Used = 0;                 // rows stored, up to Cap
  // By slot; a slot reused by a row without marks keeps a stale entry, which
  // its bytes say not to read (so storing a row never has to erase one).
  std::unordered_map<int32_t, TCharacterRow> CharacterRows;
};
