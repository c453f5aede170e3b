/*
 * Checks that the supervision tick takes an online port offline, with one message, once its path
 * no longer leads to a device. The tests fill in Port by hand instead of calling OpenPort, then
 * call Timer4Timer directly, so no timer or real hardware is needed. MessageCapture collects the
 * message texts for comparison. The last test needs socat on the search path, as its links must
 * vanish while a handle is open.
 */
#include "link/link_supervision.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <string>
#include <thread>

#include "common/message_box.h"
#include "link/serial_port.h"
#include "support/fixtures.h"

extern char** environ;

namespace {

// Compared in full, so the padding spaces and the \r line breaks count as much as the words.
std::string MissingMessage(const std::string& path) {
  return "\r      Serial device symlink missing:      \r      " + path +
         "      \r\r      If you are using a USB to serial bridge,      \r"
         "      please check that the USB cable has not      \r      been unplugged.      \r";
}

// A pair of pseudo-terminals behind two symbolic links, made by socat.
struct SocatPair {
  pid_t Pid = -1;
  std::string Link0, Link1;

  explicit SocatPair(const std::string& dir) : Link0(dir + "/ttyV0"), Link1(dir + "/ttyV1") {
    const std::string a = "pty,raw,echo=0,link=" + Link0, b = "pty,raw,echo=0,link=" + Link1;
    const char* argv[] = {"socat", "-d", "-d", a.c_str(), b.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);  // its -d chatter
    // posix_spawnp returns an error number and may leave Pid unspecified, so -1 marks the failure:
    // WaitForLinks then gives up at once and Stop has nothing to signal.
    if (posix_spawnp(&Pid, "socat", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
      Pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  bool WaitForLinks() const {
    // Up to 50 waits of 100 ms, about five seconds, since socat makes the links some time after
    // the spawn returns.
    for (int i = 0; i < 50 && Pid > 0; ++i) {
      if (access(Link0.c_str(), F_OK) == 0 && access(Link1.c_str(), F_OK) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  void Stop(int sig = SIGTERM) {
    if (Pid <= 0) return;
    kill(Pid, sig);
    // Waiting for the exit also means that socat's own clean-up is over when Stop returns, so a
    // caller can test for the links straight away.
    waitpid(Pid, nullptr, 0);
    // Makes a second Stop, such as the destructor's, do nothing rather than signal a process
    // number that may have been reused.
    Pid = -1;
  }
  ~SocatPair() { Stop(); }
};

TEST(LinkSupervision, PathPresence) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("dev").toStdString();
  const std::string link = dir.filePath("link").toStdString();
  const std::string sub = dir.filePath("sub").toStdString();
  close(open(file.c_str(), O_CREAT | O_WRONLY, 0600));
  ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
  mkdir(sub.c_str(), 0700);
  EXPECT_TRUE(DevicePathPresent(file.c_str()));
  EXPECT_TRUE(DevicePathPresent(link.c_str()));
  EXPECT_FALSE(DevicePathPresent(sub.c_str()));  // a directory is no device
  unlink(file.c_str());
  EXPECT_FALSE(DevicePathPresent(link.c_str()));  // dangling
  EXPECT_FALSE(DevicePathPresent(""));
}

TEST(LinkSupervision, PathReplacedByADirectoryCloses) {
  ResetAllState();
  MessageCapture messages;
  QTemporaryDir dir;
  const std::string path = dir.filePath("ttyUSB0").toStdString();
  // The path exists but is a directory, so a bare existence test would not notice the change.
  mkdir(path.c_str(), 0700);
  Port.PortState = TPortState::Online;
  Port.PortName = path;
  Timer4Timer();
  EXPECT_FALSE(PortOnline());
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_EQ(messages.Texts[0], MissingMessage(path));
  Timer4Timer();  // offline now: no second message
  EXPECT_EQ(messages.Texts.size(), 1u);
}

TEST(LinkSupervision, OfflineIgnoresThePath) {
  ResetAllState();
  MessageCapture messages;
  Port.PortName = "/nonexistent/ttyUSB9";
  Timer4Timer();
  EXPECT_TRUE(messages.Texts.empty());
}

TEST(LinkSupervision, VanishedSocatLinkGoesOffline) {
  ResetAllState();
  MessageCapture messages;
  QTemporaryDir dir;
  SocatPair pair(dir.path().toStdString());
  ASSERT_TRUE(pair.WaitForLinks()) << "socat did not make its links";
  const int fd = open(pair.Link0.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  Port.PortHandle = fd;
  Port.PortName = pair.Link0;
  Port.PortState = TPortState::Online;
  // With the link in place a tick must change nothing; this shows that the later close comes from
  // the link's removal.
  Timer4Timer();
  EXPECT_TRUE(PortOnline());
  EXPECT_TRUE(messages.Texts.empty());

  pair.Stop(SIGTERM);  // removes both links
  Timer4Timer();
  EXPECT_FALSE(PortOnline());
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_EQ(messages.Texts[0], MissingMessage(pair.Link0));
}

}  // namespace
