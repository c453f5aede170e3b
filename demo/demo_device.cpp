/*
 * Turns bytes typed or sent by the terminal into queued output pieces, one byte at a time. The
 * device's Mode decides which handler takes each byte: line editing at the prompt, collecting an
 * answer, or decoding mouse reports. A finished line is executed, and a command that needs an
 * answer or mouse input changes Mode, so the bytes after it take another path. Whoever ends such a
 * wait, be it the answer, the timeout or the end of the mouse mode, returns Mode to Prompt and
 * sends the prompt that the command itself left out. Handlers share the Answer buffer, which is
 * emptied before each new use. Time is passed in, and matters just for the answer deadline.
 */
#include "demo/demo_device.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

const char Esc = '\x1b';
const char Dle = '\x10';
const std::string Csi = "\x1b[";
const std::string Prompt = "> ";
const std::string Crlf = "\r\n";

// Queues one piece at the end of Output; order of the calls is order on the screen. The pause
// follows the piece, so it delays whatever is queued next.
void Send(TDemoDevice& d, std::string bytes, int pauseMs = 0) {
  d.Output.push_back({std::move(bytes), pauseMs});
}

void SendPrompt(TDemoDevice& d) { Send(d, Prompt); }

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// a plain char above 0x7F can have.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Strips spaces but no other whitespace. Text of nothing but spaces gives an empty string, since
// the first search then finds nothing.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Non-printable bytes of a sequence as the user reads them: ESC, <0x0D> …
std::string Visible(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1b)
      out += "ESC";
    else if (c < 0x20 || c >= 0x7f) {
      // Room for "<", two hex digits, ">" and the terminating zero. A carriage return becomes
      // <0D>.
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", c);
      out += hex;
    } else
      out += static_cast<char>(c);
  }
  return out;
}

// ---- COLOURS ------------------------------------------------------------------

std::string Sgr(const std::string& params) { return Csi + params + "m"; }

std::string TestCard() {
  static const char* const Names[8] = {"black", "red",     "green", "yellow",
                                       "blue",  "magenta", "cyan",  "white"};
  // Attributes are reset before the screen is cleared and the cursor sent home, so colours left
  // over from earlier output don't carry into the card.
  std::string s = Sgr("0") + Csi + "2J" + Csi + "H";
  s += " Vantrel64 test card: 8 colours, their dim half, attributes, box drawing" + Crlf + Crlf;
  // Writes one line of eight samples. Each sample starts with 0 in its parameters and ends with a
  // reset, so no attribute leaks into the next. Dim green, for example, is sent as ESC[0;32;2m.
  auto row = [&](const char* label, const std::string& extra, bool background) {
    s += label;
    for (int c = 0; c < 8; ++c) {
      // The colour number is added to the base: 3 gives 33 as text colour and 43 as ground. As a
      // ground, 2, 3, 6 and 7 get black text and the others white, so yellow becomes "43;30" and
      // blue "44;37".
      const std::string code = std::to_string((background ? 40 : 30) + c);
      // Black text on the black ground would be invisible: give it white.
      std::string colours = background
                                ? code + (c == 7 || c == 3 || c == 6 || c == 2 ? ";30" : ";37")
                                : code + (c == 0 ? ";47" : "");
      s += Sgr("0;" + colours + extra) + Names[c] + Sgr("0") + " ";
    }
    s += Crlf;
  };
  row(" normal    30-37 ", "", false);
  row(" dim       2     ", ";2", false);
  row(" bold      1     ", ";1", false);
  row(" underline 4     ", ";4", false);
  row(" reverse   7     ", ";7", false);
  row(" ground    40-47 ", "", true);
  s += Crlf + " attributes: " + Sgr("0") + "plain " + Sgr("1") + "bold" + Sgr("0") + " " +
       Sgr("2") + "dim" + Sgr("0") + " " + Sgr("4") + "underline" + Sgr("0") + " " + Sgr("7") +
       "reverse" + Sgr("0") + " " + Sgr("1;4;33") + "bold+underline yellow" + Sgr("0") + Crlf +
       Crlf;
  // Box drawing in code page 437: single lines, double lines, shades.
  const std::string boxes[5] = {
      "\xDA\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xBF   "
      "\xC9\xCD\xCD\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xCD\xCD\xBB   \xB0\xB0\xB1\xB1\xB2\xB2\xDB\xDB",
      "\xB3 one \xB3 two \xB3   \xBA one \xBA two \xBA   shades",
      "\xC3\xC4\xC4\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC4\xC4\xB4   "
      "\xCC\xCD\xCD\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCD\xCD\xB9",
      "\xB3 six \xB3 ten \xB3   \xBA six \xBA ten \xBA",
      "\xC0\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xD9   "
      "\xC8\xCD\xCD\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xCD\xCD\xBC",
  };
  s += " box drawing (code page 437):" + Crlf;
  for (const std::string& line : boxes) s += "   " + line + Crlf;
  return s;
}

