// Timings of the real window that print figures (run it on a display, e.g.
// under Xvfb; scripts/window_timings.sh does both):
//   bench_window startup         start-up as the program does it; prints the
//                                CLOCK_MONOTONIC time of the first painted
//                                frame ("first-frame-ns N") and exits
//   bench_window fontchange [N]  N font changes through the font dialog,
//                                alternating two sizes; prints the time from
//                                the dialog's acceptance to the end of the
//                                first repaint at the new size
#include <time.h>

#include <QApplication>
#include <QEventLoop>
#include <QFontDialog>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "graphics/screen_font.h"
#include "ui/main_window.h"
#include "ui/ui_message_box.h"

namespace {

int64_t MonotonicNs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Runs a widget's paint handler and notes when it has finished.
class TPaintWatch : public QObject {
 public:
  std::function<void()> Painted;  // called after each paint of the watched widget
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || !Painted) return false;
    static_cast<QWidget*>(watched)->removeEventFilter(this);
    watched->event(event);
    static_cast<QWidget*>(watched)->installEventFilter(this);
    Painted();
    return true;
  }
};

int StartUp(QApplication& app) {
  InstallMessageBoxHandler();
  TForm1 form;
  TPaintWatch watch;
  watch.Painted = [&] {
    std::printf("first-frame-ns %lld cell %dx%d\n", static_cast<long long>(MonotonicNs()),
                CellWidth, CellHeight);
    std::fflush(stdout);
    watch.Painted = nullptr;
    QTimer::singleShot(0, &app, &QApplication::quit);
  };
  form.Image1->installEventFilter(&watch);
  form.show();
  form.activateWindow();
  return app.exec();
}

int FontChanges(int count) {
  TForm1 form;
  form.show();
  form.activateWindow();
  {
    QEventLoop settle;  // (quitting the application would close the window)
    QTimer::singleShot(500, &settle, &QEventLoop::quit);  // settled and faded in
    settle.exec();
  }

  std::vector<double> ms;
  TPaintWatch watch;
  form.Image1->installEventFilter(&watch);
  for (int i = 0; i < count; ++i) {
    QFont font("DejaVu Sans Mono");
    font.setPointSize(i % 2 ? 15 : 12);  // the settings file's 15 first gives way
    int w, h;
    MeasureCell(font, w, h);
    const QSize layer(80 * w, 24 * h);
    int64_t accepted = 0, painted = 0;
    watch.Painted = [&] {
      if (accepted && !painted && form.Image1->size() == layer) painted = MonotonicNs();
    };
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      poll.stop();
      dialog->setCurrentFont(font);
      accepted = MonotonicNs();
      dialog->accept();
    });
    poll.start();
    form.MenuItem5->trigger();
    const int64_t giveUp = MonotonicNs() + 2000000000;
    while (!painted && MonotonicNs() < giveUp)
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!painted) {
      std::printf("change %d: no repaint at %dx%d\n", i, layer.width(), layer.height());
      return 1;
    }
    ms.push_back((painted - accepted) / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  std::printf(
      "font change, dialog accepted to the first repaint at the new size: %zu changes, "
      "min %.2f ms, median %.2f ms, max %.2f ms\n",
      ms.size(), ms.front(), ms[ms.size() / 2], ms.back());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "startup") == 0) return StartUp(app);
  if (argc >= 2 && std::strcmp(argv[1], "fontchange") == 0)
    return FontChanges(argc >= 3 ? std::max(1, std::atoi(argv[2])) : 20);
  std::fprintf(stderr, "usage: bench_window startup | fontchange [N]\n");
  return 2;
}
