/*
 * Runs small Lua scripts in a TScriptEngine and judges them by what its two host callbacks record:
 * the logged lines, the end status and the failure text. A script gets its input in one of two
 * ways, either handed straight to the engine as screen text or written by the far end of a
 * pseudo-terminal and brought in by the receive path. Scripts go on only while the event loop
 * turns, so the tests alternate between feeding text and pumping the loop until the end is
 * reported. Paste, port and modem state is global, which is why it is reset around each test.
 */
#include "app/script_engine.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/paste_engine.h"
#include "common/clock.h"
#include "common/paste_state.h"
#include "input/keyboard.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"

namespace {

class ScriptEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    ReleaseClock();  // the paste engine and the timers keep real time
    ASSERT_TRUE(Folder.isValid());
    // The callbacks hold this fixture's address, so the engine must not outlive the members they
    // write to.
    TScriptHost host;
    host.Log = [this](const std::string& line) { Logged.push_back(line); };
    host.Ended = [this](int status, const std::string& failure) {
      Status = status;
      Failure = failure;
    };
    Engine = std::make_unique<TScriptEngine>(std::move(host));
  }
  void TearDown() override {
    // The engine goes first. Logged, Status and Failure are declared after it and would otherwise
    // be destroyed before it, while its callbacks still point at them.
    Engine.reset();
    // A test may have put its own function here; the next one must find the real request again.
    ModemRequest = ModemRequestIoctl;
    if (PortOnline()) ClosePort();
    ResetAllState();
  }

  // The stream is a temporary that closes at the end of its statement, so the file is complete
  // before its path is returned.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = Folder.path().toStdString() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // The fixed name matters: the failure texts expected below begin with "script.lua:" and a line
  // number. A failed ASSERT in here leaves this helper only, not the calling test.
  void Start(const std::string& text) { ASSERT_TRUE(Engine->Start(Write("script.lua", text))); }
  void Online() {
    OpenPort(Device.SlavePath, 115200, 8, 0, 1);
    ASSERT_TRUE(PortOnline());
  }
  // Runs the event loop and the receive path (the window's part) until done()
  // or 10 s have passed; false on the time limit.
  bool PumpUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
      if (t.elapsed() > 10000) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      // Looked at in each round, so the same pump serves tests without a port, which live on the
      // event loop alone.
      if (PortOnline()) {
        DrainTxQueue();
        PortReadStep();
        Timer2Timer();
      }
    }
    return true;
  }
  // Bound by the 10 s limit of PumpUntil as well: a longer time would be cut short without a word.
  void PumpFor(int ms) {
    QElapsedTimer t;
    t.start();
    PumpUntil([&] { return t.elapsed() >= ms; });
  }
  // What the program sent, read while the window's loop goes on.
  std::string ReadPumping(size_t count) {
    std::string got;
    // The condition itself collects the bytes, once per round. The result can hold more than count
    // bytes, or fewer if the time limit came first, so callers compare the whole string.
    PumpUntil([&] {
      got += Device.Drain(1);
      return got.size() >= count;
    });
    return got;
  }
  // Status stays at -1 until the engine reports an end. A test that starts a second script must
  // set it back first, or this returns true at once with the old result.
  bool Ended() {
    return PumpUntil([this] { return Status >= 0; });
  }
  // Goes past the port and the screen, so a test decides exactly where one piece of text ends and
  // the next begins.
  void Take(const std::string& text) {
    Engine->TakeScreenText(reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()));
  }

  QTemporaryDir Folder;
  PtyPair Device;
  std::unique_ptr<TScriptEngine> Engine;
  std::vector<std::string> Logged;
  int Status = -1;
  std::string Failure;
};

TEST_F(ScriptEngineTest, SendsInTheSendLineSyntaxAndExpectGivesTheMatchAndItsCaptures) {
  Online();
  Start(
      "send('AT\\x2bGMR\\r')\n"
      "local m, v, at = expect('OK (%d+)()\\r', 5000)\n"
      "log(m, v, at)\n"
      "exit(tonumber(v))\n");
  EXPECT_EQ(Device.Read(7), "AT+GMR\r");
  EXPECT_TRUE(Engine->Running());
  EXPECT_EQ(Engine->Name(), "script.lua");
  Device.Write("noise\r\nOK 42\r\n");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Status, 42);
  EXPECT_EQ(Failure, "");
  ASSERT_EQ(Logged.size(), 1u);
  // The kept text is "noise\r\nOK 42\r\n": seven bytes before the O, which is therefore number 8,
  // the digits at 11 and 12, and the empty capture after them at 13.
  EXPECT_EQ(Logged[0], "OK 42\r\t42\t13");  // a position capture counts in what was kept
  EXPECT_FALSE(Engine->Running());
  // The engine listens to the screen's text only as long as a script needs it; the hook must be
  // gone after the end.
  EXPECT_EQ(ScreenState.TextTap, nullptr);
}