// ---- DRAW ---------------------------------------------------------------------

std::string Gfx(const std::string& command) { return std::string(1, Dle) + command + "\r"; }

// Builds the argument list with its leading space: {4, 475} gives " 4,475". The empty string marks
// the first value, which gets the space while later ones get a comma.
std::string Args(std::initializer_list<long> values) {
  std::string s;
  for (long v : values) s += (s.empty() ? " " : ",") + std::to_string(v);
  return s;
}

void QueueDrawing(TDemoDevice& d, int w, int h) {
  const int frame = 40;  // ms between frames: the terminal takes a step every 30 ms
  // Clears the layer, then traces its border from the top left corner clockwise; the last valid
  // pixel is w - 1, h - 1.
  Send(d,
       Gfx("CLEAR" + Args({0, 0, w - 1, h - 1})) + Gfx("INK" + Args({255, 255, 255, 1})) +
           Gfx("MOVETO" + Args({0, 0})) + Gfx("DRAWTO" + Args({w - 1, 0})) +
           Gfx("DRAWTO" + Args({w - 1, h - 1})) + Gfx("DRAWTO" + Args({0, h - 1})) +
           Gfx("DRAWTO" + Args({0, 0})),
       frame);
  // A fan of lines in rainbow colours from the bottom left corner.
  const int rainbow[7][3] = {{255, 0, 0},   {255, 128, 0}, {255, 255, 0}, {0, 255, 0},
                             {0, 255, 255}, {0, 0, 255},   {255, 0, 255}};
  for (int i = 0; i < 14; ++i) {
    const int* c = rainbow[i % 7];
    // Fourteen lines span a quarter turn, hence the division by 13: i = 0 gives 0 degrees and i =
    // 13 gives 90.
    const double a = i * (std::numbers::pi / 2) / 13;
    // Nine tenths of the shorter side keeps the fan inside the layer. On 800 x 480 the length is
    // 432, so the first line ends at (436, 475) and the last at (4, 43).
    const int len = std::min(w, h) * 9 / 10;
    Send(d,
         Gfx("I" + Args({c[0], c[1], c[2], 2})) +
             Gfx("L" + Args({4, h - 5, 4 + std::lround(len * std::cos(a)),
                             h - 5 - std::lround(len * std::sin(a))})),
         frame);
  }
  // Rings of arcs on the right: whole circles, then quarter arcs.
  const int cx = w * 3 / 4, cy = h / 3;
  // On a height of 480 this draws 12 rings, radius 10 to 120. Below a height of 40 the loop
  // doesn't run.
  for (int r = 10; r <= h / 4; r += 10) {
    const int* c = rainbow[(r / 10) % 7];
    Send(d,
         Gfx("INK" + Args({c[0], c[1], c[2], 1})) +
             Gfx("ARC" + Args({cx - r, cy - r, cx + r, cy + r, 45, 45})),
         frame);
  }
  // Two opposite quarter arcs, 12 pixels outside the radius h / 4 that bounds the rings.
  Send(d,
       Gfx("INK" + Args({255, 255, 255, 3})) +
           Gfx("ARC" +
               Args({cx - h / 4 - 12, cy - h / 4 - 12, cx + h / 4 + 12, cy + h / 4 + 12, 0, 90})) +
           Gfx("ARC" + Args({cx - h / 4 - 12, cy - h / 4 - 12, cx + h / 4 + 12, cy + h / 4 + 12,
                             180, 270})),
       frame);
  // A triangle outlined and flood-filled in the same ink.
  const int tx = w / 2, ty = h / 2;
  // The path returns to its starting point: the outline must be closed or the flood fill that
  // follows would run out of it.
  Send(d,
       Gfx("INK" + Args({255, 255, 0, 2})) + Gfx("M" + Args({tx, ty - h / 6})) +
           Gfx("D" + Args({tx + h / 6, ty + h / 8})) + Gfx("D" + Args({tx - h / 6, ty + h / 8})) +
           Gfx("D" + Args({tx, ty - h / 6})),
       frame * 4);
  // The seed (tx, ty) lies inside the triangle, whose tip is h / 6 above it and whose base is h /
  // 8 below.
  Send(d, Gfx("FILL" + Args({tx, ty})), frame * 4);
  // A wave of points at the bottom right, then scrolled to the right step by step.
  const int band = h - h / 6;
  // All the points are gathered into one string and sent as a single piece, so no pause falls
  // between them.
  std::string wave = Gfx("INK" + Args({0, 255, 0, 1}));
  const int left = w * 11 / 20;  // clear of the fan
  for (int x = left; x < w - 4; x += 3)
    wave += Gfx("P" + Args({x, band + std::lround((h / 14) * std::sin(x / 18.0))}));
  Send(d, wave, frame);
  // The band scrolled reaches h / 12 above and below the wave's centre line, more than its swing
  // of h / 14: on a height of 480 that is 40 against 34. Sixteen steps of 6 move it 96 pixels.
  for (int i = 0; i < 16; ++i)
    Send(d, Gfx("SCROLL" + Args({left, band - h / 12, w - 2, band + h / 12, 6, 0})), frame);
}

