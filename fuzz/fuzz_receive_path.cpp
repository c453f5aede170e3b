// libFuzzer target over the receive path: bytes from the device into the
// ring, through the line-ending map and both decoder stages to the screen,
// the history and the graphics layer, then the text layer's pixels brought
// up to date.
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_start_state.h"
#include "support/fixtures.h"
#include "terminal/screen.h"
#include "terminal/scroll_history.h"
#include "terminal/text_cursor.h"
#include "terminal/text_layer.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(*argc, *argv);
  ResetAllState();
  return 0;
}

// Every input starts from the start-up state. The layers are set up once (a
// fresh set-up per input would re-render every glyph and cost 20x the time);
// clearing them is enough.
void StartState() {
  StartReceiveRecords();
  static TScrollHistory history(64);  // rows leaving the top go here, as in the window
  history.Clear();
  ScreenState.History = &history;
  ClearGraphicsLayer();
  ClearCells(1, 1, 80, 24);
  MoveCursor(1, 1);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartState();
  // The line-ending map by the input's length, so the bytes keep their meaning.
  RxRing.MapIn = {size % 4 == 1 || size % 4 == 3, size % 4 >= 2};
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
  return 0;
}
