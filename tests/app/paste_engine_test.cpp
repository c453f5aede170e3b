#include "app/paste_engine.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/clock.h"
#include "common/message_box.h"
#include "decoders/vt_decoder.h"
#include "link/housekeeping.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"

namespace {

using namespace std::string_literals;

struct CleanCase {
  const char* Name;
  std::string Source;
  std::string Cleaned;
};

// The six cleaning steps on clipboard text.
const std::vector<CleanCase> TextCases = {
    {"spaces and line ends", "ab  \r\ncd\n\n", "ab\rcd\r\r"},
    {"eight-bit byte keeps seven bits", "\xC3", "C"},
    {"0x8D becomes CR, then swallows its LF", "a\x8D\nb", "a\rb"},
    {"0xA0 becomes a space before CR", "a\xA0\r", "a\r"},
    {"CR LF LF: only the first LF goes", "\r\n\n", "\r\r"},
    {"NUL, ESC, BEL dropped; TAB SUB DEL kept", "a\0b\x1b[A\x07\t\x1a\x7f"s, "ab[A\t\x1a\x7f"},
    {"lone CRs stay", "a\rb\r\rc", "a\rb\r\rc"},
    {"spaces before TAB stay, after it not", "a \t  \r", "a \t\r"},
    {"a dropped control byte lets spaces meet CR", "a \x01 \r", "a\r"},
    {"trailing spaces of the text", "a b   ", "a b"},
    {"only spaces", "    ", ""},
    {"empty", "", ""},
};

// A file is read as lines first: every line ends in LF, the last one too.
const std::vector<CleanCase> FileCases = {
    {"last line without line end", "10 PRINT \"HI\"\n20 GOTO 10", "10 PRINT \"HI\"\r20 GOTO 10\r"},
    {"CR LF, CR and LF line ends", "a\r\nb\rc\n", "a\rb\rc\r"},
    {"CR CR LF is two lines", "x\r\r\ny", "x\r\ry\r"},
    {"blank lines of spaces", "x  \r\n  \n", "x\r\r"},
    {"0x8D at a line's end", "a\x8D\nb", "a\rb\r"},
    {"0x8A at a line's end", "a\x8A", "a\r\r"},
    {"binary bytes", "\x00\xff\xfe\x80\x89 z"s, "\x7f~\t z\r"},
    {"one empty line", "\n", "\r"},
    {"empty file", "", ""},
};

// A failing case names itself, not its bytes.
void PrintTo(const CleanCase& c, std::ostream* os) { *os << c.Name; }

class PasteCleaning : public ::testing::TestWithParam<CleanCase> {};
class PasteFileCleaning : public ::testing::TestWithParam<CleanCase> {};

TEST_P(PasteCleaning, Text) { EXPECT_EQ(CleanPasteText(GetParam().Source), GetParam().Cleaned); }
TEST_P(PasteFileCleaning, File) {
  EXPECT_EQ(CleanPasteFile(GetParam().Source), GetParam().Cleaned);
}

std::string CaseName(const ::testing::TestParamInfo<CleanCase>& info) {
  std::string n;
  for (const char* p = info.param.Name; *p; ++p) n += std::isalnum(uint8_t(*p)) ? *p : '_';
  return n;
}
INSTANTIATE_TEST_SUITE_P(Cases, PasteCleaning, ::testing::ValuesIn(TextCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Cases, PasteFileCleaning, ::testing::ValuesIn(FileCases), CaseName);

// A file arrives in chunks: every split of the text must clean the same.
TEST(PasteCleaningChunks, EverySplitGivesTheWholeResult) {
  const std::string source = "a \r\n  b\x8D\n\r\r\nc  \x01  \t \r d  "s;
  const std::string wantText = CleanPasteText(source), wantFile = CleanPasteFile(source);
  const auto* bytes = reinterpret_cast<const uint8_t*>(source.data());
  for (size_t cut = 0; cut <= source.size(); ++cut) {
    std::string text, file;
    TPasteCleaner c1;
    c1.Feed(bytes, cut, text);
    c1.Feed(bytes + cut, source.size() - cut, text);
    c1.Finish(text);
    TPasteCleaner c2;
    TPasteLineJoiner joiner;
    joiner.Feed(bytes, cut, c2, file);
    joiner.Feed(bytes + cut, source.size() - cut, c2, file);
    joiner.Finish(c2, file);
    EXPECT_EQ(text, wantText) << "cut at " << cut;
    EXPECT_EQ(file, wantFile) << "cut at " << cut;
  }
  EXPECT_EQ(wantFile, "a\r  b\r\r\rc    \t\r d\r");
}

class PasteFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    char tmpl[] = "/tmp/vantrel_paste_XXXXXX";
    Dir = mkdtemp(tmpl);
  }
  void TearDown() override {
    std::system(("rm -rf " + Dir).c_str());
    ResetAllState();
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = Dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  }
  std::string Dir;
};

