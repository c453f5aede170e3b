#include "app/send_text.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "app/options_file.h"
#include "common/paste_state.h"
#include "link/serial_port.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"

namespace {

using namespace std::string_literals;

struct ParseCase {
  const char* Text;
  bool Hex;
  bool Ok;
  std::string Result;  // the bytes, or the error message
};

const std::vector<ParseCase> ParseCases = {
    // Good texts.
    {"AT+GMR", false, true, "AT+GMR"},
    {"a\\rb\\nc\\td\\\\e", false, true, "a\rb\nc\td\\e"},
    {"\\x00\\x7f\\xFF\\x1b[2J", false, true, "\x00\x7f\xff\x1b[2J"s},
    {"", false, true, ""},
    {"caf\xc3\xa9", false, true, "caf\xc3\xa9"},  // typed text goes as UTF-8
    {"01 02 ff", true, true, "\x01\x02\xff"},
    {"0102fF", true, true, "\x01\x02\xff"},
    {"  0d\t0A  ", true, true, "\r\n"},
    {"", true, true, ""},
    // Malformed: refused, saying where.
    {"ab\\q", false, false, "column 3: unknown escape \\q (known: \\r \\n \\t \\\\ \\xNN)"},
    {"abc\\", false, false, "column 4: a lone \\ at the end (write \\\\ for one)"},
    {"\\x4", false, false, "column 1: \\x needs two hex digits"},
    {"ok\\xg0", false, false, "column 3: \\x needs two hex digits"},
    {"\xc3\xa9\\z", false, false,
     "column 2: unknown escape \\z (known: \\r \\n \\t \\\\ \\xNN)"},  // characters, not bytes
    {"01 2 03", true, false, "column 4: a byte needs two hex digits"},
    {"01 0", true, false, "column 4: a byte needs two hex digits"},
    {"0g", true, false, "column 2: 'g' is not a hex digit"},
    {"zz", true, false, "column 1: 'z' is not a hex digit"},
    {"\\x41", true, false, "column 1: '\\' is not a hex digit"},  // no escapes in hex
    // A character beyond ASCII is named whole, at its column.
    {"01 \xc3\xa9", true, false, "column 4: '\xc3\xa9' is not a hex digit"},
    {"0\xc3\xa9", true, false, "column 2: '\xc3\xa9' is not a hex digit"},
    {"a\\\xc3\xa9", false, false,
     "column 2: unknown escape \\\xc3\xa9 (known: \\r \\n \\t \\\\ \\xNN)"},
};

// A failing case shows its text, quoted and escaped, and its mode.
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << (c.Hex ? "hex " : "text ") << ::testing::PrintToString(std::string(c.Text));
}

class SendTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SendTextParse, GivesTheBytesOrSaysWhereItIsWrong) {
  const ParseCase& c = GetParam();
  const TSendText r = ParseSendText(c.Text, c.Hex);
  EXPECT_EQ(r.Ok, c.Ok);
  if (c.Ok) {
    EXPECT_EQ(r.Bytes, c.Result);
    EXPECT_TRUE(r.Error.empty());
  } else {
    EXPECT_EQ(r.Error, c.Result);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SendTextParse, ::testing::ValuesIn(ParseCases));

TEST(SendTextEnter, TheEnterEndingOptionWithCrByDefault) {
  TOptionsFile options;
  EXPECT_EQ(EnterLineEnding(options), "\r");
  for (const auto& [value, ending] : std::vector<std::pair<std::string, std::string>>{
           {"cr", "\r"}, {"lf", "\n"}, {"crlf", "\r\n"}, {"bogus", "\r"}}) {
    options.SetText("keys.enter", value);
    EXPECT_EQ(EnterLineEnding(options), ending) << value;
  }
}

class SendTextDelivery : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
  void TearDown() override { ResetAllState(); }
  PtyPair Device;
};

