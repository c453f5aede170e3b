#pragma once
// The rows that scrolled off the top of the screen, oldest first: a ring of
// 80-byte rows, each the glyph bytes its cells showed (bytes 32..126 as
// themselves, 0x7F..0xFF for the code page glyphs), bounded by a row count.
// Rows are stored as they leave, with one copy; they become text only when
// someone reads them.
#include <cstdint>
#include <memory>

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

 private:
  int32_t NextIndex() const { return int32_t((NextSlot - Rows.get()) / ScreenCols); }

  std::unique_ptr<uint8_t[]> Rows;  // Cap rows of ScreenCols bytes (one when Cap is 0)
  uint8_t* End = nullptr;           // just past the last row
  uint8_t* NextSlot = nullptr;      // the row the next one goes to
  int32_t Cap = 0;                  // rows the ring holds
  int32_t Used = 0;                 // rows stored, up to Cap
};
