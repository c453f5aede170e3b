#include "app/log_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "common/clock.h"
#include "common/message_box.h"
#include "common/text_file.h"
#include "graphics/terminal_reset.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"

namespace {

using namespace std::string_literals;

class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    char tmpl[] = "/tmp/vantrel_log_XXXXXX";
    Dir = mkdtemp(tmpl);
    Path = Dir + "/session.log";
  }
  void TearDown() override {
    ResetAllState();
    std::system(("rm -rf " + Dir).c_str());
  }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Received bytes through the ring and the processing tick, fast lanes
  // and all.
  static void Receive(const std::string& bytes) {
    RingStore(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
    while (RingFill() > 0) Timer2Timer();
  }
  std::string Dir, Path;
};

TEST_F(LogFile, WritesWhatReachesTheScreenFlushedAtEachCR) {
  MessageCapture messages;
  StartLog(Path);
  ASSERT_TRUE(Log.Logging);
  // The erase sequence and the graphics command are consumed by the decoders.
  Receive(
      "A\r\n\x1b[2JB\x10"
      "CLEAR 0,0,9,9\rline two\r"s);
  EXPECT_EQ(Contents(Path), "A\r\nBline two\r");  // on disk before any close
  Receive("tail");
  StopLog();
  EXPECT_EQ(Contents(Path), "A\r\nBline two\rtail");
  EXPECT_TRUE(messages.Texts.empty());
}

TEST_F(LogFile, OnlyLineControlsAndPrintablesAreWritten) {
  // Every byte outside a sequence (ESC and DLE would open one), both through
  // the ring and byte by byte.
  std::string all, want;
  for (int b = 0; b < 256; ++b) {
    if (b == 0x1B || b == 0x10) continue;
    all += char(b);
    if (b == 8 || b == 9 || b == 10 || b == 13 || (b >= 32 && b <= 126)) want += char(b);
  }
  StartLog(Path);
  Receive(all);
  Feed(all);
  StopLog();
  EXPECT_TRUE(Contents(Path) == want + want) << Contents(Path).size() << " bytes";
}

TEST_F(LogFile, PauseAndResumeKeepOneFileInOrder) {
  MessageCapture messages;
  {
    std::ofstream old(Path, std::ios::binary);
    old << "old contents";
  }
  StartLog(Path);  // an existing file starts empty
  Receive("first\r\n");
  StopLog();
  Receive("not logged\r\n");
  ToggleLogAppend();  // resumes at the end
  EXPECT_TRUE(Log.Logging);
  Receive("second\r\n");
  ToggleLogAppend();  // pauses
  EXPECT_FALSE(Log.Logging);
  Receive("dropped");
  EXPECT_EQ(Contents(Path), "first\r\nsecond\r\n");
  EXPECT_EQ(Log.LogPath, Path);
  EXPECT_TRUE(messages.Texts.empty());
}

TEST_F(LogFile, FailuresSayWhatWentWrong) {
  MessageCapture messages;
  ToggleLogAppend();  // no file chosen yet
  const std::string appendFailed = "\r      Failed to append to log file      \r";
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_EQ(messages.Texts[0], appendFailed);

  const std::string missingDir = Dir + "/no/such/dir/capture.txt";
  StartLog(missingDir);
  EXPECT_FALSE(Log.Logging);
  EXPECT_EQ(Log.LogFile, nullptr);
  EXPECT_EQ(Log.LogPath, missingDir);  // still bound to the chosen path
  ASSERT_EQ(messages.Texts.size(), 2u);
  EXPECT_EQ(messages.Texts[1],
            FramedMessage({"Could not open file:", "capture.txt", std::strerror(ENOENT)}));

  // A log file removed while paused is not made anew by the hotkey.
  StartLog(Path);
  StopLog();
  unlink(Path.c_str());
  ToggleLogAppend();
  EXPECT_FALSE(Log.Logging);
  EXPECT_EQ(access(Path.c_str(), F_OK), -1);
  ASSERT_EQ(messages.Texts.size(), 3u);
  EXPECT_EQ(messages.Texts[2],
            FramedMessage({"Failed to append to log file", std::strerror(ENOENT)}));
}

