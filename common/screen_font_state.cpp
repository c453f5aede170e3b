#include "common/screen_font_state.h"

QFont DefaultScreenFont() {
  QFont font("DejaVu Sans Mono");
  font.setPixelSize(16);
  font.setStyleHint(QFont::TypeWriter);  // the fallback when the face is missing
  return font;
}

QFont ScreenFont = DefaultScreenFont();
int CellWidth = 10;
int CellHeight = 19;
