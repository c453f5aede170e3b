/*
 * Turns pointer events into the bytes sent to the device. A button event must pass ReportsAllowed,
 * has its cell stored in the shared Mouse and is encoded for the current MouseMode. A move only
 * updates Mouse, and the wheel sends its sequences whatever the mode. Both kinds of output leave
 * through SendReport.
 */
#include "input/mouse.h"

#include <cmath>
#include <cstdio>

#include "common/mouse_mode.h"
#include "common/paste_state.h"
#include "common/screen_font_state.h"
#include "link/serial_port.h"
#include "terminal/screen.h"

TMouseState Mouse;

namespace {

void AppendDecimal(ByteString& s, int v) { s.Append(std::to_string(v)); }

// The cell under the pointer into Mouse; an unexpected sender only leaves a
// console line and the stored cell as it was.
void ComputeCell(TMouseSender sender, const std::string& senderName, double x, double y,
                 const char* eventWord) {
  switch (sender) {
    case TMouseSender::VTcursor:
      // A cursor column beyond the last counts as the last, so that CellOnScreen does not refuse
      // it.
      Mouse.MouseCol = ScreenState.CursorCol < ScreenCols ? ScreenState.CursorCol : ScreenCols;
      Mouse.MouseRow = ScreenState.CursorRow;
      break;
    case TMouseSender::Panel1:
      // floor, not truncation: a grabbed pointer just left of or above the
      // screen lies outside it and must not count as column or row 1.
      Mouse.MouseCol = int32_t(std::floor(x / CellWidth)) + 1;
      // With cells 16 high, y 15.9 is row 1 and y 16 is row 2, while y -0.5 gives row 0, which
      // CellOnScreen refuses.
      Mouse.MouseRow = int32_t(std::floor(y / CellHeight)) + 1;
      break;
    case TMouseSender::Other:
      std::printf("unexpected mouse %s event from %s\n", eventWord, senderName.c_str());
      std::fflush(stdout);
      break;
  }
}

bool ReportsAllowed(TMouseButton button) {
  return PortOnline() && MouseMode > 0 && button == TMouseButton::Left && Paste.PastePos == 0;
}

bool CellOnScreen() {
  return Mouse.MouseCol >= 1 && Mouse.MouseCol <= ScreenCols && Mouse.MouseRow >= 1 &&
         Mouse.MouseRow <= ScreenRows;
}

// Shift, Alt and Ctrl become 4, 8 and 16, leaving the two low bits to the button: Shift+Ctrl gives
// 20.
int ModifierCode(TShiftState shift) {
  return (shift & ssShift ? 4 : 0) + (shift & ssAlt ? 8 : 0) + (shift & ssCtrl ? 16 : 0);
}

// The wheel gets here without passing ReportsAllowed, so the paste and port checks are needed
// again.
void SendReport(const ByteString& report) {
  if (!report.Empty() && Paste.PastePos == 0 && PortOnline()) SendToPort(report);
}

// ESC [ M b x y with each value one byte.
ByteString SingleByteReport(int b, int col, int row) {
  ByteString s("\x1b[M");
  s.Append(uint8_t(b));
  // The offset keeps positions clear of the control characters: column 1 goes out as 33. One byte
  // reaches to position 223, as 223 + 32 = 255.
  s.Append(uint8_t(col + 32));
  s.Append(uint8_t(row + 32));
  return s;
}

// ESC [ prefix b ; col ; row final
ByteString DecimalReport(const char* prefix, int b, int col, int row, char final) {
  ByteString s("\x1b[");
  s.Append(prefix);
  AppendDecimal(s, b);
  s.Append(';');
  AppendDecimal(s, col);
  s.Append(';');
  AppendDecimal(s, row);
  s.Append(uint8_t(final));
  return s;
}

void ButtonEvent(TMouseSender sender, const std::string& senderName, TMouseButton button,
                 TShiftState shift, double x, double y, bool press) {
  if (!ReportsAllowed(button)) return;
  ComputeCell(sender, senderName, x, y, press ? "down" : "up");
  if (!CellOnScreen()) return;
  const int m = ModifierCode(shift);
  SendReport(press ? MousePressReport(MouseMode, m, Mouse.MouseCol, Mouse.MouseRow)
                   : MouseReleaseReport(MouseMode, m, Mouse.MouseCol, Mouse.MouseRow));
}

}  // namespace

// The low two hex digits of mode choose the content: 01 omits modifiers, 10 includes them. The
// high two choose the encoding: 00 single bytes, 01 decimals after "<", 10 plain decimals. Other
// modes give an empty report, which SendReport drops.
ByteString MousePressReport(uint32_t mode, int m, int col, int row) {
  switch (mode) {
    case 0x0001: return SingleByteReport(32, col, row);
    case 0x0010: return SingleByteReport(m + 32, col, row);
    case 0x0101: return DecimalReport("<", 0, col, row, 'M');
    case 0x0110: return DecimalReport("<", m, col, row, 'M');
    case 0x1001: return DecimalReport("", 32, col, row, 'M');
    case 0x1010: return DecimalReport("", m + 32, col, row, 'M');
    default: return {};
  }
}

// Low bits of 3 mean release, so Shift gives 4 + 35 = 39; the "<" form ends in a small m instead.
// Modes ending in 01 report no releases.
ByteString MouseReleaseReport(uint32_t mode, int m, int col, int row) {
  switch (mode) {
    case 0x0010: return SingleByteReport(m + 35, col, row);
    case 0x0110: return DecimalReport("<", m, col, row, 'm');
    case 0x1010: return DecimalReport("", m + 35, col, row, 'M');
    default: return {};
  }
}

void MouseMoveAt(TMouseSender sender, const std::string& senderName, double x, double y) {
  ComputeCell(sender, senderName, x, y, "move");
}

void MouseDownAt(TMouseSender sender, const std::string& senderName, TMouseButton button,
                 TShiftState shift, double x, double y) {
  ButtonEvent(sender, senderName, button, shift, x, y, true);
}

void MouseUpAt(TMouseSender sender, const std::string& senderName, TMouseButton button,
               TShiftState shift, double x, double y) {
  ButtonEvent(sender, senderName, button, shift, x, y, false);
}

// Sends one sequence per call, however large delta is; a delta of 0 sends nothing, yet the result
// is still true.
bool MouseWheelTurned(TShiftState shift, int delta) {
  const bool shifted = shift & ssShift;
  ByteString s;
  if (delta > 0) s.Assign(shifted ? "\x1b[D" : "\x1b[A");
  if (delta < 0) s.Assign(shifted ? "\x1b[C" : "\x1b[B");
  SendReport(s);
  return true;
}