// Every way of starting a log takes only a regular file and never waits in
// the open: a FIFO (with a reader, and with none, where the open would wait
// for ever), a folder or a device is refused with the reason, and left as
// it was.
TEST_F(LogFile, ALogIsOnlyARegularFileAndTheOpenNeverWaits) {
  MessageCapture messages;
  const std::string fifo = Dir + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = Dir + "/folder";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::string device = MakeDeviceNode(Dir, "full", 1, 7);
  struct TStart {
    const char* Name;
    std::function<void(const std::string&)> Start;
    const char* Failure;  // the message's first line
    bool Named;           // the message names the file
  };
  const TStart starts[] = {
      {"LOG to file", [](const std::string& p) { StartLog(p); }, "Could not open file:", true},
      {"log hotkey",
       [](const std::string& p) {
         Log.LogPath = p;
         ToggleLogAppend();
       },
       "Failed to append to log file", false},
      {"--log", [](const std::string& p) { ShowMessage(StartLogFromCommandLine(p, false)); },
       "Could not open file:", true},
      {"--log --log-append",
       [](const std::string& p) { ShowMessage(StartLogFromCommandLine(p, true)); },
       "Could not open file:", true},
  };
  for (const TStart& start : starts) {
    SCOPED_TRACE(start.Name);
    // A reader first: an open that waited would then return, and log.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const auto refused = [&](const std::string& path, const std::string& name, int error) {
      messages.Texts.clear();
      start.Start(path);
      ASSERT_FALSE(Log.Logging) << path;
      EXPECT_EQ(Log.LogFile, nullptr);
      EXPECT_EQ(Log.LogPath, path);
      EXPECT_EQ(messages.Texts,
                std::vector<std::string>{
                    start.Named ? FramedMessage({start.Failure, name, FileFailureReason(error)})
                                : FramedMessage({start.Failure, FileFailureReason(error)})});
    };
    refused(fifo, "fifo", EINVAL);
    if (HasFatalFailure()) return;  // what follows would wait for ever
    char byte;
    EXPECT_EQ(read(reader, &byte, 1), 0);  // nothing reached it
    close(reader);
    refused(fifo, "fifo", EINVAL);  // no reader
    refused(folder, "folder", EISDIR);
    if (!device.empty()) refused(device, "full", EINVAL);
    struct stat st;
    ASSERT_EQ(stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
  }
  if (device.empty()) GTEST_SKIP() << "no device node can be made here; the rest passed";
}

TEST_F(LogFile, AWriteErrorStopsLoggingSilently) {
  MessageCapture messages;
  // A full disk: the file size limit lets the file open, and every flush
  // past its 2 bytes fails.
  struct sigaction ignore = {}, previous = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 2;
  StartLog(Path);
  ASSERT_TRUE(Log.Logging);
  setrlimit(RLIMIT_FSIZE, &small);
  Receive("abc");
  EXPECT_TRUE(Log.Logging);  // still buffered
  Receive("\r");
  const bool stopped = !Log.Logging;
  Receive("more\r");
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(Log.LogFile, nullptr);
  EXPECT_TRUE(messages.Texts.empty());
}

TEST_F(LogFile, ResetTerminalStopsLogging) {
  StartLog(Path);
  Receive("kept\r");
  ResetTerminal();
  EXPECT_FALSE(Log.Logging);
  EXPECT_EQ(Log.LogFile, nullptr);
  Receive("after reset\r");
  EXPECT_EQ(Contents(Path), "kept\r");
}

