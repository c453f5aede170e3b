/*
 * Runs argument lists through ParseCommandLine and checks what comes back: the action to take, the
 * port name, the rate, the options-file keys set for this run, and the text for help, version or a
 * refusal. A refusal is compared by the start of its text, so the reason is fixed while what
 * follows may change. The last step from arguments to an open port is tested apart, with
 * CommandLineBaud and ConnectFromCommandLine. Those two tests work on the global Port and so begin
 * with ResetAllState.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cctype>

#include "app/connect_state.h"
#include "app/link_options.h"
#include "link/serial_port.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"

namespace {

// Puts a full program path in front as argument zero, so the tests list just what a user types
// after the name. The list is taken by value, so the insertion leaves the caller's case table as
// it was.
TCommandLine Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "/usr/bin/Vantrel64");
  return ParseCommandLine(args);
}

TEST(CommandLine, PortAndRate) {
  struct Case {
    std::vector<std::string> args;
    std::string port;
    int32_t baud;
  };
  // A rate of 0 in the result means that none was given. "$1C200" is 1*65536 + 12*4096 + 2*256 =
  // 115200. After "--" a word that starts with a dash is a port name and no option.
  const Case cases[] = {
      {{}, "", 0},
      {{"/srv/lab/ttyUSB0"}, "/srv/lab/ttyUSB0", 0},
      {{"/srv/lab/ttyUSB0", "-b", "115200"}, "/srv/lab/ttyUSB0", 115200},
      {{"-b", "9600", "/srv/lab/ttyACM1"}, "/srv/lab/ttyACM1", 9600},
      {{"--baud=460800", "/srv/lab/ttyS1"}, "/srv/lab/ttyS1", 460800},
      {{"--baud", "$1C200", "/dev/x"}, "/dev/x", 115200},  // the dialog's hexadecimal forms
      {{"-b", " 50 ", " /dev/x\t"}, "/dev/x", 50},         // trimmed as the dialog trims
      {{"--", "-odd-name"}, "-odd-name", 0},
  };
  for (const Case& c : cases) {
    const TCommandLine got = Parse(c.args);
    // The text is printed on failure because a refused line carries its reason there.
    EXPECT_EQ(got.Action, TCommandAction::Run) << got.Text;
    EXPECT_EQ(got.PortName, c.port);
    EXPECT_EQ(got.Baud, c.baud);
  }
}

TEST(CommandLine, HelpAndVersion) {
  for (const char* flag : {"-h", "--help"}) {
    const TCommandLine got = Parse({flag});
    EXPECT_EQ(got.Action, TCommandAction::Help);
    // rfind with position 0 can match at the very start and nowhere else, so a result of 0 means
    // "begins with". The other tests here use the same form.
    EXPECT_EQ(got.Text.rfind("Usage: Vantrel64 [OPTIONS] [PORT]\n", 0), 0u) << got.Text;
    for (const char* word : {"--baud <RATE>", "--help", "--version", "PORT"})
      EXPECT_NE(got.Text.find(word), std::string::npos) << word;
    // Parse passes "/usr/bin/Vantrel64", yet the usage has to show the bare name without its
    // folder.
    EXPECT_EQ(got.Text.find("/usr/bin"), std::string::npos);
  }
  for (const char* flag : {"-V", "--version"}) {
    // A port beside the flag must not turn the request into a run.
    const TCommandLine got = Parse({flag, "/srv/lab/ttyUSB0"});
    EXPECT_EQ(got.Action, TCommandAction::Version);
    // VANTREL_TEST_VERSION is joined to its neighbours as adjacent literals, so the build has to
    // define it as a quoted string.
    EXPECT_EQ(got.Text.rfind("Vantrel64 " VANTREL_TEST_VERSION "\n", 0), 0u) << got.Text;
    EXPECT_NE(got.Text.find("\nLicense GPL-3.0-or-later: GNU GPL version 3 or later"),
              std::string::npos)
        << got.Text;
  }
}

// The added options: a switch and an option with a checked value give their
// options-file keys values for this run, in --help too; a bad value is
// refused with the check's reason.
TEST(CommandLine, AddedOptionsSetOptionsForThisRun) {
  // An empty value name makes the first entry a switch: it takes no argument and gives its key the
  // fixed "1". The second entry names its value "N", so its key gets what the user typed, once the
  // check has accepted it.
  const std::vector<TAddedOption> added = {
      {{"quiet"}, "", "Say nothing.", "quiet", "1", nullptr},
      {{"l", "level"},
       "N",
       "A level of 1 to 3.",
       "level",
       "",
       [](std::string& value, std::string& why) {
         // The check gets the value by reference and may rewrite it. On false, the reason it
         // leaves in why becomes part of the refusal text.
         if (value == "1" || value == "2" || value == "3") return true;
         why = "level '" + value + "' is not 1, 2 or 3";
         return false;
       }},
  };
  // Unlike Parse above, this passes its own option table, so the expectations do not depend on the
  // options the program itself adds.
  auto parse = [&](std::vector<std::string> args) {
    args.insert(args.begin(), "Vantrel64");
    return ParseCommandLine(args, added);
  };
  TCommandLine got = parse({"--quiet", "-l", "2", "/dev/x"});
  ASSERT_EQ(got.Action, TCommandAction::Run) << got.Text;
  EXPECT_EQ(got.PortName, "/dev/x");
  using Values = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(got.ForThisRun, (Values{{"quiet", "1"}, {"level", "2"}}));
  // A switch that was not given leaves no entry at all, rather than one with "0" or an empty
  // value.
  EXPECT_EQ(parse({}).ForThisRun, Values{});
  got = parse({"--level=4"});
  EXPECT_EQ(got.Action, TCommandAction::Refuse);
  EXPECT_NE(got.Text.find("level '4' is not 1, 2 or 3"), std::string::npos) << got.Text;
  got = parse({"--help"});
  for (const char* word : {"--quiet", "Say nothing.", "-l, --level <N>"})
    EXPECT_NE(got.Text.find(word), std::string::npos) << word << "\n" << got.Text;
}

// --new takes the rate and line for the device it waits for, and no PORT.
TEST(CommandLine, NewWaitsWithTheRateAndLineGiven) {
  using Values = std::vector<std::pair<std::string, std::string>>;
  // The rate comes back in Baud, while "7E1" is split into three keys after the one for --new: 7
  // data bits, even parity, 1 stop bit.
  const TCommandLine got = Parse({"--new", "-b", "921600", "-l", "7E1"});
  ASSERT_EQ(got.Action, TCommandAction::Run) << got.Text;
  EXPECT_EQ(got.PortName, "");
  EXPECT_EQ(got.Baud, 921600);
  EXPECT_EQ(
      got.ForThisRun,
      (Values{{NewDeviceKey, "1"}, {DataBitsKey, "7"}, {ParityKey, "even"}, {StopBitsKey, "1"}}));
}

// The program's own added options: the log the port's connection starts.
TEST(CommandLine, LogOptionsGiveTheLogsKeysForThisRun) {
  using Values = std::vector<std::pair<std::string, std::string>>;
  TCommandLine got = Parse({"--log", "/tmp/x/session.log", "--log-append", "/dev/x"});
  ASSERT_EQ(got.Action, TCommandAction::Run) << got.Text;
  EXPECT_EQ(got.ForThisRun, (Values{{"log.file", "/tmp/x/session.log"}, {"log.append", "1"}}));
  // The equals sign with nothing after it gives an empty value, which is refused instead of being
  // taken as no log.
  got = Parse({"--log="});
  EXPECT_EQ(got.Action, TCommandAction::Refuse);
  EXPECT_EQ(got.Text.rfind("Vantrel64: --log needs a FILE", 0), 0u) << got.Text;
  got = Parse({"--help"});
  for (const char* word : {"--log <FILE>", "--log-append"})
    EXPECT_NE(got.Text.find(word), std::string::npos) << word;
}

TEST(CommandLine, RefusedWithAReason) {
  // 49 and 4000001 lie just outside the accepted range. A typed 0 is refused, although 0 in the
  // result stands for no rate given. A lone " " is trimmed to nothing and refused, while an empty
  // argument list runs with no port. A rate without a port is refused here but accepted together
  // with --new.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--frobnicate"}, "Unknown option 'frobnicate'"},
      {{"-x", "/dev/x"}, "Unknown option 'x'"},
      {{"/dev/x", "-b"}, "Missing value after '-b'"},
      {{"/dev/x", "-b", "49"}, "baud rate 49 is not a whole rate from 50 to 4000000"},
      {{"/dev/x", "-b", "4000001"}, "baud rate 4000001 is not a whole rate from 50 to 4000000"},
      {{"/dev/x", "-b", "fast"}, "baud rate 'fast' is not a number"},
      {{"/dev/x", "-b", ""}, "baud rate '' is not a number"},
      {{"/dev/x", "-b", "0"}, "baud rate 0 is not a whole rate"},
      {{"--databits", "9"}, "data bits '9' are not 5, 6, 7 or 8"},
      {{"--parity", "x"}, "parity 'x' is not none, even, odd, mark or space"},
      {{"--stopbits", "3"}, "stop bits '3' are not 1 or 2"},
      {{"--flow", "dtr"}, "flow control 'dtr' is not none, rtscts or xonxoff"},
      {{"-l", "8X1"}, "line '8X1' is not data bits, parity and stop bits such as 8N1 or 7E1"},
      {{"-b", "115200"}, "--baud needs a PORT"},
      {{"--new", "/dev/x"}, "--new connects to the next device that appears: give no PORT with it"},
      {{"/dev/x", "/dev/y"}, "only one PORT may be given"},
      {{" "}, "PORT is empty"},
  };
  for (const auto& [args, why] : cases) {
    const TCommandLine got = Parse(args);
    EXPECT_EQ(got.Action, TCommandAction::Refuse) << why;
    // One line that names the program and the reason, then the usage.
    EXPECT_EQ(got.Text.rfind(std::string("Vantrel64: ") + why, 0), 0u) << got.Text;
    EXPECT_NE(got.Text.find("\nUsage: Vantrel64 [OPTIONS] [PORT]\n"), std::string::npos);
  }
}

// A rate given on the command line wins. With 0 the last connection's rate is used if the link can
// set it, else 38400. Port is global, so the reset is needed before the first check can expect the
// default.
TEST(CommandLine, RateWithoutOptionIsTheDialogsChoice) {
  ResetAllState();
  EXPECT_EQ(CommandLineBaud(0), 38400);
  EXPECT_EQ(CommandLineBaud(9600), 9600);
  Port.LastBaud = 115200;  // the last connection's rate, as the dialog would preselect it
  EXPECT_EQ(CommandLineBaud(0), 115200);
  Port.LastBaud = 14400;  // a typed rate: the dialog shows it as typed
  EXPECT_EQ(CommandLineBaud(0), 14400);
  Port.LastBaud = 5000000;  // none the link can set leaves the default
  EXPECT_EQ(CommandLineBaud(0), 38400);
}

TEST(CommandLine, ConnectsThroughTheDialogsPath) {
  ResetAllState();
  MessageCapture messages;
  PtyPair pty;
  // The spaces around the path must be trimmed before the open, since the port name is then
  // compared with the bare path.
  ConnectFromCommandLine(" " + pty.SlavePath + " ", 115200);
  EXPECT_TRUE(PortOnline());
  EXPECT_EQ(Port.PortName, pty.SlavePath);
  EXPECT_EQ(Port.PortBaud, 115200);
  EXPECT_TRUE(messages.Texts.empty());
  // The first connection has to be closed here, or PortOnline below would not tell whether the
  // second attempt failed.
  ClosePort();

  ConnectFromCommandLine("/nonexistent/ttyNONE", 0);
  EXPECT_FALSE(PortOnline());
  // No box was shown by the successful connection, so the single one found here belongs to the
  // failed open.
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_EQ(messages.Texts[0],
            "\r      Failed to open /nonexistent/ttyNONE      \r      - No such file or directory  "
            "    \r");
}

// Any whole rate in range, and the link's options set their keys for the run
// (-l stands for three of them; the words come out as the file keeps them).
TEST(CommandLine, RatesAndLineSettings) {
  using Values = std::vector<std::pair<std::string, std::string>>;
  // "$F4240" is 15*65536 + 4*4096 + 2*256 + 4*16 = 1000000. Words are accepted in several
  // spellings and come out in one: "E" as "even", "RTS/CTS" as "rtscts". The keys from -l stand
  // before those of the single options whatever the typed order: "--databits 5 -l 7E1" gives
  // databits 7 first and 5 last. A repeated key keeps both entries, so the comparison covers order
  // and duplicates.
  const struct {
    std::vector<std::string> Args;
    int32_t Baud;
    Values ForThisRun;
  } cases[] = {
      {{"/dev/x", "-b", "250000"}, 250000, {}},
      {{"/dev/x", "-b", "50"}, 50, {}},
      {{"/dev/x", "-b", "4000000"}, 4000000, {}},
      {{"/dev/x", "-b", "$F4240"}, 1000000, {}},
      {{"--reconnect"}, 0, {{"link.reconnect", "1"}}},
      {{"--reconnect", "--no-reconnect"}, 0, {{"link.reconnect", "1"}, {"link.reconnect", "0"}}},
      {{"--databits=7", "--parity", "E", "--stopbits", "2", "--flow", "RTS/CTS"},
       0,
       {{"link.databits", "7"},
        {"link.parity", "even"},
        {"link.stopbits", "2"},
        {"link.flow", "rtscts"}}},
      {{"-l", "7o2"}, 0, {{"link.databits", "7"}, {"link.parity", "odd"}, {"link.stopbits", "2"}}},
      {{"--flow", "xonxoff", "--line", "8S1"},
       0,
       {{"link.databits", "8"},
        {"link.parity", "space"},
        {"link.stopbits", "1"},
        {"link.flow", "xonxoff"}}},
      {{"--databits", "5", "-l", "7E1"},
       0,
       {{"link.databits", "7"},
        {"link.parity", "even"},
        {"link.stopbits", "1"},
        {"link.databits", "5"}}},
  };
  for (const auto& c : cases) {
    const TCommandLine got = Parse(c.Args);
    ASSERT_EQ(got.Action, TCommandAction::Run) << got.Text;
    EXPECT_EQ(got.Baud, c.Baud);
    EXPECT_EQ(got.ForThisRun, c.ForThisRun) << c.Args[0];
  }
  // Words of one line of help as one line: how the help wraps follows the
  // widest option of all.
  std::string help;
  // Turns each run of whitespace into one space: in "50\n    to" the line break becomes a space,
  // and the blanks after it are skipped because help already ends in one. The cast matters because
  // isspace is undefined for negative char values, which bytes above 0x7F can be.
  for (char ch : Parse({"--help"}).Text)
    if (!(std::isspace(uint8_t(ch)) && !help.empty() && help.back() == ' '))
      help += std::isspace(uint8_t(ch)) ? ' ' : ch;
  for (const char* word :
       {"--reconnect", "--no-reconnect", "--databits <BITS>", "--parity <PARITY>",
        "--stopbits <BITS>", "--flow <FLOW>", "-l, --line <LINE>", "from 50 to 4000000"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
}

}  // namespace

namespace {

// The program's own added options: what each gives the options file for
// this run, and what each refuses.
TEST(CommandLine, LineEndingAndPictureOptions) {
  using Values = std::vector<std::pair<std::string, std::string>>;
  // The map list comes out in a fixed order: "cr-crlf,lf-crlf" is stored as "lf-crlf,cr-crlf". The
  // seconds may be typed in hexadecimal and are stored in decimal, so "0x10" becomes "16".
  const std::pair<std::vector<std::string>, Values> given[] = {
      {{"--map-in", "lf-crlf"}, {{"map.in", "lf-crlf"}}},
      {{"--map-in", "cr-crlf,lf-crlf"}, {{"map.in", "lf-crlf,cr-crlf"}}},
      {{"--map-in=none"}, {{"map.in", "none"}}},
      {{"--enter", "crlf"}, {{"keys.enter", "crlf"}}},
      {{"--enter", "lf", "--screenshot-on-exit", "/tmp/s.png", "--exit-after", "0x10"},
       {{"keys.enter", "lf"}, {"screenshot.on-exit", "/tmp/s.png"}, {"exit.after", "16"}}},
  };
  for (const auto& [args, want] : given) {
    const TCommandLine got = Parse(args);
    ASSERT_EQ(got.Action, TCommandAction::Run) << got.Text;
    EXPECT_EQ(got.ForThisRun, want) << args[0];
  }
  // The words of --enter must be in lower case, so "CR" is refused, unlike the parity and flow
  // words above. The upper limit of 86400 seconds is 24*60*60, one day.
  const std::pair<std::vector<std::string>, const char*> refused[] = {
      {{"--map-in", "lfcrlf"},
       "--map-in takes lf-crlf, cr-crlf (comma-separated) or none, not 'lfcrlf'"},
      {{"--map-in", ""}, "--map-in takes lf-crlf, cr-crlf (comma-separated) or none, not ''"},
      {{"--enter", "CR"}, "--enter takes cr, lf or crlf, not 'CR'"},
      {{"--screenshot-on-exit", ""}, "--screenshot-on-exit needs a FILE"},
      {{"--exit-after", "0"}, "--exit-after takes 1 to 86400 seconds, not '0'"},
      {{"--exit-after", "soon"}, "--exit-after takes 1 to 86400 seconds, not 'soon'"},
  };
  for (const auto& [args, why] : refused) {
    const TCommandLine got = Parse(args);
    EXPECT_EQ(got.Action, TCommandAction::Refuse) << why;
    EXPECT_EQ(got.Text.rfind(std::string("Vantrel64: ") + why, 0), 0u) << got.Text;
  }
  // The help is searched with its line wraps left in, so an option and its value name must stay
  // together on one line.
  const std::string help = Parse({"--help"}).Text;
  for (const char* word : {"--map-in <MAP>", "--enter <cr|lf|crlf>", "--screenshot-on-exit <FILE>"})
    EXPECT_NE(help.find(word), std::string::npos) << word << "\n" << help;
}

}  // namespace