TEST_F(ScriptEngineTest, ExpectFindsATextSplitAtEveryByteAndNotBeforeItIsWhole) {
  const std::string text = "boot: 3\r\nkey=val;\r\n";
  // The semicolon has index 16, so matchEnd is 17: with k = 16 the first piece still lacks it and
  // the script waits, with k = 17 the script ends before the second piece comes.
  const size_t matchEnd = text.find(';') + 1;
  for (size_t k = 0; k <= text.size(); ++k) {
    Status = -1;
    Logged.clear();
    Start("local m, a, b = expect('(%w+)=(%w+);')\nlog(a .. ',' .. b)\n");
    Take(text.substr(0, k));
    QCoreApplication::processEvents();
    EXPECT_EQ(Engine->Running(), k < matchEnd) << "split at " << k;
    // From k = 17 on this text reaches an engine whose script has ended, which must leave the
    // recorded result as it is.
    Take(text.substr(k));
    ASSERT_TRUE(Ended()) << "split at " << k;
    EXPECT_EQ(Status, 0);
    ASSERT_EQ(Logged.size(), 1u) << "split at " << k;
    EXPECT_EQ(Logged[0], "key,val") << "split at " << k;
  }
}

TEST_F(ScriptEngineTest, ExpectGivesTheLeftmostMatchAsStringFindDoes) {
  // Patterns that start with plain text are tried where it stands; the
  // result must be string.find's, failed candidates before it included.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"val=x; val=42; val=7;", "val=(%d+);"},
      {"a ab abb", "ab*$"},
      {"xxOK 1 OK 2", "OK (%d)()"},
      {"no match here", "OK (%d)"},
      {"one\r\n=> two\r\n=> ", "\n=> $"},
      {"aaab", "aa+b"},
      {"key = value", "key%s*=%s*(%w+)"},
      {"[x] [y]", "%[(.-)%]"},
      {"xac", "ab*c"},
      {"x ac", "ab?c"},
      {"-- ac", "ab-c"},
      {"x 12 errors at ff", "(%d+) errors at (%x+)"},
      {"color colour", "colou?r"},
      {"a.b axb", "a%.b"},
      {"THE (x) the", "%f[%a]the"},
      {"f(a(b)c)", "%b()"},
      {"]]x", "[]]x"},
      {"no digits", "(%d+) errors"},
  };
  for (const auto& [text, pattern] : cases) {
    Status = -1;
    Logged.clear();
    // expect('GO') holds the script until the text is there and consumes the GO, so positions
    // count from the start of the text: the empty capture for "xxOK 1 OK 2" is 7 on both sides.
    // The limit of 0 makes the second expect judge only what is already kept. Comparing n as well
    // catches a missing or extra capture, and no match must give exactly one nil. The [==[
    // brackets let a case contain "]]".
    Start(
        "expect('GO')\n"
        "local text, pattern = [==[" +
        text + "]==], [==[" + pattern +
        "]==]\n"
        "local got = table.pack(expect(pattern, 0))\n"
        "local s, e = string.find(text, pattern)\n"
        "local want = s and table.pack(text:sub(s, e), select(3, string.find(text, pattern)))\n"
        "  or table.pack(nil)\n"
        "local same = got.n == want.n\n"
        "for i = 1, want.n do same = same and got[i] == want[i] end\n"
        "log(same and 'same' or ('got ' .. tostring(got[1]) .. ' want ' .. tostring(want[1])))\n");
    Take("GO" + text);
    ASSERT_TRUE(Ended()) << pattern;
    EXPECT_EQ(Logged, std::vector<std::string>{"same"}) << text << " / " << pattern;
  }
}

// An item that may be absent ends the run before it: "colou?r" gives "colo", without the u.
// Between runs of equal length the first wins, as in "ab*c", which gives "a" and not "c". An
// escaped punctuation mark counts as plain text, and a malformed pattern such as "[a" gives an
// empty string rather than an error.
TEST(ScriptPatternText, TheLongestPlainRunEveryMatchHolds) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Hit any key", "Hit any key"},
      {"OK (%d+)", "OK "},
      {"(%d+) errors at (%x+)", " errors at "},
      {"ab*c", "a"},
      {"x+yz", "yz"},
      {"%[(.-)%]", "["},
      {"[abc]def", "def"},
      {"^=> $", "=> "},
      {"%d%d:%d%d", ":"},
      {"colou?r", "colo"},
      {"a%.bc", "a.bc"},
      {"[]]x", "x"},
      {"%bxy", ""},
      {"%f[%w]the", ""},
      {"(%d+)", ""},
      {"[a", ""},
  };
  for (const auto& [pattern, text] : cases) EXPECT_EQ(RequiredText(pattern), text) << pattern;
}

