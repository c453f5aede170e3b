/*
 * Shows a recorder's numbered traffic lines as text and controls when recording runs. Open
 * attaches the recorder to the port and starts a timer; each tick calls UpdateView, which appends
 * the lines from ShownEnd on, and closing the window detaches the recorder and stops the timer.
 * Rebuild moves ShownEnd back to format the newest lines again. Save copies the lines on the
 * interface thread and leaves formatting and writing to a worker, which reports back through the
 * application's event queue.
 */
#include "ui/traffic_monitor_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "app/options_file.h"
#include "common/clock.h"
#include "common/text_file.h"
#include "link/serial_port.h"
#include "ui/ui_added_window.h"
#include "ui/ui_file_dialog.h"
#include "ui/ui_screen_place.h"

namespace {
constexpr int ViewIntervalMs = 100;
constexpr int MaxLimitMb = 4096;
}  // namespace

TTrafficMonitorWindow::TTrafficMonitorWindow(TTrafficMonitor& recorder, TOptionsFile& options,
                                             QWidget* beside)
    : QWidget(nullptr, Qt::Window), Recorder(recorder), Options(options), Beside(beside) {
  setObjectName("TrafficMonitor");
  setWindowTitle(AddedWindowTitle(tr("traffic monitor")));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  PauseButton = new QPushButton(tr("pause"), this);
  PauseButton->setObjectName("PauseButton");
  ClearButton = new QPushButton(tr("clear"), this);
  ClearButton->setObjectName("ClearButton");
  SaveButton = new QPushButton(tr("save as text\u2026"), this);
  SaveButton->setObjectName("SaveButton");
  GapBox = new QSpinBox(this);
  GapBox->setObjectName("GapBox");
  GapBox->setRange(1, 60000);
  GapBox->setSuffix(tr(" ms"));
  GapBox->setToolTip(tr("a quiet time longer than this starts a new line"));
  LimitBox = new QSpinBox(this);
  LimitBox->setObjectName("LimitBox");
  LimitBox->setRange(1, MaxLimitMb);
  LimitBox->setPrefix(tr("keep "));
  LimitBox->setSuffix(tr(" MB"));
  LimitBox->setToolTip(tr("the memory the newest traffic may take; older lines go"));
  TimeBox = new QComboBox(this);
  TimeBox->setObjectName("TimeBox");
  // The order matters: index 1 means "since connect" in TimeMode and where the choice is loaded
  // and stored.
  TimeBox->addItems({tr("time of day"), tr("since connect")});
  StateLabel = new QLabel(this);
  StateLabel->setObjectName("StateLabel");
  row->addWidget(PauseButton);
  row->addWidget(ClearButton);
  row->addWidget(SaveButton);
  row->addWidget(new QLabel(tr("new line after"), this));
  row->addWidget(GapBox);
  row->addWidget(LimitBox);
  row->addWidget(TimeBox);
  row->addWidget(StateLabel, 1);
  layout->addLayout(row);
  View = new QPlainTextEdit(this);
  View->setObjectName("MonitorView");
  View->setReadOnly(true);
  View->setLineWrapMode(QPlainTextEdit::NoWrap);
  View->setMaximumBlockCount(ShownLines);
  View->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout->addWidget(View, 1);

  // The stored choices reach the recorder and the boxes before the signals are connected below, so
  // loading them neither writes the options back nor triggers a Rebuild.
  Recorder.GapMs = Options.Integer("monitor.gap-ms", TTrafficMonitor::DefaultGapMs, 1, 60000);
  const int64_t limitMb =
      Options.Integer("monitor.limit-mb", TTrafficMonitor::DefaultLimitBytes >> 20, 1, MaxLimitMb);
  // The shift needs 64 bits: the largest choice, 4096 MB, is 4294967296 bytes, too many for an
  // int.
  Recorder.LimitBytes = limitMb << 20;
  GapBox->setValue(int(Recorder.GapMs));
  LimitBox->setValue(int(limitMb));
  TimeBox->setCurrentIndex(Options.Text("monitor.time", "day") == "connect" ? 1 : 0);

  connect(PauseButton, &QPushButton::clicked, this, [this] {
    Paused = !Paused;
    PauseButton->setText(Paused ? tr("resume") : tr("pause"));
    // Paused is flipped first because UpdateView returns at once while it is set; resuming
    // therefore catches up without waiting for the next tick.
    if (!Paused) UpdateView();
    StateLabel->setText(Paused ? tr("paused: recording goes on") : QString());
  });
  connect(ClearButton, &QPushButton::clicked, this, [this] {
    Recorder.Clear();
    View->clear();
    // Taken after the clear, so the next update starts with what is recorded from here on.
    ShownEnd = Recorder.EndNumber();
  });
  connect(SaveButton, &QPushButton::clicked, this, &TTrafficMonitorWindow::Save);
  SaveButton->setToolTip("Ctrl+S");
  connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this,
          &TTrafficMonitorWindow::Save);
  // Escape closes it, as it closes the other added windows.
  CloseOnEscape(*this);
  connect(GapBox, &QSpinBox::valueChanged, this, [this](int ms) {
    Recorder.GapMs = ms;
    Options.SetInteger("monitor.gap-ms", ms);
  });
  connect(LimitBox, &QSpinBox::valueChanged, this, [this](int mb) {
    Recorder.LimitBytes = int64_t(mb) << 20;
    Options.SetInteger("monitor.limit-mb", mb);
  });
  connect(TimeBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    Options.SetText("monitor.time", index == 1 ? "connect" : "day");
    Rebuild();
  });
  ViewTimer = new QTimer(this);
  ViewTimer->setInterval(ViewIntervalMs);
  connect(ViewTimer, &QTimer::timeout, this, &TTrafficMonitorWindow::UpdateView);

  resize(760, 420);
  int x, y, w, h;
  const std::string g = Options.Text("monitor.geometry");
  // The size and place are used only when all four numbers were read and the size is at least 100
  // by 60. The count is tested first because the variables are unset when fewer were read.
  if (std::sscanf(g.c_str(), "%d,%d,%d,%d", &x, &y, &w, &h) == 4 && w >= 100 && h >= 60)
    setGeometry(x, y, w, h);
  else if (Beside)
    move(Beside->frameGeometry().topRight() + QPoint(8, 0));
}

