#pragma once
// The start-up state every input of the byte-stream targets begins from.
// The state is kept from one input to the next and only what an input can
// change is put back: setting the layers up afresh per input (a new text
// image, every glyph rendered again, a new graphics bitmap) would cost far
// more than the input. VANTREL_FUZZ_CHECK_RESET=1 runs every input a second
// time from the fresh state and stops when the two runs differ.
#include <QImage>
#include <QRect>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "app/all_records.h"
#include "app/paste_engine.h"
#include "common/bell_state.h"
#include "common/clock.h"
#include "common/device_reply.h"
#include "common/palette_state.h"
#include "common/ring_state.h"
#include "decoders/graphics_decoder.h"
#include "decoders/vt_decoder.h"
#include "graphics/graphics_layer.h"
#include "link/rx_ring.h"
#include "terminal/screen.h"
#include "terminal/text_cursor.h"
#include "terminal/text_layer.h"

// The state a fresh process starts from: every record at its start value,
// both layers set up at the default cell size, the clock driven (a fill then
// never stops half-way for time). Unlike the tests' ResetAllState it leaves
// the settings file alone: a fuzz run must not touch the user's files.
inline void FreshRecords() {
  DriveClock(1000000);
  ResetAllRecords();
}

// The records the receive path writes, back to their start values.
inline void StartReceiveRecords() {
  ScreenState = TScreenState{};
  TextCursor = TTextCursor{};
  VtDecoder = TVtDecoder{};
  MouseMode = 0;
  GraphicsDecoder = TGraphicsDecoder{};
  Paste = TPasteState{};
  RxRing.ReadIndex = RxRing.WriteIndex = 0;
  RxUsage = 0;
  DrawSuppressed = false;
  PendingReply.Clear();
  PendingBells = 0;
  ScrollCount = 0;
  GraphicsLayer.PenColour = 0x0000FF;
  GraphicsLayer.PenWidth = 1;
  GraphicsLayer.CurrentPosition = QPoint(0, 0);
}

// Where the input's bytes go into the ring: half the inputs (by length)
// start near its end, so that they wrap round its end in the middle, as a
// long stream's bytes do. From the input alone, so that it reproduces.
inline void PlaceInRing(size_t size) {
  const int32_t at = size / 32 % 2 ? (RxRingSize - int32_t(size / 2)) & RxRingMask : 0;
  RxRing.ReadIndex = RxRing.WriteIndex = at;
}

// The graphics layer as set up: black where an input left ink (a full clear
// would cost more than most inputs), hidden, no fill waiting. The ink bounds
// are conservative, so every pixel outside them is black already.
inline void ClearGraphicsInk() {
  const QRect all(0, 0, LayerWidth(), LayerHeight());
  const QRect ink = GraphicsInkBounds(all);
  if (!ink.isEmpty()) LayerClear(ink.left(), ink.top(), ink.right(), ink.bottom());
  GraphicsLayer.Visible = false;
  GraphicsLayer.FillColour = 0;
  GraphicsLayer.FillSeeds = 0;
  GraphicsLayer.Dirty = all;
}

inline bool CheckResetWanted() {
  const char* v = std::getenv("VANTREL_FUZZ_CHECK_RESET");
  return v && *v && std::strcmp(v, "0") != 0;
}

inline std::string HashOf(const void* data, size_t size) {
  return std::to_string(
      std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(data), size)));
}

// What the graphics layer holds beyond its pixels, as text.
inline std::string GraphicsLayerRecord() {
  const TGraphicsLayer& g = GraphicsLayer;
  std::string out = "graphics " + std::to_string(g.Visible) + " " + std::to_string(g.PenColour) +
                    " " + std::to_string(g.PenWidth) + " " + std::to_string(g.FillColour) + " " +
                    std::to_string(g.CurrentPosition.x()) + "," +
                    std::to_string(g.CurrentPosition.y()) + " " + std::to_string(g.FillSeeds) +
                    " " + std::to_string(g.Dirty.x()) + "," + std::to_string(g.Dirty.y()) + "," +
                    std::to_string(g.Dirty.width()) + "," + std::to_string(g.Dirty.height());
  out += " ink " + HashOf(g.InkLeft.data(), g.InkLeft.size() * sizeof g.InkLeft[0]) + " " +
         HashOf(g.InkRight.data(), g.InkRight.size() * sizeof g.InkRight[0]);
  return out;
}

// Stops with both records shown when the input gave another result on the
// kept state than on the fresh one.
inline void CheckSameResult(const std::string& kept, const std::string& fresh) {
  if (kept == fresh) return;
  size_t at = 0;
  while (at < kept.size() && at < fresh.size() && kept[at] == fresh[at]) ++at;
  const size_t from = at > 80 ? at - 80 : 0;
  std::fprintf(stderr,
               "==reset check: the input ends differently on the kept state than on the fresh "
               "one, from byte %zu:\n  kept:  %s\n  fresh: %s\n",
               at, kept.substr(from, 200).c_str(), fresh.substr(from, 200).c_str());
  std::abort();
}
