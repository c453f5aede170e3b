// libFuzzer target over the decoders and the screen model with drawing
// switched off: bytes from the device through the ring and both decoder
// stages to the screen's cell grid and the graphics layer's state, the way
// the receive path takes them, but no glyph is drawn, the text layer is never
// rasterised and the graphics layer is a small bitmap. Many times faster than
// fuzz_receive_path, which keeps the drawing.
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

#include "common/screen_font_state.h"
#include "fuzz/fuzz_start_state.h"
#include "graphics/graphics_layer.h"
#include "link/rx_ring.h"
#include "support/fixtures.h"
#include "terminal/screen.h"
#include "terminal/text_cursor.h"
#include "terminal/text_layer.h"

namespace {

// The graphics layer is 80 x 24 cells of this many pixels a side: commands
// still run their clipping and raster code, over few pixels.
constexpr int SmallCell = 2;

bool CheckReset = false;  // every input run a second time from the fresh state

void FreshState() {
  FreshRecords();
  CellWidth = CellHeight = SmallCell;
  TextLayerSetup(ScreenFont, CellWidth, CellHeight);
  GraphicsLayerSetup(CellWidth, CellHeight);
}

void Run(const uint8_t* data, size_t size) {
  StartReceiveRecords();
  ClearGraphicsInk();
  ClearCells(1, 1, 80, 24);
  MoveCursor(1, 1);
  DrawSuppressed = true;  // cells are recorded, glyphs never drawn
  PlaceInRing(size);
  while (size > 0) {
    const int32_t stored = RingStore(data, int32_t(size < 65536 ? size : 65536));
    data += stored;
    size -= size_t(stored);
    while (RingFill() > 0) Timer2Timer();
  }
  const TScreenState& s = ScreenState;
  if (s.CursorCol < 1 || s.CursorCol > 81 || s.CursorRow < 1 || s.CursorRow > 24 ||
      s.ScrollTop < 1 || s.ScrollTop >= s.ScrollBottom || s.ScrollBottom > 24)
    std::abort();
}

std::string Result() {
  return ReceivePathState() + "\n" + GraphicsLayerRecord() + " reply " + PendingReply.Str() +
         " suppressed " + std::to_string(DrawSuppressed);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(*argc, *argv);
  FreshState();
  CheckReset = CheckResetWanted();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Run(data, size);
  if (CheckReset) {
    const std::string kept = Result();
    FreshState();
    Run(data, size);
    CheckSameResult(kept, Result());
  }
  return 0;
}
