/*
 * Turns the program's arguments into a TCommandLine that says whether to run, print something or
 * refuse. Options beyond port and rate are rows of one table: each row names an options-file key,
 * a check that may rewrite the text, and sometimes a function that spreads one text over several
 * keys. ParseCommandLine registers the rows with Qt's parser, checks the values given and collects
 * key and value pairs in ForThisRun. It opens no port itself; ConnectFromCommandLine does that
 * later through ConnectState.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <optional>

#include "app/connect_state.h"
#include "app/file_transfer.h"
#include "app/link_options.h"
#include "common/integer_text.h"
#include "common/translation.h"
#include "link/line_setting.h"
#include "link/serial_port.h"

#ifndef VANTREL_VERSION
// Used when the build defines no version of its own.
#define VANTREL_VERSION "unknown"
#endif

namespace {

// Only marked for translation here. The lookup happens where the text is used, because this
// constant is initialised before a translator can be installed.
const char* const Usage = QT_TRANSLATE_NOOP("CommandLine", "Usage: Vantrel64 [OPTIONS] [PORT]");

// What --version prints after the version: the copyright and the licence.
const char* const VersionNotice =
    "Copyright (C) 2026 Vantrel64 developers\n"
    "License GPL-3.0-or-later: GNU GPL version 3 or later "
    "<https://www.gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// The link: line settings beyond the rate.
bool CheckDataBits(std::string& value, std::string& why) {
  // The text is kept as typed, because the number it holds is already the form to store.
  if (ParseDataBits(value)) return true;
  why = Filled(TText::translate("CommandLine", "data bits '%1' are not 5, 6, 7 or 8"), {value});
  return false;
}

// Accepts what ParseParity accepts and then replaces the text by ParityName's spelling, so that
// the options value has one form however it was typed.
bool CheckParity(std::string& value, std::string& why) {
  const std::optional<int32_t> p = ParseParity(value);
  if (!p) {
    why =
        Filled(TText::translate("CommandLine", "parity '%1' is not none, even, odd, mark or space"),
               {value});
    return false;
  }
  value = ParityName(*p);
  return true;
}

bool CheckStopBits(std::string& value, std::string& why) {
  if (ParseStopBits(value)) return true;
  why = Filled(TText::translate("CommandLine", "stop bits '%1' are not 1 or 2"), {value});
  return false;
}

// Works as CheckParity does: the typed text is replaced by FlowName's spelling of the parsed
// value.
bool CheckFlow(std::string& value, std::string& why) {
  const std::optional<int32_t> f = ParseFlow(value);
  if (!f) {
    why =
        Filled(TText::translate("CommandLine", "flow control '%1' is not none, rtscts or xonxoff"),
               {value});
    return false;
  }
  value = FlowName(*f);
  return true;
}

// Only tests the text and discards the parsed line. FrameKeys parses the same text again to get
// the three values.
bool CheckFrame(std::string& value, std::string& why) {
  TLineSetting line;
  if (ParseFrameText(value, line)) return true;
  why = Filled(
      TText::translate("CommandLine",
                       "line '%1' is not data bits, parity and stop bits such as 8N1 or 7E1"),
      {value});
  return false;
}

// Splits one frame text into three settings: 7E1 gives data bits 7, the name of even parity and
// stop bits 1. The result of the parse is not looked at, so the text must have passed CheckFrame
// before.
std::vector<std::pair<std::string, std::string>> FrameKeys(const std::string& value) {
  TLineSetting line;
  ParseFrameText(value, line);
  return {{DataBitsKey, std::to_string(line.DataBits)},
          {ParityKey, ParityName(line.Parity)},
          {StopBitsKey, std::to_string(line.StopBits)}};
}

// Builds the answer for a refused command line: the reason, the usage line and a pointer to
// --help, each on its own line. The reason must already be translated, as only the other two are
// looked up here.
TCommandLine Refused(const std::string& why) {
  TCommandLine result;
  result.Action = TCommandAction::Refuse;
  result.Text = "Vantrel64: " + why + "\n" + TText::translate("CommandLine", Usage) + "\n" +
                TText::translate("CommandLine", "Try 'Vantrel64 --help' for more.") + "\n";
  return result;
}

}  // namespace

const char* ProgramVersion() { return VANTREL_VERSION; }

namespace {

// "--map-in": a comma-separated list of lf-crlf and cr-crlf, or none.
bool CheckMapIn(std::string& value, std::string& why) {
  // Two flags instead of a list, so that order and repeats in the text do not matter:
  // "cr-crlf,lf-crlf" and "lf-crlf,cr-crlf,lf-crlf" both end as "lf-crlf,cr-crlf".
  bool lf = false, cr = false;
  size_t start = 0;
  // The test is <= so that an empty last item is looked at too. "lf-crlf," has size 8 and start
  // becomes 8 after the first item; the empty item found there is refused. An empty text is
  // refused the same way.
  while (start <= value.size()) {
    // With no further comma, find gives npos and min turns it into the end of the text.
    const size_t comma = std::min(value.find(',', start), value.size());
    const std::string item = value.substr(start, comma - start);
    if (item == "lf-crlf") {
      lf = true;
    } else if (item == "cr-crlf") {
      cr = true;
    } else if (item != "none") {
      why = Filled(
          TText::translate("CommandLine",
                           "--map-in takes lf-crlf, cr-crlf (comma-separated) or none, not '%1'"),
          {item});
      return false;
    }
    start = comma + 1;
  }
  // "none" sets no flag, so it gives way to the other items: "none,lf-crlf" becomes "lf-crlf".
  value = lf && cr ? "lf-crlf,cr-crlf" : lf ? "lf-crlf" : cr ? "cr-crlf" : "none";
  return true;
}

// "--send-file PROTOCOL:FILE".
bool CheckSendFile(std::string& value, std::string& why) {
  // Split at the first colon, so the file name may contain colons itself.
  const size_t colon = value.find(':');
  TTransferProtocol protocol;
  // Three ways to fail: no colon, an unknown protocol, or nothing after the colon. For "raw:" the
  // colon is at 3, and 3 + 1 >= 4 refuses it. Whether the file exists is not looked at here but
  // when the transfer starts.
  if (colon == std::string::npos || !ParseProtocol(value.substr(0, colon), protocol) ||
      colon + 1 >= value.size()) {
    why = Filled(TText::translate(
                     "CommandLine",
                     "--send-file takes PROTOCOL:FILE, PROTOCOL one of xmodem, xmodem-1k, ymodem, "
                     "zmodem, kermit, raw; not '%1'"),
                 {value});
    return false;
  }
  return true;
}

bool CheckEnter(std::string& value, std::string& why) {
  if (value == "cr" || value == "lf" || value == "crlf") return true;
  why = Filled(TText::translate("CommandLine", "--enter takes cr, lf or crlf, not '%1'"), {value});
  return false;
}

// Takes 1 second to 86400 seconds, which is one day, both ends included. The text is written anew
// from the number, so the stored value is plain decimal.
bool CheckSeconds(std::string& value, std::string& why) {
  int64_t n = 0;
  if (ParseInteger(value, n) && n >= 1 && n <= 86400) {
    value = std::to_string(n);
    return true;
  }
  why = Filled(TText::translate("CommandLine", "--exit-after takes 1 to 86400 seconds, not '%1'"),
               {value});
  return false;
}

bool CheckPictureFile(std::string& value, std::string& why) {
  if (!value.empty()) return true;
  why = TText::translate("CommandLine", "--screenshot-on-exit needs a FILE");
  return false;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Its order counts twice: --help lists the options in it, and ParseCommandLine
// appends their values in it. A new option needs a row here and code that reads its key.
const std::vector<TAddedOption>& AddedOptions() {
  static const std::vector<TAddedOption> options = {
      // The link: auto-reconnect and the line settings (-l before the single
      // settings, so --databits, --parity and --stopbits given with it win).
      {{"reconnect"},
       "",
       QT_TRANSLATE_NOOP("CommandLine",
                         "Wait for a device that goes away and reconnect it (auto-reconnect)."),
       ReconnectKey,
       "1"},
      {{"new"},
       "",
       QT_TRANSLATE_NOOP(
           "CommandLine",
           "Wait for the next serial device to appear and connect to it (at RATE and LINE)."),
       NewDeviceKey,
       "1"},
      {{"no-reconnect"},
       "",
       QT_TRANSLATE_NOOP("CommandLine", "Show a message when the device goes away (the default)."),
       ReconnectKey,
       "0"},
      {{"l", "line"},
       "LINE",
       QT_TRANSLATE_NOOP("CommandLine",
                         "Data bits, parity and stop bits at once, e.g. 8N1 or 7E1."),
       "",
       "",
       CheckFrame,
       FrameKeys},
      {{"databits"},
       "BITS",
       QT_TRANSLATE_NOOP("CommandLine", "Data bits: 5, 6, 7 or 8 (default 8)."),
       DataBitsKey,
       "",
       CheckDataBits},
      {{"parity"},
       "PARITY",
       QT_TRANSLATE_NOOP("CommandLine", "Parity: none, even, odd, mark or space (default none)."),
       ParityKey,
       "",
       CheckParity},
      {{"stopbits"},
       "BITS",
       QT_TRANSLATE_NOOP("CommandLine", "Stop bits: 1 or 2 (default 1)."),
       StopBitsKey,
       "",
       CheckStopBits},
      {{"flow"},
       "FLOW",
       QT_TRANSLATE_NOOP("CommandLine", "Flow control: none, rtscts or xonxoff (default none)."),
       FlowKey,
       "",
       CheckFlow},
      // The log: started when the port connects.
      {{"log"},
       "FILE",
       QT_TRANSLATE_NOOP("CommandLine", "Log to FILE from the moment the port connects."),
       "log.file",
       "",
       [](std::string& value, std::string& why) {
         // The reason is filled in even when the value is good. That does no harm, as
         // ParseCommandLine reads it only after a false result.
         why = TText::translate("CommandLine", "--log needs a FILE");
         return !value.empty();
       }},
      {{"log-append"},
       "",
       QT_TRANSLATE_NOOP("CommandLine",
                         "With --log: add to the end of FILE instead of emptying it."),
       "log.append",
       "1",
       nullptr},
      // A file sent once the port is online.
      {{"send-file"},
       "PROTOCOL:FILE",
       QT_TRANSLATE_NOOP(
           "CommandLine",
           "Send FILE once the port is online: xmodem, xmodem-1k, ymodem, zmodem, kermit or raw."),
       SendFileKey,
       "",
       CheckSendFile},
      // Line endings and the screen as a picture.
      {{"map-in"},
       "MAP",
       QT_TRANSLATE_NOOP(
           "CommandLine",
           "Rewrite received line endings: lf-crlf, cr-crlf (comma-separated) or none."),
       "map.in",
       "",
       CheckMapIn},
      {{"enter"},
       "cr|lf|crlf",
       QT_TRANSLATE_NOOP("CommandLine", "What the Enter key sends."),
       "keys.enter",
       "",
       CheckEnter},
      {{"screenshot-on-exit"},
       "FILE",
       QT_TRANSLATE_NOOP("CommandLine", "Save the screen as a PNG picture in FILE at exit."),
       "screenshot.on-exit",
       "",
       CheckPictureFile},
      {{"exit-after"},
       "SECONDS",
       QT_TRANSLATE_NOOP("CommandLine",
                         "Close the window after SECONDS (with --screenshot-on-exit: a picture of "
                         "the screen after "
                         "a given time)."),
       "exit.after",
       "",
       CheckSeconds},
      {{"console"},
       "",
       QT_TRANSLATE_NOOP(
           "CommandLine",
           "Console mode: the VT220 / xterm subset and UTF-8 that a board's Linux console and "
           "full-screen programs use (set TERM=xterm-256color on the board)."),
       ConsoleModeKey,
       "console"},
      {{"time-stamps"},
       "",
       QT_TRANSLATE_NOOP("CommandLine",
                         "Start each received line on the screen with the time of its first byte "
                         "(hh:mm:ss.mmm)."),
       ScreenStampsKey,
       "1"},
      {{"script"},
       "FILE",
       QT_TRANSLATE_NOOP(
           "CommandLine",
           "Run the Lua script FILE once the port is online (with --exit-after: end with it, its "
           "exit code the program's)."),
       "script.file",
       "",
       [](std::string& value, std::string& why) {
         why = TText::translate("CommandLine", "--script needs a FILE");
         return !value.empty();
       }},
      {{"every-tick"},
       "",
       QT_TRANSLATE_NOOP("CommandLine",
                         "Keep every timer ticking at its interval, even with nothing to do (more "
                         "CPU while idle)."),
       EveryTickKey,
       "1"},
  };
  return options;
}

// Works in a fixed order: parse errors, then --help, then --version, then the port, the rate and
// the added options. Help therefore wins over a bad port or rate, but not over an unknown option,
// which already fails in the parse. The first problem found is the one reported.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                              const std::vector<TAddedOption>& added) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QCoreApplication::translate("CommandLine",
                                  "A serial terminal: an 80 x 24 VT-style screen "
                                  "with a graphics layer the device draws on."));
  const QCommandLineOption baud(
      QStringList{"b", "baud"},
      QCoreApplication::translate("CommandLine",
                                  "Baud rate for PORT: any whole rate from 50 to 4000000."),
      "RATE");
  const QCommandLineOption help(
      QStringList{"h", "help"},
      QCoreApplication::translate("CommandLine", "Show this help and exit."));
  const QCommandLineOption version(
      QStringList{"V", "version"},
      QCoreApplication::translate("CommandLine", "Show the version and exit."));
  parser.addOption(baud);
  // Runs parallel to added: addedOptions[i] is the Qt option for added[i]. The loops below rely on
  // the shared index, so no row may be skipped here.
  std::vector<QCommandLineOption> addedOptions;
  for (const TAddedOption& a : added) {
    QStringList names;
    for (const std::string& n : a.Names) names << QString::fromStdString(n);
    // An empty ValueName makes this a switch for Qt; any other name makes the option demand a
    // value.
    addedOptions.emplace_back(names, QCoreApplication::translate("CommandLine", a.Help.c_str()),
                              QString::fromStdString(a.ValueName));
    parser.addOption(addedOptions.back());
  }
  parser.addOption(help);
  parser.addOption(version);
  parser.addPositionalArgument(
      "PORT",
      QCoreApplication::translate("CommandLine",
                                  "Serial device to connect to at start, e.g. /dev/ttyUSB0."),
      "[PORT]");

  QStringList list;
  for (const std::string& a : arguments) list << QString::fromLocal8Bit(a.c_str());
  // Qt takes the first entry as the program's name and skips it, so an empty list gets a name to
  // skip.
  if (list.isEmpty()) list << "Vantrel64";
  // parse() reports an error to the caller, whereas process() would print it and end the program
  // here.
  if (!parser.parse(list)) return Refused(parser.errorText().toStdString());

  TCommandLine result;
  if (parser.isSet(help)) {
    result.Action = TCommandAction::Help;
    // The generated text starts with the program's path as invoked; the
    // usage line names the program instead.
    QString text = parser.helpText();
    // Cuts up to the first line break but keeps the break, so that the rest follows directly on
    // the usage line.
    text = text.mid(text.indexOf('\n'));
    result.Text = TText::translate("CommandLine", Usage) + text.toStdString();
    return result;
  }
  if (parser.isSet(version)) {
    result.Action = TCommandAction::Version;
    result.Text = std::string("Vantrel64 ") + ProgramVersion() + "\n" + VersionNotice;
    return result;
  }
  const QStringList ports = parser.positionalArguments();
  if (ports.size() > 1)
    return Refused(TText::translate("CommandLine", "only one PORT may be given"));
  if (!ports.isEmpty()) result.PortName = TrimControls(ports[0].toStdString());
  // A port was given but held only spaces or control characters. Without this test it would look
  // like no port at all, and the program would start offline without a word.
  if (!ports.isEmpty() && result.PortName.empty())
    return Refused(TText::translate("CommandLine", "PORT is empty"));
  // Baud stays 0 when the option is absent, and the test further down and CommandLineBaud read 0
  // as "not given".
  if (parser.isSet(baud)) {
    const std::string text = TrimControls(parser.value(baud).toStdString());
    // Read as the connect dialog reads its baud text, except that text that
    // is no number is refused rather than taken as 38400.
    const std::optional<int32_t> rate = ParseBaudText(text);
    if (!rate)
      return Refused(
          Filled(TText::translate("CommandLine", "baud rate '%1' is not a number"), {text}));
    result.Baud = *rate;
    // Reading and range are tested apart to give two messages: "fast" is not a number, while -5 is
    // a number but not a rate.
    if (!UsableRate(result.Baud))
      return Refused(
          Filled(TText::translate("CommandLine", "baud rate %1 is not a whole rate from %2 to %3"),
                 {std::to_string(result.Baud), std::to_string(MinBaud), std::to_string(MaxBaud)}));
  }
  // Found before the values are collected, because --new changes which combinations of PORT and
  // --baud are allowed: it excludes a PORT, but gives --baud a use without one.
  bool waitForNew = false;
  for (size_t i = 0; i < added.size(); ++i)
    if (added[i].Key == NewDeviceKey && parser.isSet(addedOptions[i])) waitForNew = true;
  if (waitForNew && !result.PortName.empty())
    return Refused(TText::translate(
        "CommandLine", "--new connects to the next device that appears: give no PORT with it"));
  if (result.Baud != 0 && result.PortName.empty() && !waitForNew)
    return Refused(TText::translate("CommandLine", "--baud needs a PORT"));
  // Goes through the table, not the arguments as typed, so the pairs come out in table order. With
  // "--databits 7 -l 8N1" the three pairs of -l come first and data bits 7 after them.
  for (size_t i = 0; i < added.size(); ++i) {
    const TAddedOption& a = added[i];
    if (!parser.isSet(addedOptions[i])) continue;
    // A switch takes its fixed value from the table. For an option given more than once, Qt's
    // value() returns the last text.
    std::string value =
        a.ValueName.empty() ? a.SwitchValue : parser.value(addedOptions[i]).toStdString();
    std::string why;
    // Check may rewrite value in place, so it has to run before Expand and before the value is
    // stored.
    if (a.Check && !a.Check(value, why)) return Refused(why);
    if (a.Expand)
      for (auto& kv : a.Expand(value)) result.ForThisRun.push_back(kv);
    else
      result.ForThisRun.emplace_back(a.Key, value);
  }
  return result;
}

// A rate of 0 stands for "none given". The rate of the last connection is tested again with
// UsableRate, so a stored 0 or a rate the link cannot set falls back to 38400.
int32_t CommandLineBaud(int32_t given) {
  if (given != 0) return given;
  return UsableRate(Port.LastBaud) ? Port.LastBaud : DefaultOfferedBaud;
}

// Fills in the same record as the connect dialog and then takes the same way to the port.
// ConnectLine is not touched, so data bits, parity, stop bits and flow control must already be in
// ConnectState when this is called.
void ConnectFromCommandLine(const std::string& port, int32_t given) {
  ConnectState.ConnectPortName = TrimControls(port);
  ConnectState.ConnectBaud = CommandLineBaud(given);
  ConnectToChosenPort();
}
