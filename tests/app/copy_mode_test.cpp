#include "app/copy_mode.h"

#include <gtest/gtest.h>

#include "common/ring_state.h"
#include "decoders/console_decoder.h"
#include "link/rx_ring.h"
#include "support/fixtures.h"
#include "terminal/screen.h"

namespace {

TEST(CopyModeSnapshot, TwentyFourTrimmedLinesWithoutFinalBreak) {
  ResetAllState();
  std::string empty = CopyModeSnapshot();
  EXPECT_EQ(empty, std::string(23, '\n'));  // row 24 empty: ends with row 23's break

  Feed("first line   \r\n\r\n  third\x01x");
  ShadowCell(80, 24) = 'Z';
  ShadowCell(5, 5) = 0x1F;  // anything below 32 shows as a space
  ShadowCell(6, 5) = 'k';
  std::string text = CopyModeSnapshot();
  std::string expect =
      "first line\n\n  thirdx\n\n     k" + std::string(19, '\n') + std::string(79, ' ') + "Z";
  EXPECT_EQ(text, expect);
  ResetAllState();
}

// In console mode the copy view gets each cell's character: those beyond
// the code page, a wide one once, the code page's glyphs as themselves, and
// a "?" that was received stays one.
TEST(CopyModeCharacters, ConsoleCellsAsTheirCharacters) {
  ResetAllState();
  TConsoleDecoder console;
  RxRing.Console = &console;
  const std::string bytes =
      "\xe2\x97\x8f ok \xe2\x9c\x93 \xce\xa9 \xe2\x86\x92 \xe4\xb8\xad\xe6\x96\x87|"
      "Gr\xc3\xbc\xc3\x9f"
      "e? \xe2\x94\x8c\xe2\x94\x80\r\n\x1b[24;79H\xf0\x9f\x98\x80";
  RingStore(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
  while (ProcessRingStep() > 0) {
  }
  EXPECT_EQ(CopyModeCharacters(), U"● ok ✓ Ω → 中文|Grüße? ┌─" + std::u32string(23, U'\n') +
                                      std::u32string(78, U' ') + U"😀");
  // The design's copy of the same cells.
  EXPECT_EQ(CopyModeSnapshot().substr(0, 12), "? ok ? ? ? ?");
  RxRing.Console = nullptr;
  ResetAllState();
}

}  // namespace
