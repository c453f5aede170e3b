#include "link/screen_stamps.h"

#include <time.h>

#include <cstdio>

#include "common/clock.h"
#include "common/ring_state.h"
#include "link/serial_port.h"
#include "terminal/screen.h"

TScreenStamps::TScreenStamps() : SeenConnect(Port.ConnectTime) {}

int64_t TScreenStamps::NumberOf(int32_t index) const {
  // Numbered back from the newest byte: a held byte lies 1 to RxRingSize - 1
  // bytes before the write index.
  const int32_t back = (RxRing.WriteIndex - index) & RxRingMask;
  return StoredBytes - (back == 0 ? RxRingSize : back);
}

void TScreenStamps::ReachedAfterConnect(int32_t index) {
  if (NumberOf(index) < ConnectFirst) return;
  Pending = true;
  ConnectFirst = -1;
}

void TScreenStamps::DropBefore(int64_t first) {
  // A piece goes once the next one starts at or before `first`.
  while (Count > 1 && Arrivals[(Oldest + 1) % MaxArrivals].First <= first) {
    Oldest = (Oldest + 1) % MaxArrivals;
    --Count;
  }
}

void TScreenStamps::Stored(int32_t count) {
  if (count <= 0) return;
  int32_t fill = RxRing.WriteIndex - RxRing.ReadIndex;
  if (fill < 0) fill += RxRingSize;
  // Pieces the processing is past need no time any more.
  DropBefore(StoredBytes - fill);
  if (Port.ConnectTime != SeenConnect) {
    SeenConnect = Port.ConnectTime;
    ConnectFirst = StoredBytes;
  }
  if (Count < MaxArrivals) {
    Arrivals[(Oldest + Count) % MaxArrivals] = {StoredBytes, WallMs()};
    ++Count;
  }
  StoredBytes += count;
}

int64_t TScreenStamps::ArrivalOf(int32_t index) {
  const int64_t number = NumberOf(index);
  DropBefore(number);
  if (Count == 0 || Arrivals[Oldest].First > number) return WallMs();
  return Arrivals[Oldest].Wall;
}

const char* TScreenStamps::Text(int64_t wallMs) {
  const int64_t second = wallMs >= 0 ? wallMs / 1000 : (wallMs - 999) / 1000;
  if (second != TextSecond) {
    const time_t t = time_t(second);
    tm local{};
    localtime_r(&t, &local);
    std::snprintf(TextBuffer, sizeof TextBuffer, "%02d:%02d:%02d.", local.tm_hour % 100,
                  local.tm_min % 100, local.tm_sec % 100);
    TextSecond = second;
  }
  const int ms = int(wallMs - second * 1000);
  TextBuffer[9] = char('0' + ms / 100);
  TextBuffer[10] = char('0' + ms / 10 % 10);
  TextBuffer[11] = char('0' + ms % 10);
  TextBuffer[12] = ' ';
  TextBuffer[13] = 0;
  return TextBuffer;
}

void TScreenStamps::Put(int32_t index) {
  Pending = false;
  const char* text = Text(ArrivalOf(index));
  // The stamp is plain text in the dimmed half of the present text colour;
  // what follows keeps its own attributes.
  TScreenState& s = ScreenState;
  const bool dim = s.Dim, reverse = s.Reverse;
  const uint8_t style = s.FontStyle;
  const int32_t dimmable = s.DimmableText;
  s.Dim = true;
  s.Reverse = false;
  s.FontStyle = 0;
  s.DimmableText = 0;
  PutOwnText(reinterpret_cast<const uint8_t*>(text), StampCells);
  s.Dim = dim;
  s.Reverse = reverse;
  s.FontStyle = style;
  s.DimmableText = dimmable;
}