// The log choices of the OPTIONS submenu, byte for byte against a known
// stream, on the driven clock in UTC.
class LogChoices : public LogFile {
 protected:
  void SetUp() override {
    LogFile::SetUp();
    setenv("TZ", "UTC", 1);
    tzset();
    DriveClock(1798200000123);  // 2026-12-25 12:00:00.123 UTC
  }
  // The device sends bytes; the port reads them into the ring and the
  // processing tick takes them to the screen.
  void FromDevice(const std::string& bytes) {
    Device.Write(bytes);
    for (int i = 0; i < 200 && RingFill() < int32_t(bytes.size()); ++i) {
      PortReadStep();
      if (RingFill() < int32_t(bytes.size())) usleep(1000);
    }
    ASSERT_EQ(RingFill(), int32_t(bytes.size()));
    while (RingFill() > 0) Timer2Timer();
  }
  PtyPair Device;
};

TEST_F(LogChoices, TimeStampsStartEachLineWithTheTimeOfItsFirstByte) {
  Log.TimeStamps = true;
  StartLog(Path);
  Receive("A\r\nB");
  AdvanceClock(1001);
  Receive("C\r\n\x1b[2JD\r\n\r\n");
  AdvanceClock(58999);
  Receive("E");
  StopLog();
  EXPECT_EQ(Contents(Path),
            "[2026-12-25 12:00:00.123] A\r\n"
            "[2026-12-25 12:00:00.123] BC\r\n"
            "[2026-12-25 12:00:01.124] D\r\n"
            "[2026-12-25 12:00:01.124] \r\n"
            "[2026-12-25 12:01:00.123] E");
}

TEST_F(LogChoices, RawLogHoldsEveryReceivedByteUnchanged) {
  OpenPort(Device.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  const std::string stream = "\x1b[2JA\x07\x10LINE 0,0,9,9\r\n\x00\xff\x1b[6nB"s;
  for (const bool stamps : {false, true}) {
    SCOPED_TRACE(stamps);
    Log.Raw = true;
    Log.TimeStamps = stamps;
    StartLog(Path);
    FromDevice(stream);
    Device.Read(4);  // the cursor report the terminal answered
    StopLog();
    EXPECT_EQ(Contents(Path), stamps ? "[2026-12-25 12:00:00.123] \x1b[2JA\x07\x10LINE 0,0,9,9\r\n"
                                       "[2026-12-25 12:00:00.123] \x00\xff\x1b[6nB"s
                                     : stream);
  }
}

TEST_F(LogChoices, PauseResumeAndStartRulesHoldForTheRawLog) {
  OpenPort(Device.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  Log.Raw = true;
  Log.TimeStamps = true;
  StartLog(Path);
  FromDevice("one\x1b[1m");
  ToggleLogAppend();  // pause
  FromDevice("lost\r\n");
  AdvanceClock(2000);
  ToggleLogAppend();  // resume: the stretch starts with its time
  FromDevice("two\r\n");
  StopLog();
  EXPECT_EQ(Contents(Path),
            "[2026-12-25 12:00:00.123] one\x1b[1m[2026-12-25 12:00:02.123] two\r\n");
  StartLog(Path);  // a new start empties the file
  StopLog();
  EXPECT_EQ(Contents(Path), "");
}

TEST_F(LogChoices, TheCommandLineLogStartsEmptyOrAppends) {
  { std::ofstream(Path) << "earlier\n"; }
  EXPECT_EQ(StartLogFromCommandLine(Path, true), "");
  EXPECT_TRUE(Log.Logging);
  Receive("more\r");
  StopLog();
  EXPECT_EQ(Contents(Path), "earlier\nmore\r");
  EXPECT_EQ(StartLogFromCommandLine(Path, false), "");
  Receive("new\r");
  StopLog();
  EXPECT_EQ(Contents(Path), "new\r");
  const std::string message = StartLogFromCommandLine(Dir + "/no/such/dir.log", false);
  EXPECT_NE(message.find("Could not open file:"), std::string::npos);
  EXPECT_FALSE(Log.Logging);
}

}  // namespace