TEST_F(ScriptEngineTest, TextThatCameWhileNoExpectWaitedIsKeptUpToItsBound) {
  // Consumed up to the match; then, during the wait, a flood: the oldest part
  // goes, the last KeptBytes stay for the next expect.
  Start(
      "expect('GO')\nwait(100)\n"
      "log(expect('MARK%-A', 0) ~= nil, expect('MARK%-B', 0) ~= nil, expect('GO', 0) ~= nil)\n");
  Take("GO");
  QCoreApplication::processEvents();  // the wake that matches it
  Take("MARK-A");
  // 64 pieces of 4096 bytes are 262144 bytes, enough to push MARK-A out. The failed look for it
  // must consume nothing, or MARK-B would not be found by the next expect.
  for (int i = 0; i < 64; ++i) Take(std::string(4096, 'x'));
  Take("MARK-B");
  ASSERT_TRUE(Ended());
  ASSERT_EQ(Logged.size(), 1u);
  EXPECT_EQ(Logged[0], "false\ttrue\tfalse");
}

TEST_F(ScriptEngineTest, AWaitingExpectSeesAFloodBeforeItsOldestPartGoes) {
  // The whole flood comes in one processing step: no turn of the event loop
  // between its pieces.
  Start("local m = expect('MARK%-(%d)')\nlog(m)\n");
  Take("xxMARK-7");
  // That is 393216 bytes without a turn of the loop. A search put off until the next turn would
  // come after MARK-7 had been dropped.
  for (int i = 0; i < 96; ++i) Take(std::string(4096, 'y'));
  ASSERT_TRUE(Ended());
  ASSERT_EQ(Logged.size(), 1u);
  EXPECT_EQ(Logged[0], "MARK-7");
}

TEST_F(ScriptEngineTest, ASmallPieceAfterALargeBufferIsLookedAtSoonToo) {
  // A buffer of more than EagerScanBytes is looked at again for a small
  // piece only after a moment: the piece that completes a match still ends
  // the expect, long before its time limit.
  Start("log(expect('(%d+) errors', 60000))");
  Take(std::string(3 * TScriptEngine::EagerScanBytes, 'z') + " 12");
  QCoreApplication::processEvents();
  EXPECT_TRUE(Engine->Running());
  Take(" errors");
  // The pump gives up after 10 s, far below the script's 60000 ms, so a match noticed only at the
  // time limit fails here.
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Logged, std::vector<std::string>{"12 errors\t12"});
}

TEST_F(ScriptEngineTest, ALongRunOfLogLinesLetsTheWindowHaveItsTurn) {
  size_t seenByTheLoop = 0;
  bool fired = false;
  // Armed before the script starts, so it fires at the first turn the loop gets and records how
  // many lines were logged by then.
  QTimer::singleShot(0, [&] {
    seenByTheLoop = Logged.size();
    fired = true;
  });
  Start("for i = 1, 1000 do log(i) end");
  ASSERT_TRUE(PumpUntil([&] { return fired && Status >= 0; }));
  EXPECT_EQ(Status, 0);
  EXPECT_EQ(Logged.size(), 1000u);
  EXPECT_EQ(Logged.back(), "1000");
  EXPECT_LE(seenByTheLoop, size_t(TScriptEngine::LogsPerTurn));
}

struct ErrorCase {
  const char* Script;
  int Status;
  const char* Failure;  // a part of the failure's text; "" for none
};