TTrafficMonitorWindow::~TTrafficMonitorWindow() {
  // The recorder is only borrowed, and the port may point to another one by now; that one stays
  // attached.
  if (Port.Monitor == &Recorder) Port.Monitor = nullptr;
}

void TTrafficMonitorWindow::Open() {
  Port.Monitor = &Recorder;
  if (isHidden()) {
    // Fills the view before it appears, with what the recorder still holds from an earlier
    // opening.
    Rebuild();
    KeepInsideScreen(*this, Beside);
    show();
    KeepInsideScreen(*this, Beside);  // its frame known now
  }
  ViewTimer->start();
  raise();
  activateWindow();
}

void TTrafficMonitorWindow::closeEvent(QCloseEvent* event) {
  // Closed, the monitor costs the link nothing: recording stops, what it
  // holds stays for the next opening.
  Port.Monitor = nullptr;
  ViewTimer->stop();
  RememberGeometry();
  event->accept();
}

void TTrafficMonitorWindow::RememberGeometry() {
  // geometry() leaves out the window frame, as setGeometry does when the constructor restores it,
  // so the window does not creep by the frame's size from run to run.
  const QRect g = geometry();
  Options.SetText("monitor.geometry", std::to_string(g.x()) + "," + std::to_string(g.y()) + "," +
                                          std::to_string(g.width()) + "," +
                                          std::to_string(g.height()));
}

TTrafficTimeMode TTrafficMonitorWindow::TimeMode() const {
  return TimeBox->currentIndex() == 1 ? TTrafficTimeMode::SinceConnect
                                      : TTrafficTimeMode::TimeOfDay;
}

void TTrafficMonitorWindow::Rebuild() {
  View->clear();
  const int64_t end = Recorder.EndNumber();
  ShownEnd = end - ShownLines > Recorder.FirstNumber() ? end - ShownLines : Recorder.FirstNumber();
  UpdateView();
}

