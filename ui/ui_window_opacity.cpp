/*
 * Maps alpha 0 to 255 onto Qt's 0.0 to 1.0, on the xcb platform only.
 */
#include "ui/ui_window_opacity.h"

#include <QGuiApplication>
#include <QWidget>

bool WindowOpacityAvailable() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

void SetWindowAlpha(QWidget& window, int alpha) {
  if (WindowOpacityAvailable()) window.setWindowOpacity(alpha / 255.0);
}
