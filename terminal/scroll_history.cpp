/*
 * Keeps rows in a ring and finds them by age, counting back from the slot to be written next.
 * Glyph numbers are keyed by slot, so changing the capacity renumbers them along with the copied
 * rows. Pointers handed out earlier are invalid after such a change.
 */
#include "terminal/scroll_history.h"

#include <algorithm>
#include <cstring>

namespace {

int32_t ClampRows(int32_t rows) { return std::clamp(rows, int32_t(0), TScrollHistory::MaxRows); }

// Storage for rows rows, uninitialised: the pages are only touched (and made
// resident) as rows are stored.
std::unique_ptr<uint8_t[]> RowStorage(int32_t rows) {
  return std::unique_ptr<uint8_t[]>(new uint8_t[size_t(std::max(rows, 1)) * ScreenCols]);
}

}  // namespace

TScrollHistory::TScrollHistory(int32_t rows) {
  Cap = ClampRows(rows);
  Rows = RowStorage(Cap);
  End = Rows.get() + size_t(std::max(Cap, 1)) * ScreenCols;
  NextSlot = Rows.get();
}

void TScrollHistory::SetCapacity(int32_t rows) {
  rows = ClampRows(rows);
  if (rows == Cap) return;
  const int32_t keep = std::min(Used, rows);
  std::unique_ptr<uint8_t[]> fresh = RowStorage(rows);
  // This copy and the character pass below read the old ring's Cap, Used and NextSlot, so both
  // must finish before those members change.
  CopyRows(Used - keep, keep, fresh.get());
  // The kept rows go to slots 0..keep - 1.
  std::unordered_map<int32_t, TCharacterRow> characters;
  ForEachCharacterRow([&](int32_t i, const uint16_t* numbers) {
    if (i >= Used - keep) std::copy_n(numbers, ScreenCols, characters[i - (Used - keep)].data());
  });
  CharacterRows = std::move(characters);
  Rows = std::move(fresh);
  Cap = rows;
  Used = keep;
  End = Rows.get() + size_t(std::max(Cap, 1)) * ScreenCols;
  // A full ring wraps at once, so the next row overwrites the oldest, in slot 0.
  NextSlot = Rows.get() + size_t(keep == rows ? 0 : keep) * ScreenCols;
}

const uint8_t* TScrollHistory::Row(int32_t i) const {
  // With Cap 5, all used and NextIndex 2, row 0 gives -3, which wraps to slot 2.
  int32_t slot = NextIndex() - Used + i;
  if (slot < 0) slot += Cap;
  return Rows.get() + size_t(slot) * ScreenCols;
}

void TScrollHistory::CopyRows(int32_t first, int32_t n, uint8_t* out) const {
  if (n <= 0) return;
  // At most two pieces: up to the ring's end, then from its start.
  int32_t slot = NextIndex() - Used + first;
  if (slot < 0) slot += Cap;
  // In that ring, first 1 and n 4 start at slot 3: head is 2, then slots 0 and 1 follow.
  const int32_t head = std::min(n, Cap - slot);
  std::memcpy(out, Rows.get() + size_t(slot) * ScreenCols, size_t(head) * ScreenCols);
  std::memcpy(out + size_t(head) * ScreenCols, Rows.get(), size_t(n - head) * ScreenCols);
}

bool TScrollHistory::HasMark(const uint8_t* row) {
  return std::memchr(row, CharacterCellMark, ScreenCols) != nullptr;
}

const uint16_t* TScrollHistory::Characters(int32_t i) const {
  if (i < 0 || i >= Used || CharacterRows.empty()) return nullptr;
  const uint8_t* row = Row(i);
  if (!HasMark(row)) return nullptr;
  const auto it = CharacterRows.find(SlotIndex(row));
  // A marked row without stored numbers also gives null.
  return it == CharacterRows.end() ? nullptr : it->second.data();
}