// Some rows guard less obvious rules. An expect that times out returns one nil and is no error.
// pcall can catch neither exit, so the status is 5 and not 6, nor the instruction limit for good.
// The string 'a\\\\q' is a\q by the time send parses it, which puts the backslash at column 2. In
// the last row each round keeps another 4 MiB, and its wait(0) keeps the instruction limit out of
// play, so memory ends the script.
const std::vector<ErrorCase> ErrorCases = {
    {"expect('[a')", ScriptFailed, "script.lua:1: expect: malformed pattern"},
    {"local r = table.pack(expect('never', 50))\nif r.n == 1 and r[1] == nil then exit(3) end", 3,
     ""},
    {"send('x')", ScriptFailed, "script.lua:1: send: the port is offline"},
    {"send('a\\\\q')", ScriptFailed, "script.lua:1: send: column 2: unknown escape \\q"},
    {"local x = 0\nwhile true do x = x + 1 end", ScriptFailed,
     "script.lua:2: the script ran 5000000 instructions without waiting"},
    {"while true do pcall(function() while true do end end) end", ScriptFailed, "without waiting"},
    {"local t\nprint(t.x)", ScriptFailed, "script.lua:2: attempt to index a nil value"},
    {"exit(", ScriptFailed, "script.lua:1:"},
    {"exit(256)", ScriptFailed, "script.lua:1: exit: a code from 0 to 255"},
    {"pcall(exit, 5)\nexit(6)", 5, ""},
    {"local x = 1", 0, ""},
    {"os.execute('true')", ScriptFailed, "field 'execute'"},
    {"io.read()", ScriptFailed, "io.read: a script has no standard input"},
    {"wait(-1)", ScriptFailed, "script.lua:1: wait: a time below 0 ms"},
    {"coroutine.wrap(function() wait(1) end)()", ScriptFailed,
     "wait: call it from the script itself"},
    {"local t = {}\nwhile true do t[#t + 1] = string.rep('x', 1 << 22) wait(0) end", ScriptFailed,
     "not enough memory"},
};

class ScriptEngineErrors : public ScriptEngineTest,
                           public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ScriptEngineErrors, EndWithTheirStatusAndSayFileLineAndWhat) {
  const ErrorCase& c = GetParam();
  // No port is open for any row. The bad escape is still reported as such, so send checks its text
  // before it looks at the port.
  Start(c.Script);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Status, c.Status);
  // Needs its own branch, since searching for an empty string succeeds in any text and would hide
  // an unexpected failure.
  if (*c.Failure == 0)
    EXPECT_EQ(Failure, "");
  else
    EXPECT_NE(Failure.find(c.Failure), std::string::npos) << Failure;
  EXPECT_FALSE(Engine->Running());
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptEngineErrors, ::testing::ValuesIn(ErrorCases));

TEST_F(ScriptEngineTest, AFileThatCannotBeReadFailsAtOnce) {
  // Start returns true even so: false means refused because another script runs. The failure comes
  // through the Ended callback before Start returns, as no loop turn follows.
  ASSERT_TRUE(Engine->Start(Folder.path().toStdString() + "/missing.lua"));
  EXPECT_EQ(Status, ScriptFailed);
  EXPECT_NE(Failure.find("missing.lua"), std::string::npos);
  EXPECT_FALSE(Engine->Running());
}

TEST_F(ScriptEngineTest, StopEndsAWaitingScriptAndASecondStartIsRefusedMeanwhile) {
  Start("expect('never')");
  EXPECT_TRUE(Engine->Running());
  // Had this script run, Status would show 9 instead of ScriptStopped.
  EXPECT_FALSE(Engine->Start(Write("other.lua", "exit(9)")));
  Engine->Stop();
  EXPECT_EQ(Status, ScriptStopped);
  EXPECT_FALSE(Engine->Running());
}

TEST_F(ScriptEngineTest, ScreenGivesTheRowsAndWaitWaits) {
  // The cursor goes to row 3, column 5, so four blanks stand before the text. They are kept in the
  // row, while the three blanks typed after it are cut.
  Feed("\x1b[2J\x1b[3;5Hhello screen   ");
  QElapsedTimer t;
  t.start();
  Start(
      "wait(40)\nlocal s = screen()\nlog(select(2, s:gsub('\\n', '')), "
      "s:match('[^\\n]*\\n[^\\n]*\\n([^\\n]*)'))");
  ASSERT_TRUE(Ended());
  EXPECT_GE(t.elapsed(), 40);
  ASSERT_EQ(Logged.size(), 1u);
  // 23 line breaks fit 24 rows with none after the last.
  EXPECT_EQ(Logged[0], "23\t    hello screen");
}

