/*
 * Turns the state of the link, the screen, the log and a running paste into the texts, colours and
 * visibility held in StatusLine. Most field steps format a text and pass it to SetText, whose
 * comparison with the stored text becomes the step's result, so an unchanged field costs the
 * window no update. Visibility is set separately and does not influence that result. Two steps
 * also write to Port: the caption step clears the name and rate of a lost connection, and the
 * modem-line step records that a device has no such lines.
 */
#include "link/status_line.h"

#include <sys/ioctl.h>

#include <cerrno>
#include <cstdio>

#include "common/clock.h"
#include "common/log_sink.h"
#include "common/paste_state.h"
#include "common/translation.h"
#include "decoders/vt_decoder.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "terminal/screen.h"

const char* const OfflineCaption = "Vantrel (LINUX)   (build: 12-july-2021)   RC5";

TStatusLine InitialStatusLine() {
  TStatusLine s;
  const struct {
    const char* text;
    uint32_t rgb;
  } initial[9] = {{"", 0},
                  {"00 row=01 col=01 key=00", RgbSilver},
                  {"00000", RgbSilver},
                  {"00000", RgbSilver},
                  {"00%", RgbGrey},
                  {"online", RgbLime},
                  {"logging", RgbYellow},
                  {"[000000]", RgbAqua},
                  {"dtr rts cts dsr", RgbSilver}};
  // Entry 0 is only a filler that lets the table's index equal the label number, so the loop
  // starts at 1.
  for (int i = 1; i <= 8; ++i) {
    s.Field[i].Text = initial[i].text;
    s.Field[i].Rgb = initial[i].rgb;
  }
  return s;
}

TStatusLine StatusLine = InitialStatusLine();
bool LampTest = false;

namespace {

bool SetText(int field, const std::string& text) {
  if (StatusLine.Field[field].Text == text) return false;
  StatusLine.Field[field].Text = text;
  return true;
}

// The lamp test makes link-dependent fields visible even offline; their texts are kept up to date
// while hidden.
bool LinkShown() { return PortOnline() || LampTest; }

}  // namespace

bool StatusCaptionStep(const std::string& waitingFor) {
  // The awaited path counts only while offline, so a change of it during a connection does not
  // rebuild the caption.
  const std::string waiting = PortOnline() ? std::string() : waitingFor;
  const int state = PortOnline() ? 1 : 0;
  // PreviousPortState starts at -1, which matches neither 0 nor 1, so the first call always fills
  // in caption and title.
  if (state == StatusLine.PreviousPortState && waiting == StatusLine.PreviousWaitingFor)
    return false;
  StatusLine.PreviousPortState = state;
  StatusLine.PreviousWaitingFor = waiting;
  if (!PortOnline()) {
    StatusLine.Caption = OfflineCaption;
    StatusLine.AppTitle = TText::translate("StatusLine", "offline");
    if (!waiting.empty()) {
      StatusLine.AppTitle = Filled(TText::translate("StatusLine", "waiting for %1"), {waiting});
      StatusLine.Caption = StatusLine.AppTitle + "   " + OfflineCaption;
    }
    // This runs only when the link state or the awaited path changed, not on every offline tick.
    Port.PortName.clear();
    Port.PortBaud = 0;
  } else {
    const std::string suffix = LineSuffix(Port.PortLine);
    const std::string port =
        Port.PortName + ":" + std::to_string(Port.PortBaud) + (suffix.empty() ? "" : " " + suffix);
    StatusLine.Caption = port + "   Vantrel (LINUX)   (build: 12-july-2021)   RC5";
    StatusLine.AppTitle = port;
    StatusLine.Field[5].Rgb = RgbLime;
  }
  return true;
}

bool StatusLabel1Step() {
  // Formatted only when one of its values changed: it runs every 15 ms.
  const uint64_t values = uint64_t(ScreenState.LastByte) | uint64_t(ScreenState.LastKeyCode) << 8 |
                          uint64_t(uint16_t(ScreenState.CursorRow)) << 16 |
                          uint64_t(uint16_t(ScreenState.CursorCol)) << 32;
  StatusLine.Field[1].Visible = true;
  if (values == StatusLine.Label1Values) return false;
  // The key packs the last byte in bits 0-7, the key code from bit 8, the row from bit 16 and the
  // column from bit 32. Byte 41, key 0D, row 5, column 12 give 0xC00050D41. The 16-bit casts keep
  // a negative row or column from spilling into its neighbours.
  StatusLine.Label1Values = values;
  char text[64];
  std::snprintf(text, sizeof text, "%.2X row=%.2d col=%.2d key=%.2X", ScreenState.LastByte,
                int(ScreenState.CursorRow), int(ScreenState.CursorCol), ScreenState.LastKeyCode);
  std::string s = text;
  // Key code 0xFF stands for the key that sends CR LF.
  if (s.size() >= 2 && s.compare(s.size() - 2, 2, "FF") == 0) s.replace(s.size() - 2, 2, "\\n");
  StatusLine.Field[1].Visible = true;
  return SetText(1, s);
}

std::string FormatSinceText(int64_t t) {
  if (t < 0) t = 0;  // a clock stamp from the future reads as "just now"
  char d[32];
  // Five padded digits put the tens of seconds in d[0] and the tenths in d[2]: 12345 ms gives
  // "12.3s". Tenths are cut, not rounded, so 59999 ms still reads "59.9s" and never "60.0s".
  if (t < 60000) {
    std::snprintf(d, sizeof d, "%.5d", int(t));
    return std::string{d[0], d[1], '.', d[2], 's'};
  }
  if (t < 3600000) {
    // Two digits of minutes are followed by five of leftover milliseconds: 125000 ms becomes
    // "0205000", of which the first four digits make "02:05".
    std::snprintf(d, sizeof d, "%.2d%.5d", int(t / 60000), int(t % 60000));
    return std::string{d[0], d[1], ':', d[2], d[3]};
  }
  return " >1h ";
}

