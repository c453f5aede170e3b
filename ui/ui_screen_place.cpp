/*
 * Moves a window so that its frame fits the work area of a screen. InsideArea does the arithmetic
 * on plain rectangles; KeepInsideScreen picks the screen and applies the result to the window.
 */
#include "ui/ui_screen_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QRect InsideArea(const QRect& window, const QRect& area, bool shrink) {
  if (area.isEmpty()) return window;
  const int w = shrink ? std::min(window.width(), area.width()) : window.width();
  const int h = shrink ? std::min(window.height(), area.height()) : window.height();
  // The outer max wins over the inner min: in an area 0..1919, x 1800 with width 300 gives 1620,
  // while width 2000, not shrunk, gives 0.
  const int x = std::max(area.left(), std::min(window.x(), area.left() + area.width() - w));
  const int y = std::max(area.top(), std::min(window.y(), area.top() + area.height() - h));
  return {x, y, w, h};
}

void KeepInsideScreen(QWidget& window, const QWidget* near, bool shrink) {
  // The frame counts, where the window system has made one known.
  const QRect frame = window.frameGeometry();
  QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (!screen && near) screen = near->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect inside = InsideArea(frame, screen->availableGeometry(), shrink);
  if (inside == frame) return;
  const QRect g = window.geometry();
  // setGeometry excludes the frame, so the frame's shift and loss of size are applied as
  // differences.
  window.setGeometry(g.x() + inside.x() - frame.x(), g.y() + inside.y() - frame.y(),
                     g.width() - (frame.width() - inside.width()),
                     g.height() - (frame.height() - inside.height()));
}
