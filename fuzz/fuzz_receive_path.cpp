// libFuzzer target over the receive path: bytes from the device into the
// ring, through the line-ending map and both decoder stages to the screen,
// the history and the graphics layer, then the text layer's pixels brought
// up to date.
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "fuzz/fuzz_start_state.h"
#include "support/fixtures.h"
#include "terminal/screen.h"
#include "terminal/scroll_history.h"
#include "terminal/text_cursor.h"
#include "terminal/text_layer.h"

namespace {

bool CheckReset = false;            // every input run a second time from the fresh state
TScrollHistory* History = nullptr;  // rows leaving the top go here, as in the window

// A command filling or clearing a graphics layer of the window's size costs
// milliseconds, most of an input's time: all but one input in eight (by its
// length) draw on a layer of 2 x 2 pixels a cell, which runs the same code
// over few pixels. The text layer keeps the window's cell size. Each layer
// is kept from one input to the next; the one not in use waits here.
constexpr int SmallCell = 2;
bool RealSizeFor(size_t size) { return size / 4 % 8 == 0; }
TGraphicsLayer* SpareLayer = nullptr;
bool RealSizeInUse = true;

void UseGraphicsLayer(bool realSize) {
  if (realSize == RealSizeInUse) return;
  std::swap(GraphicsLayer, *SpareLayer);
  RealSizeInUse = realSize;
}

// The fresh state, the graphics layer at the size this input draws on.
void FreshState(size_t size) {
  FreshRecords();
  if (!RealSizeFor(size)) GraphicsLayerSetup(SmallCell, SmallCell);
}

// Every input starts from the start-up state: the records, an empty history,
// a blank screen (only the cells whose pictures change are drawn again) and
// the graphics layer black where the last input left ink.
void StartState() {
  StartReceiveRecords();
  History->Clear();
  ScreenState.History = History;
  ClearGraphicsInk();
  ClearCells(1, 1, 80, 24);
  MoveCursor(1, 1);
}

void Run(const uint8_t* data, size_t size) {
  UseGraphicsLayer(RealSizeFor(size));
  StartState();
  // The line-ending map by the input's length, so the bytes keep their meaning.
  RxRing.MapIn = {size % 4 == 1 || size % 4 == 3, size % 4 >= 2};
  PlaceInRing(size);
  // Arrives in ring-sized pieces; each processing tick stops at 25 scrolls.
  while (size > 0) {
    const int32_t stored = RingStore(data, int32_t(size < 65536 ? size : 65536));
    data += stored;
    size -= size_t(stored);
    while (RingFill() > 0) {
      Timer2Timer();
      TextLayerRender();
    }
  }
  const TScreenState& s = ScreenState;
  if (s.CursorCol < 1 || s.CursorCol > 81 || s.CursorRow < 1 || s.CursorRow > 24 ||
      s.ScrollTop < 1 || s.ScrollTop >= s.ScrollBottom || s.ScrollBottom > 24)
    std::abort();
}

// Everything an input can leave behind: the records, the cells, both layers'
// pixels and the history.
std::string Result() {
  TextLayerRender();
  const QImage& text = TextLayerImage();
  std::string out = ReceivePathState() + "\n" + GraphicsLayerRecord() + " text " +
                    HashOf(text.constBits(), size_t(text.sizeInBytes())) + " reply " +
                    PendingReply.Str() + " rows " + std::to_string(History->Count());
  for (int i = 0; i < History->Count(); ++i)
    out.append(reinterpret_cast<const char*>(History->Row(i)), ScreenCols);
  out += " palette " + HashOf(VtPalette, sizeof VtPalette);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(*argc, *argv);
  static TScrollHistory history(64);
  History = &history;
  FreshRecords();
  static TGraphicsLayer spare;
  SpareLayer = &spare;
  std::swap(GraphicsLayer, spare);
  GraphicsLayerSetup(SmallCell, SmallCell);
  std::swap(GraphicsLayer, spare);
  CheckReset = CheckResetWanted();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Run(data, size);
  if (CheckReset) {
    const std::string kept = Result();
    FreshState(size);
    RealSizeInUse = RealSizeFor(size);
    Run(data, size);
    CheckSameResult(kept, Result());
  }
  return 0;
}