void TTrafficMonitorWindow::UpdateView() {
  if (Paused) return;
  const int64_t now = NowMs();
  int64_t end = Recorder.EndNumber();
  // Text once appended is not rewritten, so a last line that can still grow is held back until the
  // recorder counts it as finished. The first test keeps an empty recorder from being asked about
  // a line it does not have.
  if (end > Recorder.FirstNumber() && Recorder.Open(end - 1, now)) --end;  // still growing
  // Behind by more than the view holds (or lines dropped meanwhile): only
  // the newest are worth the work.
  if (ShownEnd < Recorder.FirstNumber() || end - ShownEnd > ShownLines) {
    View->clear();
    ShownEnd =
        end - ShownLines > Recorder.FirstNumber() ? end - ShownLines : Recorder.FirstNumber();
  }
  if (end <= ShownEnd) return;
  const TTrafficTimeMode mode = TimeMode();
  std::string text;
  text.reserve(size_t(end - ShownEnd) * 80);
  for (int64_t n = ShownEnd; n < end; ++n) {
    // No newline at either end, because appendPlainText starts a new paragraph itself.
    if (n > ShownEnd) text += '\n';
    text += FormatTrafficLine(Recorder.Line(n), mode);
  }
  ShownEnd = end;
  // Latin-1 maps each byte to one character, so no byte value can fail to decode.
  View->appendPlainText(QString::fromLatin1(text.data(), qsizetype(text.size())));
}

int TTrafficMonitorWindow::SaveLines(std::vector<TTrafficLine> lines, TTrafficTimeMode mode,
                                     const std::string& path) {
  // Whole or not at all: a FIFO or device is refused without waiting for a
  // reader, and a write that fails (a full disk) leaves no partial file and
  // an old file as it was. The text goes out in pieces: what the monitor
  // holds may be far more than is worth holding twice.
  TAtomicFileWriter file;
  if (const int error = file.Begin(path)) return error;
  std::string text;
  text.reserve(70000);
  for (const TTrafficLine& line : lines) {
    text += FormatTrafficLine(line, mode);
    text += '\n';
    // The reserve of 70000 leaves room for the line that crosses 65536, so the buffer seldom has
    // to grow.
    if (text.size() >= 65536) {
      if (const int error = file.Append(text)) return error;
      text.clear();
    }
  }
  if (const int error = file.Append(text)) return error;
  // Reached only when every piece was accepted; the returns above leave without a commit.
  return file.Commit();
}

void TTrafficMonitorWindow::Save() {
  QFileDialog dialog(this, AddedWindowTitle(tr("save the traffic as text")));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  KeepFileDialogFromReadingFiles(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().first();
  std::vector<TTrafficLine> lines;
  lines.reserve(size_t(Recorder.EndNumber() - Recorder.FirstNumber()));
  // The worker gets its own copy, so it never touches the recorder, which may change or drop lines
  // meanwhile.
  for (int64_t n = Recorder.FirstNumber(); n < Recorder.EndNumber(); ++n)
    lines.push_back(Recorder.Line(n));
  StateLabel->setText(tr("saving..."));
  // Formatting and writing megabytes is no work for the interface thread.
  QPointer<TTrafficMonitorWindow> window(this);
  // TimeMode() reads a widget, so it is evaluated here, on the interface thread, and only its
  // result goes to the worker.
  std::thread([window, lines = std::move(lines), mode = TimeMode(),
               file = path.toStdString()]() mutable {
    const int error = SaveLines(std::move(lines), mode, file);
    // Queued to qApp, so the label is touched on the interface thread only. The window may be
    // destroyed during a long save; the QPointer is then null and the result is dropped.
    QMetaObject::invokeMethod(
        qApp,
        [window, error, file] {
          if (window)
            window->StateLabel->setText(
                error
                    ? tr("could not save: %1").arg(QString::fromStdString(FileFailureReason(error)))
                    : tr("saved %1").arg(QString::fromStdString(file)));
        },
        Qt::QueuedConnection);
  }).detach();
}