// ---- MOUSE --------------------------------------------------------------------

struct TMouseEncoding {
  const char* Sets;  // the private modes switched on, in order
  const char* Name;
};
// In each entry the first mode selects which events are reported and the second, if there is one,
// how the numbers are written. The count 6 is repeated in the "/6" text and in the step to the
// next encoding, so a new entry has to change all three.
const TMouseEncoding MouseEncodings[6] = {
    {"\x1b[?9h", "presses only, single bytes (ESC[?9h)"},
    {"\x1b[?1000h", "presses and releases, single bytes (ESC[?1000h)"},
    {"\x1b[?9h\x1b[?1006h", "presses only, \"<\" decimal (ESC[?9h ESC[?1006h)"},
    {"\x1b[?1000h\x1b[?1006h", "presses and releases, \"<\" decimal (ESC[?1000h ESC[?1006h)"},
    {"\x1b[?9h\x1b[?1015h", "presses only, plain decimal (ESC[?9h ESC[?1015h)"},
    {"\x1b[?1000h\x1b[?1015h", "presses and releases, plain decimal (ESC[?1000h ESC[?1015h)"},
};
const char* const MouseOff = "\x1b[?9l\x1b[?1000l\x1b[?1006l\x1b[?1015l";

// Switches every mode off before setting the chosen ones, because modes from the previous encoding
// would otherwise stay on and mix with the new.
void ShowMouseEncoding(TDemoDevice& d) {
  Send(d, std::string(MouseOff) + MouseEncodings[d.MouseEncoding].Sets + "Mouse " +
              std::to_string(d.MouseEncoding + 1) + "/6: " + MouseEncodings[d.MouseEncoding].Name +
              Crlf);
}

// Tests three bits of the button code: 20 is 4 + 16 and gives " Shift Ctrl". Other bits are
// ignored, so callers needn't mask them out.
std::string Modifiers(int code) {
  std::string s;
  if (code & 4) s += " Shift";
  if (code & 8) s += " Alt";
  if (code & 16) s += " Ctrl";
  return s;
}

// Splits at semicolons and skips whatever else isn't a digit, so prefixes and final letters
// needn't be removed: "0;10;5M" gives 0, 10, 5. The result has at least one element, and an empty
// field counts as 0.
std::vector<long> Numbers(std::string_view text) {
  std::vector<long> out(1, 0);
  for (char c : text) {
    if (c == ';')
      out.push_back(0);
    else if (std::isdigit(static_cast<unsigned char>(c)) && out.back() < 100000)
      out.back() = out.back() * 10 + (c - '0');
  }
  return out;
}

// Formats one report line, ending in CR LF. The longest modifier text, " Shift Alt Ctrl", has 15
// characters and fits the 16-wide field, so the raw bytes line up.
std::string Report(bool press, long col, long row, int mods, std::string_view raw) {
  char line[96];
  std::snprintf(line, sizeof line, "  %-7s col %2ld row %2ld%-16s ", press ? "press" : "release",
                col, row, Modifiers(mods).c_str());
  return line + Visible(raw) + Crlf;
}

