#pragma once
// Time stamps on the screen: each received line starts with the local time
// of its first byte's arrival, "hh:mm:ss.mmm ", in the dimmed half of the
// current text colour. The owner (the window) sets RxRing.Stamps while the
// choice is on; the receive path then notes when each stored piece arrived
// and takes the ring byte by byte, stamping before the first byte of a line
// that prints. The log, the monitor and a script's expect never see a stamp.
#include <cstdint>

constexpr int32_t StampCells = 13;  // "hh:mm:ss.mmm "

class TScreenStamps {
 public:
  // The next byte that prints starts a line (after connecting, after a line
  // feed reached the screen).
  bool Pending = true;

  TScreenStamps();
  // The processing is at ring byte `index`: the first byte after a new
  // connection starts a line.
  void Reached(int32_t index) {
    if (ConnectFirst >= 0) ReachedAfterConnect(index);
  }

  // A piece of `count` bytes was stored in the ring now (before the ring's
  // write index moves on).
  void Stored(int32_t count);
  // When the ring byte at `index` (still unprocessed) arrived: the time of
  // day in ms since the epoch; now for a byte stored before the stamps were
  // on.
  int64_t ArrivalOf(int32_t index);
  // The stamp's text for a time of day: "12:00:00.123 ", local time.
  const char* Text(int64_t wallMs);
  // Draws the stamp for the ring byte at `index` at the cursor, as printed
  // text would go (wrapping at the row's end), without touching the
  // attributes of what follows; clears Pending.
  void Put(int32_t index);

 private:
  // Bytes the ring took while the stamps were on; each piece's first byte
  // is numbered by it.
  int64_t StoredBytes = 0;
  struct TArrival {
    int64_t First = 0;  // StoredBytes before the piece
    int64_t Wall = 0;   // when it arrived
  };
  // Pieces not yet processed, oldest first (a ring of them); when it is full
  // a new piece takes the time of the one before it: a stamp may look older,
  // never newer.
  static constexpr int32_t MaxArrivals = 1024;
  TArrival Arrivals[MaxArrivals];
  int32_t Oldest = 0;  // index of the oldest piece
  int32_t Count = 0;   // pieces held
  // Formatting the local time costs microseconds: the last second's text is kept.
  int64_t TextSecond = INT64_MIN;
  char TextBuffer[StampCells + 1] = {};
  // The port's connect time at the last piece stored, and the number of the
  // first byte stored after it changed (-1: reached, or none).
  int64_t SeenConnect = 0;
  int64_t ConnectFirst = -1;
  // Drops the pieces wholly before byte number `first`.
  void DropBefore(int64_t first);
  // The number of the held ring byte at `index`.
  int64_t NumberOf(int32_t index) const;
  void ReachedAfterConnect(int32_t index);
};
