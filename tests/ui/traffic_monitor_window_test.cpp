#include "ui/traffic_monitor_window.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/settings_file.h"
#include "common/clock.h"
#include "common/text_file.h"
#include "link/serial_port.h"
#include "support/window_test.h"

namespace {

class MonitorWindow : public WindowTest {
 protected:
  // The options file outlives a window: each test starts without one.
  static void RemoveOptionsFile() {
    std::remove(OptionsPathFor(SettingsPathFor("Vantrel64")).c_str());
  }
  void SetUp() override {
    RemoveOptionsFile();
    WindowTest::SetUp();
    // The expected stamps are times of day, so the zone is fixed; tzset makes the C library take
    // up the changed variable.
    setenv("TZ", "UTC", 1);
    tzset();
    DriveClock(1798200000123);  // 2026-12-25 12:00:00.123 UTC
  }
  void TearDown() override {
    // The file is removed last, so that whatever the base tear-down may still save goes with it.
    WindowTest::TearDown();
    RemoveOptionsFile();
  }
  TTrafficMonitorWindow& Open() {
    Form->OpenTrafficMonitor();
    return *Form->MonitorWindow;
  }
  void Rx(const std::string& s) {
    Form->Monitor.Record(TTrafficKind::Received, reinterpret_cast<const uint8_t*>(s.data()),
                         int32_t(s.size()));
  }
  static std::string Shown(const TTrafficMonitorWindow& w) {
    return w.View->toPlainText().toStdString();
  }
};

TEST_F(MonitorWindow, RecordsWhileOpenAndShowsCompleteLines) {
  EXPECT_EQ(Port.Monitor, nullptr);
  TTrafficMonitorWindow& w = Open();
  EXPECT_EQ(Port.Monitor, &Form->Monitor);
  Rx("OK");
  w.UpdateView();
  EXPECT_EQ(Shown(w), "");  // the line may still grow
  AdvanceClock(101);
  w.UpdateView();
  // A full row holds 16 bytes in 47 columns. Two bytes fill 5, leaving 42 blanks plus the two
  // before the text: 43 and the one in " OK".
  EXPECT_EQ(Shown(w), "12:00:00.123 RX  4F 4B" + std::string(43, ' ') + " OK");
  w.TimeBox->setCurrentIndex(1);                          // since connect: the view is written anew
  EXPECT_EQ(Shown(w).substr(0, 16), "1798200000.123 R");  // never connected: since the epoch
  w.close();
  EXPECT_EQ(Port.Monitor, nullptr);  // closed, it costs the link nothing
  EXPECT_NE(Form->Options.Text("monitor.geometry"), "");
}

TEST_F(MonitorWindow, PauseHoldsTheViewClearEmptiesGapAndLimitAreKept) {
  TTrafficMonitorWindow& w = Open();
  w.PauseButton->click();
  Rx("a");
  AdvanceClock(200);
  w.UpdateView();
  EXPECT_EQ(Shown(w), "");
  // No UpdateView follows: the click itself must bring the view up to date.
  w.PauseButton->click();  // resumed: what came meanwhile shows
  EXPECT_NE(Shown(w).find("RX  61"), std::string::npos);
  w.ClearButton->click();
  EXPECT_EQ(Shown(w), "");
  EXPECT_EQ(Form->Monitor.HeldBytes(), 0);
  w.GapBox->setValue(250);
  EXPECT_EQ(Form->Monitor.GapMs, 250);
  EXPECT_EQ(Form->Options.Integer("monitor.gap-ms", 0, 0, 100000), 250);
  w.LimitBox->setValue(3);
  // The box counts in units of 2^20 bytes, so 3 becomes 3145728.
  EXPECT_EQ(Form->Monitor.LimitBytes, 3 << 20);
  EXPECT_EQ(Form->Options.Integer("monitor.limit-mb", 0, 0, 100000), 3);
}

TEST_F(MonitorWindow, SavesEveryLineItHolds) {
  Open();
  // Eighteen bytes in one call: sixteen fill the first line and "XY" starts a second with the same
  // stamp.
  Rx("0123456789abcdefXY");
  char dir[] = "/tmp/vantrel_monitor_XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const std::string path = std::string(dir) + "/traffic.txt";
  std::vector<TTrafficLine> lines;
  // EndNumber is one past the last line, and the range takes in "XY" although no time has passed
  // to complete it.
  for (int64_t n = Form->Monitor.FirstNumber(); n < Form->Monitor.EndNumber(); ++n)
    lines.push_back(Form->Monitor.Line(n));
  ASSERT_EQ(TTrafficMonitorWindow::SaveLines(lines, TTrafficTimeMode::TimeOfDay, path), 0);
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  EXPECT_EQ(text.str(),
            "12:00:00.123 RX  30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66  0123456789abcdef\n"
            "12:00:00.123 RX  58 59" +
                std::string(43, ' ') + " XY\n");
  // The directory does not exist, so the file cannot be created and the result must be other than
  // 0.
  EXPECT_NE(TTrafficMonitorWindow::SaveLines(lines, TTrafficTimeMode::TimeOfDay,
                                             std::string(dir) + "/no/such/file"),
            0);
  std::system((std::string("rm -rf ") + dir).c_str());
}

// A save is whole or nothing, and only to a regular file: a FIFO (read or
// not) is refused at once, never waited on, and a write that fails part way
// (a full disk, here the file size limit) leaves the old file as it was and
// nothing beside it.
TEST_F(MonitorWindow, ASaveIsWholeOrNothingAndOnlyToARegularFile) {
  Open();
  for (int i = 0; i < 100; ++i) Rx("0123456789abcdef");
  std::vector<TTrafficLine> lines;
  for (int64_t n = Form->Monitor.FirstNumber(); n < Form->Monitor.EndNumber(); ++n)
    lines.push_back(Form->Monitor.Line(n));
  char dir[] = "/tmp/vantrel_monitor_XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const std::string fifo = std::string(dir) + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(TTrafficMonitorWindow::SaveLines(lines, TTrafficTimeMode::TimeOfDay, fifo), EINVAL);
  char byte;
  EXPECT_EQ(read(reader, &byte, 1), 0);  // nothing reached it
  close(reader);
  // With a reader a save that waited would have returned; without, never.
  if (HasFailure()) return;
  EXPECT_EQ(TTrafficMonitorWindow::SaveLines(lines, TTrafficTimeMode::TimeOfDay, fifo), EINVAL);
  EXPECT_EQ(FileFailureReason(EINVAL), "not a regular file");  // what the state label says

  const std::string path = std::string(dir) + "/traffic.txt";
  std::ofstream(path) << "the old save";
  struct sigaction ignore = {}, previous = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 4096;  // about half the text
  setrlimit(RLIMIT_FSIZE, &small);
  const int error = TTrafficMonitorWindow::SaveLines(lines, TTrafficTimeMode::TimeOfDay, path);
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_EQ(error, EFBIG);
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  EXPECT_TRUE(text.str() == "the old save") << text.str().size() << " bytes";
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"fifo", "traffic.txt"}));
  std::system((std::string("rm -rf ") + dir).c_str());
}

}  // namespace