// A complete sequence collected in Answer, or false while more is needed.
bool MouseSequenceDone(TDemoDevice& d, std::string& shown) {
  const std::string& a = d.Answer;
  if (a.size() < 3) return false;
  // This form has to be tested before the search for a final byte: "M" is itself in the final
  // range, yet three more bytes follow it.
  if (a[2] == 'M') {  // single bytes: button, column, row, each plus 32
    if (a.size() < 6) return false;
    // Bytes 32, 42, 37 mean button 0, column 10, row 5. The casts to unsigned char keep positions
    // whose byte is above 127 from turning negative.
    const int b = static_cast<unsigned char>(a[3]) - 32;
    std::string raw = "ESC[M " + std::to_string(b + 32) + " " +
                      std::to_string(static_cast<unsigned char>(a[4])) + " " +
                      std::to_string(static_cast<unsigned char>(a[5]));
    // The low two bits equal to 3 mean a release, which in this form doesn't say which button. The
    // raw text is passed empty and inserted afterwards, as the bytes read better as decimal
    // numbers.
    shown = Report((b & 3) != 3, static_cast<unsigned char>(a[4]) - 32L,
                   static_cast<unsigned char>(a[5]) - 32L, b & ~3, "");
    // The line ends in CR LF, so inserting two characters before its end puts the raw values on
    // the same line.
    shown.insert(shown.size() - 2, raw);
    return true;
  }
  const unsigned char last = static_cast<unsigned char>(a.back());
  // A final byte in 0x40..0x7E completes the sequence; digits, ";" and "<" all lie below that
  // range, so they keep the collection going.
  if (last < 0x40 || last > 0x7e || a.size() == 2) return false;
  const bool sgr = a[2] == '<';
  const std::vector<long> n = Numbers(std::string_view(a).substr(sgr ? 3 : 2));
  // With "<", the letter tells press (M) from release (m) and the button code is used as it comes.
  // Without it, 32 is subtracted first: ESC[32;10;5M is a press at column 10, row 5, and 35 in the
  // first field is a release.
  if ((last == 'M' || (sgr && last == 'm')) && n.size() == 3) {
    if (sgr)
      shown = Report(last == 'M', n[1], n[2], static_cast<int>(n[0]), a);
    else
      shown = Report(((n[0] - 32) & 3) != 3, n[1], n[2], static_cast<int>(n[0] - 32) & ~3, a);
  } else if (a.size() == 3 && last >= 'A' && last <= 'D') {
    static const char* const keys[4] = {"up (wheel up)", "down (wheel down)",
                                        "right (Shift+wheel down)", "left (Shift+wheel up)"};
    shown = std::string("  cursor key ") + keys[last - 'A'] + "  " + Visible(a) + Crlf;
  } else {
    shown = "  other sequence " + Visible(a) + Crlf;
  }
  return true;
}

// Switches the reports off before the prompt returns, as the prompt's line editor doesn't decode
// them.
void EndMouse(TDemoDevice& d) {
  d.Mode = TDemoMode::Prompt;
  d.Answer.clear();
  Send(d, std::string(MouseOff) + "Mouse reports off." + Crlf);
  SendPrompt(d);
}

// Once a sequence has begun, every byte belongs to it, so a "q" or space inside a report isn't
// taken as a command. After a lone ESC the next byte decides whether it is a key or a report.
void MouseByte(TDemoDevice& d, char c) {
  if (!d.Answer.empty() || c == Esc) {
    d.Answer += c;
    if (d.Answer.size() >= 2 && d.Answer[1] != '[') {  // ESC and a key: shown, not a report
      Send(d, "  key " + Visible(d.Answer) + Crlf);
      d.Answer.clear();
      return;
    }
    std::string shown;
    if (MouseSequenceDone(d, shown)) {
      Send(d, shown);
      // Emptying Answer is what makes the next byte count as a command or a new start again.
      d.Answer.clear();
    } else if (d.Answer.size() > 32) {
      // Bounds the collection: a sequence with no final byte is given up at 33 bytes, so it can't
      // hold the mode's keys captive.
      Send(d, "  too long: " + Visible(d.Answer) + Crlf);
      d.Answer.clear();
    }
    return;
  }
  if (c == ' ') {
    d.MouseEncoding = (d.MouseEncoding + 1) % 6;
    ShowMouseEncoding(d);
  } else if (c == '\r' || c == 'q' || c == 'Q') {
    EndMouse(d);
  }
}