bool StatusLabel2Step() {
  const bool changed = SetText(2, FormatSinceText(Elapsed(Port.LastRxTime)));
  StatusLine.Field[2].Visible = LinkShown();
  return changed;
}

bool StatusLabel3Step() {
  const bool changed = SetText(3, FormatSinceText(Elapsed(Port.LastTxTime)));
  StatusLine.Field[3].Visible = LinkShown();
  return changed;
}

bool StatusLabel4Step() {
  const int32_t usage = UsageUpdate();
  char text[16];
  std::snprintf(text, sizeof text, "%.2d%%", int(usage));
  const bool changed = SetText(4, text);
  // The colour depends on the same figure as the text, so it needs setting only when the text
  // changes; 45 gives yellow. Until the first change the field keeps its initial grey.
  if (changed) {
    StatusLine.Field[4].Rgb = usage < 10   ? RgbSilver
                              : usage < 40 ? RgbAqua
                              : usage < 70 ? RgbYellow
                                           : RgbRed;
  }
  StatusLine.Field[4].Visible = LinkShown();
  return changed;
}

bool StatusLabel5And6Step(bool waiting) {
  // An open link overrides the caller's flag, so "waiting" cannot be shown while online.
  waiting = waiting && !PortOnline();
  const bool changed = SetText(5, waiting ? "waiting" : "online");
  if (changed) StatusLine.Field[5].Rgb = waiting ? RgbOrange : RgbLime;
  StatusLine.Field[5].Visible = LinkShown() || waiting;
  StatusLine.Field[6].Visible = Log.Logging || LampTest;
  return changed;
}

bool StatusLabel7Step() {
  std::string text = "000000";
  if (PasteInProgress()) {
    // The + 1 counts the byte at PastePos as still to go: length 10 at position 3 leaves 8. The
    // clamp keeps the number within the field's six digits.
    int64_t left = int64_t(Paste.PasteLength) - Paste.PastePos + 1;
    left = left < 0 ? 0 : left > 999999 ? 999999 : left;
    char buf[16];
    std::snprintf(buf, sizeof buf, "[%.6d]", int(left));
    text = buf;
  }
  const bool changed = SetText(7, text);
  if (changed)
    StatusLine.Field[7].Rgb = Elapsed(VtDecoder.LastSequenceTime) > 500 ? RgbLime : RgbAqua;
  StatusLine.Field[7].Visible = PasteInProgress() || LampTest;
  return changed;
}

std::string ModemLinesText(int bits) {
  std::string s;
  s += bits & TIOCM_DTR ? "DTR " : "dtr ";
  s += bits & TIOCM_RTS ? "RTS " : "rts ";
  s += bits & TIOCM_CTS ? "CTS " : "cts ";
  s += bits & TIOCM_DSR ? "DSR" : "dsr";
  return s;
}

bool StatusLabel8Step() {
  // The hashes mean offline and are seen only during a lamp test; question marks mean the port is
  // open but its lines could not be read.
  std::string text = "### ### ### ###";
  if (PortOnline()) {
    int bits = 0;
    text = "??? ??? ??? ???";
    if (Port.ModemLinesUnsupported) {
      // A device that has no modem lines (a pseudo-terminal) is not asked
      // again until the next connection.
    } else if (const int error = PortModemBits(bits); error == 0) {
      text = ModemLinesText(bits);
    } else if (error == ENOTTY || error == EINVAL) {
      // Only these two errors stop the polling. After another error the flag stays clear and the
      // next tick asks again.
      Port.ModemLinesUnsupported = true;
    }
  }
  const bool changed = SetText(8, text);
  StatusLine.Field[8].Visible = LinkShown();
  return changed;
}

// Each division takes out the largest unit and the remainder goes on to the next, so 90061000 ms
// gives "1 day, 01h 01m 01s". The first nonzero unit picks the format, and the units after it are
// padded to two digits. Milliseconds appear only below one second: 1999 ms reads "1 second".
std::string FormatDuration(int64_t ms) {
  if (ms < 0) ms = 0;
  const long long days = ms / 86400000;
  ms %= 86400000;
  const int hours = int(ms / 3600000);
  ms %= 3600000;
  const int minutes = int(ms / 60000);
  ms %= 60000;
  const int seconds = int(ms / 1000);
  const int millis = int(ms % 1000);
  const auto two = [](int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2d", n);
    return std::string(text);
  };
  if (days == 1)
    return Filled(TText::translate("StatusLine", "%1 day, %2h %3m %4s"),
                  {"1", two(hours), two(minutes), two(seconds)});
  if (days != 0)
    return Filled(TText::translate("StatusLine", "%1 days, %2h %3m %4s"),
                  {std::to_string(days), two(hours), two(minutes), two(seconds)});
  if (hours != 0)
    return Filled(TText::translate("StatusLine", "%1h %2m %3s"),
                  {std::to_string(hours), two(minutes), two(seconds)});
  if (minutes != 0)
    return Filled(TText::translate("StatusLine", "%1m %2s"),
                  {std::to_string(minutes), two(seconds)});
  if (seconds == 1) return TText::translate("StatusLine", "1 second");
  if (seconds != 0)
    return Filled(TText::translate("StatusLine", "%1 seconds"), {std::to_string(seconds)});
  return Filled(TText::translate("StatusLine", "%1 ms"), {std::to_string(millis)});
}
