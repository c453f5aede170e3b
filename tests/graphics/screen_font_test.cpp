// The screen font of a first run.
#include "graphics/screen_font.h"

#include <gtest/gtest.h>

#include <QFontInfo>

namespace {

// DejaVu Sans Mono (the package depends on it) at the size whose cell is the
// 10 x 19 the layout is drawn for; where a face is missing, the style hint
// still gives a fixed-pitch one rather than the proportional default.
TEST(DefaultScreenFont, DejaVuSansMonoInATenByNineteenCellElseAFixedPitchFace) {
  const QFont font = DefaultScreenFont();
  EXPECT_EQ(QFontInfo(font).family(), "DejaVu Sans Mono");
  int width = 0, height = 0;
  MeasureCell(font, width, height);
  EXPECT_EQ(width, 10);
  EXPECT_EQ(height, 19);

  QFont missing = font;
  missing.setFamily("Vantrel No Such Face");
  EXPECT_TRUE(QFontInfo(missing).fixedPitch()) << QFontInfo(missing).family().toStdString();
  MeasureCell(missing, width, height);
  EXPECT_GE(width, MinCellWidth);
}

}  // namespace