TEST_F(ScriptEngineTest, ModemLinesAndABreakThatEndsByTheScriptsTimer) {
  // Static so that the lambda below can reach it without a capture; it therefore outlives the test
  // and is cleared first.
  static std::vector<std::pair<unsigned long, int>> requests;
  requests.clear();
  ModemRequest = [](int, unsigned long request, int value) {
    requests.emplace_back(request, value);
    return 0;
  };
  Online();
  // dtr(0) must switch the line off, although 0 counts as true in Lua itself; the third request
  // below is therefore TIOCMBIC.
  Start("log(dtr(true), rts(false), dtr(0), brk(20))");
  ASSERT_TRUE(Ended());
  ASSERT_EQ(Logged.size(), 1u);
  EXPECT_EQ(Logged[0], "true\ttrue\ttrue\ttrue");
  const std::vector<std::pair<unsigned long, int>> want = {{TIOCMBIS, TIOCM_DTR},
                                                           {TIOCMBIC, TIOCM_RTS},
                                                           {TIOCMBIC, TIOCM_DTR},
                                                           {TIOCSBRK, 0},
                                                           {TIOCCBRK, 0}};
  EXPECT_EQ(requests, want);
  // A script stopped during its break lets go of the line.
  requests.clear();
  Status = -1;
  Start("brk(5000)");
  // No loop turn lies between the two calls: Start has already run the script into its break, and
  // Stop must clear it at once instead of leaving it to the timer.
  Engine->Stop();
  EXPECT_EQ(requests, (std::vector<std::pair<unsigned long, int>>{{TIOCSBRK, 0}, {TIOCCBRK, 0}}));
  // A pseudo-terminal refuses them: the script hears false.
  ModemRequest = ModemRequestIoctl;
  Status = -1;
  Logged.clear();
  Start("log(dtr(true), rts(true))");
  ASSERT_TRUE(Ended());
  ASSERT_EQ(Logged.size(), 1u);
  EXPECT_EQ(Logged[0], "false\tfalse");
}

TEST_F(ScriptEngineTest, ASendWaitsForAPasteThatRunsThenGoesWhole) {
  Online();
  Paste.PastePos = 1;  // someone else's paste
  Paste.PasteLength = 1;
  Paste.PasteText = "\x7f";
  Start("send('AT\\r')\nlog('sent')");
  PumpFor(100);
  EXPECT_TRUE(Engine->Running());
  EXPECT_EQ(Device.Drain(), "");
  // Nothing notifies the engine of this. It has to notice by itself, as the loop turns, that the
  // paste is over.
  Paste.PastePos = 0;
  Paste.PasteLength = 0;
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Device.Read(3), "AT\r");
  EXPECT_EQ(Logged, std::vector<std::string>{"sent"});
}

TEST_F(ScriptEngineTest, PasteSendsTheFileThroughThePasteEngineAndReturnsAtItsEnd) {
  Online();
  const std::string file = Write("program.bas", "10 PRINT 1\n20 PRINT 2\n");
  // The path goes into a quoted Lua string as it is, so it must hold no quote or backslash.
  Start("log(paste('" + file + "'))\nexit(0)");
  std::string got;
  int32_t interval = 300;
  ASSERT_TRUE(PumpUntil([&] {
    PasteTick(interval);  // the window's Timer3
    const std::string piece = Device.Drain(1);
    got += piece;
    if (!piece.empty() && piece.back() == '\r') Device.Write(piece + "\n");  // the echo
    return Status >= 0;
  }));
  // Each line feed of the file goes out as a carriage return, as the Enter key would send it.
  EXPECT_EQ(got, "10 PRINT 1\r20 PRINT 2\r");
  EXPECT_EQ(Status, 0);
  EXPECT_EQ(Logged, std::vector<std::string>{"true"});
  // A file that cannot be read is the script's error, not a box.
  Status = -1;
  Start("paste('" + Folder.path().toStdString() + "/none.bas')");
  ASSERT_TRUE(Ended());
  EXPECT_NE(Failure.find("script.lua:1: paste: cannot read"), std::string::npos) << Failure;
}

TEST_F(ScriptEngineTest, TheAutobootExampleStopsTheCountdownAndPrintsTheEnvironment) {
  Online();
  ASSERT_TRUE(Engine->Start(std::string(VANTREL_TEST_SOURCE_DIR) + "/examples/autoboot_env.lua"));
  Device.Write("\r\nU-Boot 2023.01\r\nHit any key to stop autoboot:  3 ");
  // Pumps while reading, because the script answers only after the receive path has handed it the
  // device's text. The exact comparison also fails if it sends more than the one blank.
  EXPECT_EQ(ReadPumping(1), " ");
  Device.Write("\b\b\b 0 \r\n=> ");
  EXPECT_EQ(ReadPumping(9), "printenv\r");
  Device.Write(
      "printenv\r\nbaudrate=115200\r\nbootdelay=3\r\n\r\nEnvironment size: 40/8188\r\n=> ");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Status, 0);
  // The echoed command, the blank line and the closing prompt must not be logged.
  const std::vector<std::string> want = {"baudrate=115200", "bootdelay=3",
                                         "Environment size: 40/8188"};
  EXPECT_EQ(Logged, want);
}

}  // namespace
