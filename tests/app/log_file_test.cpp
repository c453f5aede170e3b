#include "app/log_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "graphics/terminal_reset.h"
#include "link/rx_ring.h"
#include "support/fixtures.h"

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
  EXPECT_EQ(messages.Texts[1], "\r      Could not open file:      \r      capture.txt      \r");

  // A log file removed while paused is not made anew by the hotkey.
  StartLog(Path);
  StopLog();
  unlink(Path.c_str());
  ToggleLogAppend();
  EXPECT_FALSE(Log.Logging);
  EXPECT_EQ(access(Path.c_str(), F_OK), -1);
  ASSERT_EQ(messages.Texts.size(), 3u);
  EXPECT_EQ(messages.Texts[2], appendFailed);
}

TEST_F(LogFile, AWriteErrorStopsLoggingSilently) {
  MessageCapture messages;
  StartLog("/dev/full");  // opens, but every flush fails with ENOSPC
  ASSERT_TRUE(Log.Logging);
  Receive("abc");
  EXPECT_TRUE(Log.Logging);  // still buffered
  Receive("\r");
  EXPECT_FALSE(Log.Logging);
  EXPECT_EQ(Log.LogFile, nullptr);
  Receive("more\r");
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

}  // namespace