// ---- answers ------------------------------------------------------------------

void AwaitAnswer(TDemoDevice& d, TDemoMode mode, int64_t now) {
  // Sets the mode, an empty buffer and the deadline together. The deadline is fixed here and isn't
  // extended by bytes that arrive: asked at 1000 ms, the wait ends at 2500.
  d.Mode = mode;
  d.Answer.clear();
  d.AnswerDeadline = now + DemoAnswerTimeoutMs;
}

// Collects until the answer is complete or 24 bytes long, reports it, then returns to the prompt.
// Malformed answers take the same way out, so no answer can leave the device waiting.
void AnswerByte(TDemoDevice& d, char c) {
  d.Answer += c;
  if (d.Mode == TDemoMode::AwaitCursor) {
    if (d.Answer[0] != Esc) {  // not an answer: typed ahead, dropped
      d.Answer.clear();
      return;
    }
    const unsigned char b = static_cast<unsigned char>(c);
    // At least three bytes are required because the "[" of ESC[ is itself in the final range and
    // would end the answer too soon.
    const bool final = d.Answer.size() >= 3 && b >= 0x40 && b <= 0x7e;
    if (!final && d.Answer.size() < 24) return;
    const std::vector<long> n = Numbers(std::string_view(d.Answer).substr(2));
    // ESC[5;12R gives 5 and 12, row first. The prefix, the final R and the count of two must all
    // match.
    if (c == 'R' && d.Answer.rfind(Csi, 0) == 0 && n.size() == 2)
      Send(d, "Cursor at row " + std::to_string(n[0]) + ", column " + std::to_string(n[1]) +
                  " (answer " + Visible(d.Answer) + ")" + Crlf);
    else
      Send(d, "Unexpected answer " + Visible(d.Answer) + Crlf);
  } else {  // AwaitSize: "<width>, <height>" and CR
    if (c != '\r' && d.Answer.size() < 24) return;
    const std::vector<long> n = Numbers(d.Answer);
    const size_t comma = d.Answer.find(", ");
    if (c == '\r' && comma != std::string::npos && n.size() == 1) {
      // The halves on either side of the comma are parsed apart, since Numbers splits at ";" alone
      // and would run the digits of both together. The count of 1 tested above therefore just
      // means no semicolon.
      const long w = Numbers(std::string_view(d.Answer).substr(0, comma))[0];
      const long h = Numbers(std::string_view(d.Answer).substr(comma + 2))[0];
      if (d.DrawAfterSize) {
        d.Mode = TDemoMode::Prompt;
        // Clamped before the narrowing to int, as a parsed value can be as large as 999999. The
        // message below still shows the size as answered.
        QueueDrawing(d, static_cast<int>(std::clamp(w, 16L, 4000L)),
                     static_cast<int>(std::clamp(h, 16L, 4000L)));
        Send(d, "Drawn on a " + std::to_string(w) + " x " + std::to_string(h) +
                    " layer. Menu \"clear/reset\" > \"graphics layer\" clears it." + Crlf);
      } else {
        // Assumes a screen of 80 columns and 24 rows: 800 x 480 gives cells of 10 x 20.
        Send(d, "Graphics layer " + std::to_string(w) + " x " + std::to_string(h) +
                    " pixels: cells of " + std::to_string(w / 80) + " x " + std::to_string(h / 24) +
                    " (answer " + Visible(d.Answer) + ")" + Crlf);
      }
    } else {
      Send(d, "Unexpected answer " + Visible(d.Answer) + Crlf);
    }
  }
  d.Mode = TDemoMode::Prompt;
  d.Answer.clear();
  SendPrompt(d);
}

// ---- the prompt ---------------------------------------------------------------

