#include "graphics/screen_font.h"

#include <QFontMetrics>

void MeasureCell(const QFont& font, int& width, int& height) {
  QFontMetrics metrics(font);
  width = metrics.horizontalAdvance(QLatin1Char('_'));
  height = metrics.height();
}

void UseDefaultScreenFont() {
  ScreenFont = DefaultScreenFont();
  MeasureCell(ScreenFont, CellWidth, CellHeight);
}
