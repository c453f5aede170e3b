// Prints the default screen font's cell as measured on this machine,
// "WIDTH HEIGHT" in pixels, for the real-window scripts that work out where
// cells lie on the screen.
#include <QGuiApplication>
#include <cstdio>

#include "graphics/screen_font.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  int width = 0, height = 0;
  MeasureCell(DefaultScreenFont(), width, height);
  std::printf("%d %d\n", width, height);
  return width > 0 && height > 0 ? 0 : 1;
}