void Help(TDemoDevice& d) {
  Send(d, "Commands (upper or lower case):" + Crlf + "  HELP      this list" + Crlf +
              "  COLOURS   a test card: every colour, attribute and box-drawing character" + Crlf +
              "  DRAW      an animation on the graphics layer: lines, arcs, fill, scrolling" +
              Crlf + "  SIZE      asks the graphics layer's size (DLE ?) and prints the answer" +
              Crlf +
              "  MOUSE     mouse reports in each encoding, decoded (SPACE next, ENTER ends)" +
              Crlf + "  BELL      rings the terminal's bell" + Crlf +
              "  CURSOR    asks the cursor position (ESC[6n) and prints the answer" + Crlf +
              "  10 TEXT   stores program line 10 (a number alone deletes it); paste a" + Crlf +
              "            numbered program to see the paste engine's line mode" + Crlf +
              "  LIST      prints the stored program; NEW forgets it; RUN runs its PRINTs" + Crlf);
}

// Expects a line that starts with a digit, which Execute has checked; std::stoi would throw on an
// empty string. Storing or deleting sends no prompt, while the error paths do, so Execute returns
// without adding one.
void ProgramLine(TDemoDevice& d, const std::string& line) {
  size_t digits = 0;
  while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
  // The digit count is tested first so that std::stoi sees at most 99999, which fits an int.
  // Leading zeros count too: 000010 is refused.
  if (digits > 5 || std::stoi(line.substr(0, digits)) > DemoMaxLineNumber) {
    Send(d, "?Line number out of range" + Crlf);
    SendPrompt(d);
    return;
  }
  const int number = std::stoi(line.substr(0, digits));
  const std::string text = Trim(line.substr(digits));
  if (text.empty()) {
    // Erasing a number that isn't stored does nothing and gives no error.
    d.Program.erase(number);
  } else if (d.Program.size() >= DemoProgramCapacity && !d.Program.count(number)) {
    Send(d, "?Out of memory" + Crlf);
    SendPrompt(d);
  } else {
    // With the program full, an existing line can still be replaced, because the capacity test
    // lets known numbers through.
    d.Program[number] = text;  // stored silently, as a BASIC board does
  }
}

// RUN: the board knows one statement, PRINT with a quoted text or a whole
// number; anything else stops the run with the line it is in.
void RunProgram(TDemoDevice& d) {
  // The map is ordered by key, so lines run in ascending number whatever order they were typed in.
  for (const auto& [number, text] : d.Program) {
    const std::string upper = Upper(text);
    // The keyword is matched in upper case, but the argument is cut from the original text so that
    // quoted text keeps its case. No space is required: PRINT5 prints 5.
    std::string argument = upper.rfind("PRINT", 0) == 0 ? Trim(text.substr(5)) : "";
    // The length test keeps a single quote mark from counting as both the opening and the closing
    // one.
    const bool quoted = argument.size() >= 2 && argument.front() == '"' && argument.back() == '"';
    const bool digits = !argument.empty() && argument.size() <= 9 &&
                        std::all_of(argument.begin(), argument.end(), [](char c) {
                          return std::isdigit(static_cast<unsigned char>(c));
                        });
    if (upper.rfind("PRINT", 0) != 0 || (!quoted && !digits)) {
      Send(d, "?Syntax error in " + std::to_string(number) + Crlf);
      return;
    }
    // Numbers are echoed as typed, not converted: 007 prints as 007.
    Send(d, (quoted ? argument.substr(1, argument.size() - 2) : argument) + Crlf);
  }
}

// Commands that finish at once fall through to the prompt at the end. Those that wait for an
// answer or enter the mouse mode return early, since a prompt now would appear in the middle of
// the exchange.
void Execute(TDemoDevice& d, const std::string& typed, int64_t now) {
  const std::string line = Trim(typed);
  if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) {
    ProgramLine(d, line);
    return;
  }
  const std::string command = Upper(line);
  if (command.empty()) {
  } else if (command == "HELP" || command == "?") {
    Help(d);
  } else if (command == "COLOURS" || command == "COLORS") {
    Send(d, TestCard());
  } else if (command == "DRAW" || command == "SIZE") {
    // The same size query serves both commands; this flag tells AnswerByte whether to draw or
    // print once the answer is in.
    d.DrawAfterSize = command == "DRAW";
    Send(d, Gfx("?"));
    AwaitAnswer(d, TDemoMode::AwaitSize, now);
    return;
  } else if (command == "CURSOR") {
    Send(d, "Asking where the cursor is: ");
    // Sent after the text above, so the position asked for is the one behind that text.
    Send(d, Csi + "6n");
    AwaitAnswer(d, TDemoMode::AwaitCursor, now);
    return;
  } else if (command == "MOUSE") {
    d.Mode = TDemoMode::Mouse;
    d.MouseEncoding = 0;
    d.Answer.clear();
    Send(d, "Click the screen with the left button; SPACE: next encoding, ENTER: end." + Crlf);
    ShowMouseEncoding(d);
    return;
  } else if (command == "BELL") {
    Send(d, "\aBell (BEL, 0x07)." + Crlf);
  } else if (command == "LIST") {
    for (const auto& [number, text] : d.Program)
      Send(d, std::to_string(number) + " " + text + Crlf);
  } else if (command == "RUN") {
    RunProgram(d);
  } else if (command == "NEW") {
    d.Program.clear();
  } else {
    Send(d, "?Unknown command " + line.substr(0, 40) + " - type HELP" + Crlf);
  }
  SendPrompt(d);
}