TEST_F(PasteFiles, ReadsAndCleansInChunks) {
  // Larger than one read, with a CR LF across the chunk border.
  std::string big(65535, 'x');
  big += "\r\nend  ";
  std::string cleaned;
  ASSERT_EQ(ReadPasteFile(Write("big.bas", big), cleaned), TPasteFileResult::Ok);
  EXPECT_EQ(cleaned, std::string(65535, 'x') + "\rend\r");
}

TEST_F(PasteFiles, UnreadableAndOversizedSources) {
  std::string cleaned = "stale";
  EXPECT_EQ(ReadPasteFile(Dir + "/gone.txt", cleaned), TPasteFileResult::Unreadable);
  EXPECT_EQ(cleaned, "");
  EXPECT_EQ(ReadPasteFile(Dir, cleaned), TPasteFileResult::Unreadable);  // a folder
  const std::string sparse = Write("huge.txt", "");
  ASSERT_EQ(truncate(sparse.c_str(), MaxPasteSourceBytes + 1), 0);
  EXPECT_EQ(ReadPasteFile(sparse, cleaned), TPasteFileResult::TooLarge);
  // Only regular files are read: a device chosen by name could never end.
  // Last: a machine that cannot make device nodes skips only this check.
  const std::string zero = MakeDeviceNode(Dir, "zero", 1, 5);
  if (zero.empty()) GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
  EXPECT_EQ(ReadPasteFile(zero, cleaned), TPasteFileResult::Unreadable);
  EXPECT_TRUE(cleaned.empty());
}

TEST_F(PasteFiles, PreparePasteStartsAPasteOrSaysWhyNot) {
  MessageCapture messages;
  PreparePasteFromFile(Write("prog.bas", "10 PRINT\n"));
  EXPECT_TRUE(PastePreparing());
  PreparePasteFromText("ignored while one is being prepared");
  WaitPastePrepared();
  EXPECT_EQ(Paste.PasteText, "10 PRINT\r");
  EXPECT_EQ(Paste.PasteLength, 9);
  EXPECT_EQ(Paste.PastePos, 1);
  PreparePasteFromText("ignored while one runs");
  EXPECT_FALSE(PastePreparing());
  CancelPaste();
  EXPECT_EQ(Paste.PastePos, 0);
  EXPECT_EQ(Paste.PasteLength, 0);
  EXPECT_EQ(Paste.PasteText, "");

  // A file gone between the dialog and the read: a message, and no paste.
  PreparePasteFromFile(Dir + "/vanished.bas");
  WaitPastePrepared();
  QCoreApplication::processEvents();  // the box is shown after the tick
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_EQ(messages.Texts[0],
            FramedMessage({"Could not read file:", "vanished.bas", std::strerror(ENOENT)}));
  EXPECT_EQ(Paste.PastePos, 0);

  // Empty sources stay silent.
  PreparePasteFromFile(Write("empty.txt", ""));
  WaitPastePrepared();
  PreparePasteFromText("   \x01\x02");
  WaitPastePrepared();
  QCoreApplication::processEvents();
  EXPECT_EQ(messages.Texts.size(), 1u);
  EXPECT_EQ(Paste.PastePos, 0);

  // Cancelled while being prepared: nothing starts.
  PreparePasteFromText("abc");
  CancelPaste();
  WaitPastePrepared();
  EXPECT_EQ(Paste.PastePos, 0);
}

