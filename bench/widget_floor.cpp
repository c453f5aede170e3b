// What the toolkit alone costs for the changes an idle terminal window must
// show: a plain window whose two small labels take a new text every
// INTERVAL ms, as the two "time since" fields do ten times a second in the
// first minute after a byte, or as the cursor's blink changes the picture
// twice a second. bench/real_window.sh measures its CPU beside the
// terminal's idle figures.
// Usage: widget_floor <interval-ms>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int interval = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
  QWidget window;
  window.setWindowTitle("widget floor");
  window.resize(804, 504);
  QLabel first(&window), second(&window);
  first.setGeometry(173, 0, 35, 19);
  second.setGeometry(220, 0, 35, 19);
  for (QLabel* label : {&first, &second}) label->setAutoFillBackground(true);
  window.show();
  QElapsedTimer clock;
  clock.start();
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    const qint64 ms = clock.elapsed();
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%ds", int(ms / 1000 % 60), int(ms / 100 % 10));
    first.setText(text);
    second.setText(text);
  });
  timer.start(interval);
  return app.exec();
}