// Edits the line and echoes it: what the user sees typed comes from here. Escape sequences are
// swallowed first, so a cursor key (ESC, "[", "A") takes the state through 1, 2 and back to 0
// without adding to the line.
void PromptByte(TDemoDevice& d, char c, int64_t now) {
  const unsigned char b = static_cast<unsigned char>(c);
  if (d.EscapeState == 1) {  // ESC and one byte, or the start of ESC[
    d.EscapeState = c == '[' ? 2 : 0;
    return;
  }
  if (d.EscapeState == 2) {  // keys such as the cursor keys: swallowed to the final byte
    if (b >= 0x40 && b <= 0x7e) d.EscapeState = 0;
    return;
  }
  if (c == Esc) {
    d.EscapeState = 1;
  } else if (c == '\r') {
    Send(d, Crlf);
    const std::string line = d.Line;
    // The line is copied and emptied before it runs, so whatever mode the command leaves behind,
    // the next line starts empty.
    d.Line.clear();
    Execute(d, line, now);
  } else if (c == '\b' || b == 0x7f) {
    if (!d.Line.empty()) {
      d.Line.pop_back();
      // Steps back, overwrites the character with a space and steps back again. On an empty line
      // nothing is sent, which protects the prompt from being erased.
      Send(d, "\b \b");
    }
  } else if (c == '\x03') {  // Ctrl+C abandons the line
    d.Line.clear();
    Send(d, "^C" + Crlf);
    SendPrompt(d);
  } else if (b >= 0x20 && b < 0x7f) {
    if (d.Line.size() >= DemoLineCapacity) {
      Send(d, "\a");
    } else {
      d.Line += c;
      Send(d, std::string(1, c));
    }
  }
  // LF (after a CR), TAB and the other control bytes are ignored.
}

}  // namespace

// Resets the input state but keeps the stored program and any output already queued. Answer may
// stay as it is, because each command that uses it empties it first.
void DemoGreet(TDemoDevice& d) {
  d.Mode = TDemoMode::Prompt;
  d.Line.clear();
  d.EscapeState = 0;
  Send(d, Crlf + "Vantrel64 demo device, " + std::to_string(d.Baud) +
              " baud. Type HELP and press Enter." + Crlf);
  SendPrompt(d);
}

void DemoReceive(TDemoDevice& d, std::string_view bytes, int64_t now) {
  for (char c : bytes) {
    // Mode is read anew for each byte, because a CR can change it halfway through a chunk and the
    // rest must then go to the new handler.
    switch (d.Mode) {
      case TDemoMode::Prompt: PromptByte(d, c, now); break;
      case TDemoMode::AwaitCursor:
      case TDemoMode::AwaitSize: AnswerByte(d, c); break;
      case TDemoMode::Mouse: MouseByte(d, c); break;
    }
  }
}

// Has no effect outside the two waiting modes, so it can be called at any time. Without regular
// calls, an unanswered query would keep the prompt from coming back.
void DemoTick(TDemoDevice& d, int64_t now) {
  if ((d.Mode == TDemoMode::AwaitCursor || d.Mode == TDemoMode::AwaitSize) &&
      now >= d.AnswerDeadline) {
    d.Mode = TDemoMode::Prompt;
    d.Answer.clear();
    Send(d, Crlf + "No answer: the terminal answers only while connected and not pasting." + Crlf);
    SendPrompt(d);
  }
}

// Joins the pieces in order; their pauses are dropped.
std::string DemoTakeOutput(TDemoDevice& d) {
  std::string all;
  for (const TDemoOutput& piece : d.Output) all += piece.Bytes;
  d.Output.clear();
  return all;
}
