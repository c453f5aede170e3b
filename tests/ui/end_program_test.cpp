// "--exit-after" ends the program as its close does (settings written, the
// picture taken, every event loop left) whatever dialog or message box waits
// for an answer: the application's loop returns, as main's does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/settings_file.h"
#include "common/message_box.h"
#include "support/fake_sysfs.h"
#include "support/fixtures.h"
#include "ui/main_window.h"
#include "ui/ui_message_box.h"

namespace fs = std::filesystem;

namespace {

struct OpenCase {
  const char* Name;
  std::function<void(TForm1&)> Open;  // what waits for an answer at the time limit
};

class EndProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    Ports.PointDiscoveryHere();  // the connect dialog lists no port of the machine's
    Ports.Port("ttyUSB0", "cdc_acm");
    Picture =
        (fs::temp_directory_path() / ("vantrel_end_" + std::to_string(getpid()) + ".png")).string();
  }
  void TearDown() override {
    SetMessageHandler({});
    std::remove(Picture.c_str());
    std::remove(OptionsPathFor(SettingsPath).c_str());
    std::remove(SettingsPath.c_str());
    ResetAllState();
  }
  std::string Picture;
  FakeSysfs Ports;
};

TEST_F(EndProgram, TheTimeLimitEndsItWhateverWaitsForAnAnswer) {
  const std::vector<OpenCase> cases = {
      {"nothing", [](TForm1&) {}},
      {"a message box", [](TForm1&) { ShowMessage(FramedMessage({"a box nobody answers"})); }},
      {"the connect dialog", [](TForm1& f) { f.MenuItem1A->trigger(); }},
      {"the log file dialog", [](TForm1& f) { f.MenuItem2A->trigger(); }},
      {"the font dialog", [](TForm1& f) { f.MenuItem5->trigger(); }},
      {"the palette editor", [](TForm1& f) { f.MenuItem8->trigger(); }},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::remove(SettingsPath.c_str());
    InstallMessageBoxHandler();  // real boxes
    auto form = std::make_unique<TForm1>(std::vector<std::pair<std::string, std::string>>{
        {"screenshot.on-exit", Picture}, {"exit.after", "1"}});
    form->show();
    QTimer::singleShot(0, form.get(), [&] { c.Open(*form); });
    // A loop that never ended would be cut off here, failing.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(30000);
    const int status = QCoreApplication::exec();
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a dialog still waits";
    EXPECT_TRUE(fs::exists(SettingsPath)) << "the settings were written";
    EXPECT_FALSE(QImage(QString::fromStdString(Picture)).isNull()) << "the picture was taken";
    form.reset();
    std::remove(Picture.c_str());
    // The quit the last window's close posts would end the next test's loops.
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
    QApplication::processEvents();  // what the cut-off loops left behind
  }
}

}  // namespace
