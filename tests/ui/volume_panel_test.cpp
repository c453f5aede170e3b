// The bell volume keys: the volume's steps, the queue they replace, and the
// panel the window shows for them.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <memory>
#include <string>

#include "bell/bell_volume.h"
#include "common/bell_state.h"
#include "link/housekeeping.h"
#include "support/fixtures.h"
#include "support/window_test.h"
#include "terminal/screen.h"
#include "ui/main_window.h"

namespace {

// The expected bar: one stroke for each 5 of volume, filled up with dashes to 20 characters. bars
// must lie in 0 to 20, since a negative count would turn into a huge string length.
std::string Bar(int bars) { return std::string(bars, '|') + std::string(20 - bars, '-'); }

// Starts off the multiples of 5 show that a step adds or takes 5 and is then clamped, not rounded:
// 96 goes down to 91, 3 to 0, 98 up to 100. The bar rounds down, so 9 gives one stroke and 91
// gives eighteen.
TEST(BellVolume, StepsByFiveWithinZeroToHundredAndReplaceTheQueue) {
  struct Case {
    int Start;
    bool Up;
    int Volume;
    const char* Bar;
  };
  const Case cases[] = {
      {0, false, 0, "--------------------"},   {3, false, 0, "--------------------"},
      {5, false, 0, "--------------------"},   {50, false, 45, "|||||||||-----------"},
      {50, true, 55, "|||||||||||---------"},  {98, true, 100, "||||||||||||||||||||"},
      {96, false, 91, "||||||||||||||||||--"}, {100, true, 100, "||||||||||||||||||||"},
      {4, true, 9, "|-------------------"},    {10, false, 5, "|-------------------"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Start);
    ResetAllState();
    BellVolume = uint8_t(c.Start);
    // Seven waiting bells tell replacing from adding: an added bell would leave 8.
    PendingBells = 7;
    const std::string caption = c.Up ? BellVolumeUp() : BellVolumeDown();
    EXPECT_EQ(BellVolume.load(), c.Volume);
    EXPECT_EQ(caption, std::string("BELL volume:\r") + c.Bar);
    EXPECT_EQ(PendingBells.load(), 1);  // one bell at the new volume, none of the old
    EXPECT_EQ(Housekeeping.VolumePanelTime, 3000);
  }
  ResetAllState();
}

class VolumePanel : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Hidden first, so that finding the panel visible proves the key brought it up.
    Form->Panel2->hide();
  }
  // Alt with comma or period, pressed and released on the window.
  void AltKey(Qt::Key key) { QTest::keyClick(Form.get(), key, Qt::AltModifier); }
};

TEST_F(VolumePanel, AltKeysShowTheCaptionCentredInThePanel) {
  struct Case {
    int Start;
    Qt::Key Key;
    int Volume;
  };
  // Comma lowers and period raises. At 0 the volume cannot move, yet the panel must still appear.
  for (const Case& c : {Case{0, Qt::Key_Comma, 0}, Case{50, Qt::Key_Period, 55},
                        Case{98, Qt::Key_Period, 100}, Case{50, Qt::Key_Comma, 45}}) {
    SCOPED_TRACE(c.Start);
    BellVolume = uint8_t(c.Start);
    const QSize before = Form->Panel2->size();
    AltKey(c.Key);
    EXPECT_EQ(BellVolume.load(), c.Volume);
    // The label breaks the line with \n where the caption from BellVolumeUp and BellVolumeDown has
    // \r. For 55 the bar is 11 strokes and 9 dashes.
    EXPECT_EQ(Form->Label9->text().toStdString(), "BELL volume:\n" + Bar(c.Volume / 5));
    EXPECT_FALSE(Form->Panel2->isHidden());
    EXPECT_EQ(Form->Panel2->pos(), QPoint((Form->Panel1->width() - before.width()) / 2,
                                          (Form->Panel1->height() - before.height()) / 2));
    EXPECT_EQ(Form->Panel2->size(), before);  // every caption has the same size: centred
    EXPECT_EQ(Housekeeping.VolumePanelTime, 3000);
  }
}

}  // namespace
