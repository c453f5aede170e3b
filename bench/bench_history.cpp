// The history's figures at its largest: the memory of 1 000 000 rows, the
// time to open the history view on them and to find a word in them. The rows
// come through the receive path as a device's lines would; every figure
// says what it counted.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdio>
#include <string>

#include "graphics/graphics_layer.h"
#include "graphics/screen_font.h"
#include "link/rx_ring.h"
#include "terminal/screen.h"
#include "terminal/scroll_history.h"
#include "terminal/text_layer.h"
#include "ui/history_window.h"

namespace {

// Resident memory of the process in bytes.
long ResidentBytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * 4096;
}

// Sends `count` lines of about 60 characters through the ring; the first
// carries the word the finds look for.
void ReceiveLines(int count) {
  std::string chunk;
  for (int i = 0; i < count; ++i) {
    char line[96];
    const int n =
        std::snprintf(line, sizeof line, "%07d %s the quick brown fox jumps over the lazy dog\r\n",
                      i, i == 0 ? "firstkept" : "ordinary");
    chunk.append(line, size_t(n));
    if (chunk.size() > 60000 || i == count - 1) {
      RingStore(reinterpret_cast<const uint8_t*>(chunk.data()), int32_t(chunk.size()));
      while (ProcessRingStep() > 0) {
      }
      chunk.clear();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  TextLayerSetup(ScreenFont, CellWidth, CellHeight);
  GraphicsLayerSetup(CellWidth, CellHeight);
  ClearCells(1, 1, ScreenCols, ScreenRows);

  const int rows = TScrollHistory::MaxRows;
  const long before = ResidentBytes();
  TScrollHistory history(rows);
  ScreenState.History = &history;
  const long reserved = ResidentBytes();
  QElapsedTimer clock;
  clock.start();
  // The last line feed leaves row 24 empty: 23 lines stay on the screen, and
  // the first line is the oldest row kept.
  ReceiveLines(rows + ScreenRows - 1);
  const double receiveMs = clock.nsecsElapsed() / 1e6;
  const long filled = ResidentBytes();
  std::printf("history rows kept: %d of %d\n", history.Count(), history.Capacity());
  std::printf("memory of the history: %.1f MB resident once full (%.1f MB before any row)\n",
              (filled - before) / 1048576.0, (reserved - before) / 1048576.0);
  std::printf("receiving %d lines with the history on: %.0f ms\n", rows + ScreenRows - 1,
              receiveMs);

  THistoryWindow window(nullptr);
  clock.restart();
  window.Open(&history, ScreenFont, QSize(CellWidth, CellHeight));
  QApplication::processEvents();  // laid out and painted
  const double openMs = clock.nsecsElapsed() / 1e6;
  std::printf("history view open with %d lines (snapshot, layout, first paint): %.1f ms\n",
              window.Snapshot().LineCount(), openMs);
  std::printf("memory of the open view's snapshot: %.1f MB\n",
              (ResidentBytes() - filled) / 1048576.0);

  // A full repaint of the lines in sight, glyph by glyph on the cells, the
  // glyphs already drawn once.
  constexpr int Repaints = 50;
  clock.restart();
  for (int i = 0; i < Repaints; ++i) window.View->viewport()->repaint();
  std::printf("history view repaint of %d lines in sight: %.2f ms\n", window.View->VisibleLines(),
              clock.nsecsElapsed() / 1e6 / Repaints);

  // From the end backwards to the first kept line: every line is passed.
  window.FindText->setText("FIRSTKEPT");
  clock.restart();
  const bool found = window.FindNext(true);
  QApplication::processEvents();
  const double findMs = clock.nsecsElapsed() / 1e6;
  std::printf("find \"FIRSTKEPT\" from the end back to line %d (%s): %.1f ms\n",
              window.View->SelectionStart().Line + 1, found ? "found" : "NOT FOUND", findMs);
  window.FindText->setText("absent-word");
  clock.restart();
  window.FindNext(false);
  std::printf("find a word that is nowhere (all %d lines): %.1f ms\n",
              window.Snapshot().LineCount(), clock.nsecsElapsed() / 1e6);
  ScreenState.History = nullptr;
  return 0;
}