TEST_F(SendTextDelivery, OnlineEveryByteInOrderEvenBeyondOneSend) {
  OpenPort(Device.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  std::string text;
  // The mask wraps at 256, so the 700 bytes run through 0 to 255 twice and then from 0 to 187.
  for (int i = 0; i < 700; ++i) text += char(i & 0xFF);  // three sends' worth, all bytes
  EXPECT_EQ(DeliverSendText(text), TSendResult::Sent);
  EXPECT_EQ(Device.Read(text.size()), text);
}

TEST_F(SendTextDelivery, NothingWhileAPasteRunsNorHalfOfATextThatDoesNotFit) {
  OpenPort(Device.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  Paste.PastePos = 1;
  EXPECT_EQ(DeliverSendText("AT\r"), TSendResult::Pasting);
  Paste.PastePos = 0;
  // The queue of a device that stopped reading has room for the first of
  // the text's two sends, not for both.
  TxQueue.Count = TxQueueSize - TxReplyReserve - 300;
  EXPECT_EQ(DeliverSendText(std::string(400, 'x')), TSendResult::DeviceFull);
  EXPECT_EQ(TxQueue.Count, TxQueueSize - TxReplyReserve - 300);
  // Room for exactly the text: it goes, filling the queue to its limit.
  TxQueue.Count = TxQueueSize - TxReplyReserve - 400;
  EXPECT_EQ(DeliverSendText(std::string(400, 'x')), TSendResult::Sent);
  EXPECT_EQ(TxQueue.Count, TxQueueSize - TxReplyReserve);
  TxQueue.Count = 0;
  EXPECT_EQ(Device.Drain(), "");
  EXPECT_EQ(DeliverSendText(""), TSendResult::Empty);
  EXPECT_FALSE(SendResultText(TSendResult::Pasting).empty());
}

TEST_F(SendTextDelivery, ATextLongerThanOneSendCanHoldIsRefusedWhole) {
  OpenPort(Device.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  EXPECT_EQ(DeliverSendText(std::string(size_t(MaxSendBytes) + 1, 'x')), TSendResult::TooLong);
  EXPECT_EQ(TxQueue.Count, 0);
  EXPECT_EQ(Device.Drain(), "");
  EXPECT_EQ(SendResultText(TSendResult::TooLong),
            "The text is longer than the 61440 bytes one send can hold: nothing sent.");
}

// The device turns into a file that takes one piece of the text and then
// fails the next write (the file size limit): the link goes down halfway,
// and the result says so rather than "sent".
TEST_F(SendTextDelivery, ALinkLostHalfwayIsSaidNotReportedAsSent) {
  OpenPort(Device.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  MessageCapture messages;
  char path[] = "/tmp/vantrel_send_cut_XXXXXX";
  const int file = mkstemp(path);
  ASSERT_GE(file, 0);
  ASSERT_EQ(dup2(file, Port.PortHandle), Port.PortHandle);
  close(file);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit cap = saved;
  cap.rlim_cur = 255;  // one piece
  if (saved.rlim_max < cap.rlim_cur || setrlimit(RLIMIT_FSIZE, &cap) != 0) {
    unlink(path);
    GTEST_SKIP() << "no file size limit can be set here";
  }
  void (*savedSignal)(int) = signal(SIGXFSZ, SIG_IGN);
  const TSendResult result = DeliverSendText(std::string(700, 'c'));
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, savedSignal);
  struct stat written {};
  stat(path, &written);
  unlink(path);
  EXPECT_EQ(written.st_size, 255);
  EXPECT_EQ(result, TSendResult::LinkLost);
  EXPECT_FALSE(PortOnline());
  EXPECT_EQ(SendResultText(result), "The link went down during the send: not all of it went.");
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_NE(messages.Texts[0].find("Error writing data to comm port"), std::string::npos);
}

TEST_F(SendTextDelivery, OfflineEchoedAsTypedKeysAre) {
  // No port is opened in this test. Control bytes show as their decimal code in angle brackets:
  // 0x01 as <01>, 0x1b as <27>.
  EXPECT_EQ(DeliverSendText("hi\x01\x1b!"), TSendResult::Echoed);
  EXPECT_EQ(ScreenLine(1), "hi<01><27>!");
}

}  // namespace
