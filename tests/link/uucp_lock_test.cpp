// UUCP lock files against pseudo-terminals, in a lock folder of the test's
// own: a live lock keeps the port out of reach, a stale one is taken over,
// our own goes on every way the link ends.
#include "link/uucp_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/message_box.h"
#include "link/link_supervision.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"

namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string TenDigits(long pid) {
  char text[16];
  std::snprintf(text, sizeof text, "%10ld\n", pid);
  return text;
}

// A process that is surely gone: a child that has exited and been reaped.
pid_t GonePid() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

class UucpLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    char made[] = "/tmp/vantrel-locks-XXXXXX";
    Dir = mkdtemp(made);
    const char* old = std::getenv("VANTREL_LOCK_DIR");
    OldDir = old ? old : "";
    setenv("VANTREL_LOCK_DIR", Dir.c_str(), 1);
  }
  void TearDown() override {
    ResetAllState();
    setenv("VANTREL_LOCK_DIR", OldDir.c_str(), 1);
    std::filesystem::remove_all(Dir);
  }
  std::string LockOf(const PtyPair& device) {
    return Dir + "/LCK.." + std::filesystem::path(device.SlavePath).filename().string();
  }
  std::string Dir, OldDir;
  MessageCapture Messages;
};

// A lock whose holder lives refuses the port and names the holder; one whose
// holder is gone (in either format) is taken over, and ours holds this
// process's PID as ten characters and a newline.
TEST_F(UucpLockTest, LiveLockRefusesStaleLockIsTakenOver) {
  const pid_t live = getppid();  // alive, and not us
  const struct {
    const char* name;
    std::string content;
    bool refused;
  } cases[] = {
      {"live holder", TenDigits(live), true},
      {"live holder, no padding", std::to_string(live) + "\n", true},
      {"gone holder", TenDigits(GonePid()), false},
      {"empty file", "", false},
      {"no lock", "-", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAllState();
    Messages.Texts.clear();
    PtyPair device;
    const std::string lock = LockOf(device);
    if (c.content != "-") WriteFile(lock, c.content);
    OpenPort(device.SlavePath, 115200, 8, 0, 1);
    if (c.refused) {
      EXPECT_FALSE(PortOnline());
      ASSERT_EQ(Messages.Texts.size(), 1u);
      EXPECT_NE(Messages.Texts[0].find("Failed to open " + device.SlavePath), std::string::npos);
      EXPECT_NE(Messages.Texts[0].find("locked by process " + std::to_string(live)),
                std::string::npos)
          << Messages.Texts[0];
      EXPECT_EQ(FileText(lock), c.content);  // another's lock is never touched
    } else {
      ASSERT_TRUE(PortOnline()) << (Messages.Texts.empty() ? "" : Messages.Texts[0]);
      EXPECT_EQ(FileText(lock), TenDigits(getpid()));
      ClosePort();
      EXPECT_FALSE(std::filesystem::exists(lock));
    }
    std::filesystem::remove(lock);
  }
}

// Our lock goes with the link however it ends: a close, the device hanging
// up (an unplugged bridge), its path vanishing under supervision, a new open
// of another device, and a failed open leaves none behind.
TEST_F(UucpLockTest, OwnLockGoesOnEveryWayOut) {
  enum class TEnd { Close, HangUp, PathGone, OpenAnother };
  for (const TEnd end : {TEnd::Close, TEnd::HangUp, TEnd::PathGone, TEnd::OpenAnother}) {
    SCOPED_TRACE(int(end));
    ResetAllState();
    PtyPair device;
    const std::string link = Dir + "/ttyLinked";
    std::filesystem::remove(link);
    std::filesystem::create_symlink(device.SlavePath, link);
    // Every name of the device shares the node's lock.
    OpenPort(link, 115200, 8, 0, 1);
    ASSERT_TRUE(PortOnline());
    const std::string lock = LockOf(device);
    ASSERT_EQ(FileText(lock), TenDigits(getpid()));
    PtyPair other;
    ByteString chunk;
    switch (end) {
      case TEnd::Close: ClosePort(); break;
      case TEnd::HangUp:
        device.HangUp();
        ReadPort(chunk, RingRoom());
        break;
      case TEnd::PathGone:
        std::filesystem::remove(link);
        Timer4Timer();
        break;
      case TEnd::OpenAnother:
        OpenPort(other.SlavePath, 115200, 8, 0, 1);
        EXPECT_TRUE(PortOnline());
        EXPECT_TRUE(std::filesystem::exists(LockOf(other)));
        ClosePort();
        break;
    }
    EXPECT_FALSE(PortOnline());
    EXPECT_FALSE(std::filesystem::exists(lock));
    EXPECT_FALSE(std::filesystem::exists(LockOf(other)));
  }
  std::filesystem::remove(Dir + "/ttyLinked");
  OpenPort(Dir + "/no-such-device", 115200, 8, 0, 1);
  EXPECT_FALSE(PortOnline());
  EXPECT_TRUE(std::filesystem::is_empty(Dir));
}

// A lock folder that cannot be written (absent here; read-only does not hold
// against root) is skipped without a word: the port opens as before.
TEST_F(UucpLockTest, UnwritableLockFolderIsSkippedSilently) {
  setenv("VANTREL_LOCK_DIR", (Dir + "/absent").c_str(), 1);
  PtyPair device;
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  EXPECT_TRUE(PortOnline());
  EXPECT_TRUE(Messages.Texts.empty());
  EXPECT_TRUE(Port.LockFile.empty());
}

}  // namespace
