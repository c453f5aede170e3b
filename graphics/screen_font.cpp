/*
 * Measures the screen font and sets CellWidth and CellHeight from the result. At start-up the
 * stored font is measured and its cell weighed against the work area. A font that fails gives way
 * to the default one, whose cell is measured but not checked for fit.
 */
#include "graphics/screen_font.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>

#include "terminal/screen.h"

void MeasureCell(const QFont& font, int& width, int& height) {
  QFontMetrics metrics(font);
  width = metrics.horizontalAdvance(QLatin1Char('_'));
  height = metrics.height();
}

void UseDefaultScreenFont() {
  ScreenFont = DefaultScreenFont();
  MeasureCell(ScreenFont, CellWidth, CellHeight);
}

TCellFit CheckCellFit(int cellWidth, int cellHeight, QSize chrome, QSize workArea, QSize& need) {
  need = chrome + QSize(ScreenCols * cellWidth, ScreenRows * cellHeight);
  if (cellWidth < MinCellWidth) return TCellFit::TooSmall;
  if (workArea.width() < need.width() || workArea.height() < need.height())
    return TCellFit::TooLarge;
  return TCellFit::Fits;
}

int ScreenFontPoints() {
  // A font sized in pixels reports -1 points, so the resolved font supplies the size.
  const qreal points =
      ScreenFont.pointSizeF() > 0 ? ScreenFont.pointSizeF() : QFontInfo(ScreenFont).pointSizeF();
  return std::max(1, qRound(points));
}

void SettleScreenFont(QSize chrome, QSize workArea) {
  int width = 0, height = 0;
  QSize need;
  // That same -1 passes the upper limit, so pixel-sized fonts are measured too.
  const bool drawable =
      QFontInfo(ScreenFont).pixelSize() > 0 && ScreenFont.pointSizeF() <= MaxFontPoints;
  if (drawable) MeasureCell(ScreenFont, width, height);
  if (drawable && height > 0 &&
      CheckCellFit(width, height, chrome, workArea, need) == TCellFit::Fits) {
    CellWidth = width;
    CellHeight = height;
  } else {
    UseDefaultScreenFont();
  }
}
