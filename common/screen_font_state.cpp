#include "common/screen_font_state.h"

QFont DefaultScreenFont() {
  QFont font("Monospace");
  font.setPixelSize(16);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

QFont ScreenFont = DefaultScreenFont();
int CellWidth = 10;
int CellHeight = 19;
