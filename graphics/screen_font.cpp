#include "graphics/screen_font.h"

#include <QFontMetrics>

namespace {
QFont DesignFont() {
  QFont font("Monospace");
  font.setPixelSize(16);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}
}  // namespace

QFont ScreenFont = DesignFont();
int CellWidth = 10;
int CellHeight = 19;

void MeasureCell(const QFont& font, int& width, int& height) {
  QFontMetrics metrics(font);
  width = metrics.horizontalAdvance(QLatin1Char('_'));
  height = metrics.height();
}

void UseDesignFont() {
  ScreenFont = DesignFont();
  MeasureCell(ScreenFont, CellWidth, CellHeight);
}