// A source that is not a regular file is refused at once with the reason,
// never waited on: FIFOs with and without a writer, a folder, a device
// chosen by its path (only opened). The engine stays free for the next paste.
TEST_F(PasteFiles, OnlyRegularFilesArePastedAndNothingWaits) {
  MessageCapture messages;
  const std::string quiet = Dir + "/quiet.fifo", busy = Dir + "/busy.fifo";
  ASSERT_EQ(mkfifo(quiet.c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(busy.c_str(), 0600), 0);
  // The endless writer holds its side open read-write, so it never waits
  // for a reader itself.
  const int writer = open(busy.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  // A "zero" device: it opens and never ends. Where no node can be made the
  // other cases still run and the test reports as skipped.
  const std::string zero = MakeDeviceNode(Dir, "zero", 1, 5);
  const int zeroError = errno;
  std::atomic<bool> stop{false};
  std::thread endless([&] {
    const std::string block(4096, 'x');
    while (!stop) {
      if (write(writer, block.data(), block.size()) < 0) usleep(1000);
    }
  });
  struct TCase {
    std::string Path, Name, Reason;
  };
  std::vector<TCase> cases = {
      {quiet, "quiet.fifo", "not a regular file"},
      {busy, "busy.fifo", "not a regular file"},
      {Dir, Dir.substr(Dir.rfind('/') + 1), std::strerror(EISDIR)},
  };
  if (!zero.empty()) cases.push_back({zero, "zero", "not a regular file"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    messages.Texts.clear();
    PreparePasteFromFile(c.Path);
    int32_t interval = PasteIdleInterval;
    for (int i = 0; i < 5000 && PastePreparing(); ++i) {
      PasteTick(interval);
      usleep(1000);
    }
    EXPECT_FALSE(PastePreparing()) << "the worker is waiting on the source";
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.Texts,
              std::vector<std::string>{FramedMessage({"Could not read file:", c.Name, c.Reason})});
    EXPECT_EQ(Paste.PastePos, 0);
  }
  stop = true;
  endless.join();
  close(writer);
  CancelPaste();  // frees the engine even from a worker that still waits
  PreparePasteFromFile(Write("after.bas", "20 END\n"));
  WaitPastePrepared();
  EXPECT_EQ(Paste.PasteText, "20 END\r");
  if (zero.empty()) GTEST_SKIP() << "no device case: " << std::strerror(zeroError);
}

// Cancelling gives up on a source still being prepared: the next paste can
// start at once, without waiting for the worker to finish the old one.
TEST_F(PasteFiles, CancelFreesTheEngineFromASourceStillBeingPrepared) {
  PreparePasteFromText(std::string(64 << 20, 'x'));  // takes the worker a while
  ASSERT_TRUE(PastePreparing());
  CancelPaste();
  EXPECT_FALSE(PastePreparing());
  PreparePasteFromText("next");
  WaitPastePrepared();
  EXPECT_EQ(Paste.PasteText, "next");
}

// The tick's pacing against a pseudo-terminal device, on the driven clock.
class PastePacing : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
  void TearDown() override { ResetAllState(); }

  void Connect(int32_t baud) {
    OpenPort(Device.SlavePath, baud, 8, 0, 1);
    ASSERT_TRUE(PortOnline());
  }
  void Start(const std::string& text) {
    PreparePasteFromText(text);
    WaitPastePrepared();
    ASSERT_EQ(Paste.PastePos, 1);
  }
  // One 15 ms tick; returns how many bytes it sent.
  int Tick() {
    AdvanceClock(15);
    const int32_t before = Paste.PastePos ? Paste.PastePos : Paste.PasteLength + 1;
    const int32_t length = Paste.PasteLength;
    PasteTick(Interval);
    const int32_t after = Paste.PastePos ? Paste.PastePos : length + 1;
    return after - before;
  }
  // The device echoes: it has just sent something, LFs included if given.
  void Echo(const std::string& bytes = "x") {
    Port.LastRxTime = NowMs();
    RingStore(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
  }
  // Into line mode: no escape sequence for over a second.
  void QuietSequences() { VtDecoder.LastSequenceTime = NowMs() - 1001; }
  std::string Wire(size_t count) { return Device.Read(count, 500); }

  PtyPair Device;
  int32_t Interval = PasteIdleInterval;
};

// The OPTIONS pacing: an extra wait after each echoed line, for a board that
// echoes at once and is busy afterwards. It counts from the echo's arrival,
// and the tick asks for the interval that ends it (the window times the
// tick for the moment itself: PasteLineWaitEnd).
TEST_F(PastePacing, TheLineWaitHoldsTheNextLineAfterTheEcho) {
  // wait, then the time from the echo to the next line: without a wait the
  // next 15 ms tick sends it.
  for (const auto& [wait, after] :
       std::vector<std::pair<int, int>>{{0, 15}, {40, 40}, {100, 100}}) {
    SCOPED_TRACE(wait);
    Connect(115200);
    Paste.PendingLineEchoes = 0;
    Paste.LineWaitMs = wait;
    Start("xab\rcd\r");
    Tick();  // x, in character mode
    QuietSequences();
    EXPECT_EQ(Tick(), 3);              // a b CR
    EXPECT_EQ(PasteLineWaitEnd(), 0);  // the echo is awaited
    Echo("ab\r\n");
    const int64_t echo = NowMs();
    EXPECT_EQ(PasteLineWaitEnd(), wait ? echo + wait : 0);
    int64_t sent = 0;
    for (int i = 0; i < 100 && !sent; ++i) {
      AdvanceClock(Interval);
      const int32_t before = Paste.PastePos;
      PasteTick(Interval);
      if (Paste.PastePos != before) sent = NowMs();
    }
    EXPECT_EQ(sent - echo, after);
    EXPECT_EQ(Interval, PasteSendInterval);  // ticking at its pace again
    EXPECT_EQ(PasteLineWaitEnd(), 0);
    EXPECT_EQ(Wire(7), "xab\rcd\r");
    ClosePort();
  }
}

// For a device that does not echo: line mode sends one byte every
// CharDelayMs, the timer following the delay.
TEST_F(PastePacing, TheByteDelaySpacesLineModeBytes) {
  Connect(115200);
  Paste.CharDelayMs = 5;
  Start("xabc\rd");
  Tick();  // x, in character mode at 15 ms
  QuietSequences();
  Echo();  // the device's last byte, now
  std::vector<int64_t> times;
  for (int i = 0; i < 200 && Paste.PastePos; ++i) {
    const int32_t before = Paste.PastePos;
    AdvanceClock(Interval);
    PasteTick(Interval);
    if (Paste.PastePos != before) times.push_back(NowMs());
  }
  ASSERT_EQ(times.size(), 5u);
  EXPECT_EQ(Interval, 5);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(times[i] - times[i - 1], 5) << i;  // a b c CR
  // The CR waits for an echo that never comes: the device quiet for more
  // than 180 ms (the first byte went a 15 ms tick after its last one).
  EXPECT_EQ(times[4] - times[0], 185 - 15);
  EXPECT_EQ(Wire(6), "xabc\rd");
}

TEST_F(PastePacing, CharacterModeFirstSecondAndTheHoldAfterCR) {
  Connect(115200);
  AdvanceClock(5000);  // connected long ago: only the paste's start means character mode
  Start("ab\rcd");
  // One byte per tick, 15 ms apart; after the CR two ticks are skipped, then
  // the device must have been quiet for 300 ms (it echoed on the CR's tick).
  std::vector<int> sent;
  for (int i = 0; i < 3; ++i) sent.push_back(Tick());
  EXPECT_EQ(Interval, PasteSendInterval);
  Echo();
  while (Paste.PastePos && sent.size() < 100) sent.push_back(Tick());
  std::vector<int> want = {1, 1, 1};  // a, b, CR
  want.resize(want.size() + 19, 0);   // two held, then 300 ms from the echo
  want.push_back(1);                  // c
  want.push_back(1);                  // d
  EXPECT_EQ(sent, want);
  EXPECT_EQ(Wire(5), "ab\rcd");
  EXPECT_EQ(Paste.LastPasteDuration, int64_t(sent.size() - 1) * 15);
  Tick();
  EXPECT_EQ(Interval, PasteIdleInterval);  // back to idle on the next tick
}

TEST_F(PastePacing, AfterACRTwoTicksAreSkippedWhenTheDeviceIsQuiet) {
  Connect(115200);
  AdvanceClock(5000);  // nothing received for 5 s
  Start("x\ryz");
  std::vector<int> sent;
  while (Paste.PastePos && sent.size() < 100) sent.push_back(Tick());
  EXPECT_EQ(sent, (std::vector<int>{1, 1, 0, 0, 1, 1}));
  EXPECT_EQ(Wire(4), "x\ryz");
}

TEST_F(PastePacing, LineModeBurstsWaitForEachEcho) {
  Connect(115200);
  Start("ab  \r\ncd\n\n");  // cleaned: a b CR c d CR CR
  EXPECT_EQ(Tick(), 1);     // the first tick is character mode: a
  QuietSequences();
  EXPECT_EQ(Tick(), 2);  // b CR
  Echo("b");             // echo without its line end yet
  EXPECT_EQ(Tick(), 0);
  Echo("\r\n");
  EXPECT_EQ(Tick(), 3);  // c d CR
  Echo("cd\r\n");
  EXPECT_EQ(Tick(), 1);  // CR
  EXPECT_EQ(Paste.PastePos, 0);
  EXPECT_EQ(Wire(7), "ab\rcd\r\r");
}

TEST_F(PastePacing, SilenceOf180msEndsTheWaitForAnEcho) {
  Connect(115200);
  Start("x\rline\rnext\r");
  Tick();
  QuietSequences();
  EXPECT_EQ(Tick(), 1);  // CR
  Echo("x");             // a device that echoes without LF
  int waited = 0;
  while (Tick() == 0) ++waited;
  // Ticks 15 ms apart: the tick more than 180 ms after the last byte sends.
  EXPECT_EQ(waited, 12);
  EXPECT_EQ(Wire(7), "x\rline\r");
}

TEST_F(PastePacing, BurstSizesFollowTheBaudRate) {
  const std::string line(400, 'L');
  for (int32_t baud : {115200, 230400}) {
    SCOPED_TRACE(baud);
    Connect(baud);
    Paste.PendingLineEchoes = 0;  // the echo of the previous round's CR
    Start("z" + line + "\r");
    Tick();
    QuietSequences();
    std::vector<int> sent;
    while (Paste.PastePos) sent.push_back(Tick());
    if (baud == 115200)
      EXPECT_EQ(sent, (std::vector<int>{160, 160, 81}));
    else
      EXPECT_EQ(sent, (std::vector<int>{40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 1}));
    EXPECT_EQ(Wire(402), "z" + line + "\r");
    ClosePort();
  }
}

TEST_F(PastePacing, TabEndsABurst) {
  Connect(115200);
  Start("xa\tb\r");
  Tick();
  QuietSequences();
  EXPECT_EQ(Tick(), 2);  // a TAB
  EXPECT_EQ(Tick(), 2);  // b CR
  EXPECT_EQ(Wire(5), "xa\tb\r");
}

TEST_F(PastePacing, AFailedSendIsRetriedFromTheSameByte) {
  Connect(115200);
  Start("x12\r34\r");
  Tick();
  QuietSequences();
  Port.WriteBusy = true;  // the port takes nothing this time
  EXPECT_EQ(Tick(), 0);
  Port.WriteBusy = false;
  // The CR counted for the refused burst holds the next one back until the
  // device has been quiet for 180 ms.
  Echo();
  int waited = 0;
  while (Tick() == 0) ++waited;
  EXPECT_EQ(waited, 12);
  Echo("12\r\n");
  EXPECT_EQ(Tick(), 3);
  EXPECT_EQ(Wire(7), "x12\r34\r");
}

TEST_F(PastePacing, AFullOutputBufferLosesNothing) {
  Connect(115200);
  // The device reads only when the port refuses a burst, so the output
  // buffer and the link's queue fill up again and again; a refused burst is
  // sent again whole at a later tick.
  std::string text;
  for (int i = 0; i < 1000; ++i) text += std::string(150, char('A' + i % 26)) + "\r";
  Start(text);
  Tick();
  QuietSequences();
  std::string wire;
  int refused = 0;
  for (int ticks = 0; Paste.PastePos && ticks < 5000; ++ticks) {
    const int sent = Tick();
    Paste.PendingLineEchoes = 0;  // as if each line's echo came back
    if (sent == 0 && Paste.PastePos) {
      ++refused;
      wire += Device.Read(size_t(-1), 20);
      DrainTxQueue();  // the housekeeping tick offers the queue again
    }
  }
  for (int i = 0; i < 100 && wire.size() < text.size(); ++i) {
    DrainTxQueue();
    wire += Device.Read(text.size() - wire.size(), 20);
  }
  EXPECT_EQ(Paste.PastePos, 0);
  EXPECT_GT(refused, 0) << "the output never filled up";
  EXPECT_EQ(wire.size(), text.size());
  EXPECT_TRUE(wire == text) << "bytes lost or doubled";
}

TEST_F(PastePacing, DisconnectionEndsThePaste) {
  Connect(115200);
  Start("abcdef");
  Tick();
  Tick();
  ClosePort();
  Tick();  // notices: the rest is given up
  EXPECT_EQ(Paste.PastePos, 0);
  EXPECT_EQ(Paste.PasteText, "");
  EXPECT_EQ(Paste.LastPasteDuration, 30);  // from the first tick to the one that noticed
  EXPECT_EQ(Interval, PasteSendInterval);
  Tick();
  EXPECT_EQ(Interval, PasteIdleInterval);
  EXPECT_EQ(Wire(6), "ab");
}

TEST_F(PastePacing, CancelStopsAtOnce) {
  Connect(115200);
  Start("abcdef");
  Tick();
  const int64_t lastDuration = Paste.LastPasteDuration = 1234;
  CancelPaste();
  EXPECT_EQ(Tick(), 0);
  EXPECT_EQ(Paste.LastPasteDuration, lastDuration);
  EXPECT_EQ(Interval, PasteIdleInterval);
  EXPECT_EQ(Wire(6), "a");
}

}  // namespace
