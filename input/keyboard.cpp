#include "input/keyboard.h"

#include <sys/ioctl.h>
#include <termios.h>

#include <string>
#include <vector>

#include "common/byte_string.h"
#include "common/clock.h"
#include "common/copy_mode_state.h"
#include "common/message_box.h"
#include "common/paste_state.h"
#include "common/translation.h"
#include "decoders/console_decoder.h"
#include "graphics/graphics_layer.h"
#include "graphics/screen_font.h"
#include "graphics/terminal_reset.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "link/status_line.h"
#include "link/traffic_monitor.h"
#include "terminal/screen.h"

namespace {

constexpr uint8_t ESC = 0x1B;

// Where a key string came from: the key-down and key-up strings are echoed
// with their ESC made readable, key-press characters one by one.
enum class TKeySource { KeyDown, KeyUp };

void EchoBytes(const ByteString& s) {
  for (int i = 0; i < s.Len; ++i) PutChar(s.Data[i]);
}

// Sends s to the device, or shows it on the screen while offline. Nothing
// typed is delivered while a paste runs.
void DeliverKeyString(const ByteString& s, TKeySource source) {
  if (Paste.PastePos != 0 || s.Empty()) return;
  if (PortOnline()) {
    SendToPort(s);
    return;
  }
  ByteString echo;
  if (s.Data[0] == ESC) {
    // The ESC itself draws nothing, so show the sequence as  esc"[A"  .
    echo.Append(" esc\"");
    echo.Append(s.View());
    echo.Append("\" ");
  } else if (source == TKeySource::KeyDown && s.Data[0] == 0) {
    echo.Assign("<00>");
  } else {
    echo = s;
  }
  EchoBytes(echo);
}

// Sequence of a function key released with neither Alt nor Ctrl; empty for
// the keys that send nothing.
const char* FunctionKeySequence(int key, bool shift) {
  static const char* const plain[12] = {"\x1b[11~", "\x1b[12~", "\x1b[13~", "\x1b[14~",
                                        "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~",
                                        "\x1b[20~", "\x1b[21~", "\x1b[23~", "\x1b[24~"};
  static const char* const shifted[12] = {"",         "",         "\x1b[25~", "\x1b[26~",
                                          "\x1b[28~", "\x1b[29~", "\x1b[31~", "\x1b[32~",
                                          "\x1b[33~", "\x1b[34~", "",         ""};
  if (key < VK::F1 || key > VK::F12) return "";
  return shift ? shifted[key - VK::F1] : plain[key - VK::F1];
}

// The traffic monitor shows the requests below as events, marked when the
// device refused.
void MonitorEvent(TTrafficEvent event, int result) {
  if (Port.Monitor) Port.Monitor->RecordEvent(event, result != 0);
}

// Modem lines and break act only on an open device; their failures are of
// no consequence to the user and are ignored.

void ModemLines(unsigned long request, int mask) {
  if (!PortOnline()) return;
  const int result = ModemRequest(Port.PortHandle, request, mask);
  const bool raise = request == TIOCMBIS;
  MonitorEvent(mask == TIOCM_DTR ? (raise ? TTrafficEvent::DtrRaised : TTrafficEvent::DtrDropped)
                                 : (raise ? TTrafficEvent::RtsRaised : TTrafficEvent::RtsDropped),
               result);
}

void SendBreak() {
  if (!PortOnline()) return;
  MonitorEvent(TTrafficEvent::Break, ModemRequest(Port.PortHandle, TCSBRK, 0));
}

TKeyAction AltHotkey(int key) {
  switch (key) {
    case VK::Digit0 + 1: ModemLines(TIOCMBIS, TIOCM_DTR); break;
    case VK::Digit0 + 2: ModemLines(TIOCMBIC, TIOCM_DTR); break;
    case VK::Digit0 + 3: ModemLines(TIOCMBIS, TIOCM_RTS); break;
    case VK::Digit0 + 4: ModemLines(TIOCMBIC, TIOCM_RTS); break;
    case 'A': EmptyRing(); break;
    case 'B': SendBreak(); break;
    case 'C': ClearGraphicsLayer(); break;
    case 'D': ClearTextLayer(); break;
    case 'L': return TKeyAction::ToggleLogAppend;
    case 'M': return TKeyAction::PopupMenuAtPointer;
    case 'P': return TKeyAction::PasteFromClipboard;
    case 'R':
      ResetTerminal();
      if (RxRing.Console) RxRing.Console->Reset();
      break;
    case 'U': ScreenState.CursorVisible = !ScreenState.CursorVisible; break;
    case 'Z': return TKeyAction::CancelPaste;
    case VK::Comma: return TKeyAction::BellVolumeDown;
    case VK::Period: return TKeyAction::BellVolumeUp;
    default: break;
  }
  return TKeyAction::None;
}

TKeyAction CtrlHotkey(int key) {
  switch (key) {
    case VK::Space: return PortOnline() ? TKeyAction::Disconnect : TKeyAction::Connect;
    case VK::Digit0 + 1: return TKeyAction::ToggleDoubleBuffering;
    case VK::Digit0 + 2:
      LampTest = !LampTest;
      ShowMessage(FramedMessage({LampTest ? TText::translate("Keyboard", "lamp test is ON")
                                          : TText::translate("Keyboard", "lamp test is OFF")}),
                  TMessageKind::Notice);
      break;
    case VK::Digit0 + 8: ShowMessage(InformationBoxText(), TMessageKind::Notice); break;
    default:
      if (key >= VK::F1 && key <= VK::F12)
        return TKeyAction(int(TKeyAction::Macro1) + key - VK::F1);
      break;
  }
  return TKeyAction::None;
}

// Shift with a function key that sends nothing of its own.
TKeyAction ShiftHotkey(int key) {
  switch (key) {
    case VK::F1: return TKeyAction::KeysAndAbout;
    case VK::F1 + 1: return TKeyAction::OpenSendLine;
    case VK::F12: return TKeyAction::OpenTrafficMonitor;
    case VK::F1 + 10: return TKeyAction::ShowHistoryView;  // F11
    default: return TKeyAction::None;
  }
}

// Ctrl+Shift with a function key: the screen as a picture, file transfer.
TKeyAction CtrlShiftHotkey(int key) {
  switch (key) {
    case VK::F1 + 5: return TKeyAction::SaveScreenPicture;  // F6
    case VK::F1 + 6: return TKeyAction::CopyScreenPicture;  // F7
    case VK::F1 + 7: return TKeyAction::SendFile;           // F8
    case VK::F1 + 8: return TKeyAction::ReceiveFile;        // F9
    default: return TKeyAction::None;
  }
}

}  // namespace

int ModemRequestIoctl(int handle, unsigned long request, int value) {
  // The open port, whatever its kind (a network port acts on the far side).
  if (Port.Device && handle == Port.PortHandle) return PortModemRequest(request, value);
  if (request == TCSBRK) return ioctl(handle, request, value);
  return ioctl(handle, request, &value);  // the line mask goes by pointer
}
TModemRequest ModemRequest = ModemRequestIoctl;

void FormKeyDown(int& key, TShiftState shift) {
  if (CopyMode.On) {
    // Only a press seen in copy mode may end it, not the release of the
    // Enter that chose "select/copy text" in the menu.
    if (key == VK::Enter || key == VK::Escape) CopyMode.LeaveKeyPressed = true;
    return;
  }
  ByteString s;
  // Console mode's application cursor keys: ESC O instead of ESC [.
  const bool app = RxRing.Console && RxRing.Console->AppCursorKeys();
  switch (key) {
    case VK::Tab:
      s.Append(0x09);
      ScreenState.LastKeyCode = 9;
      break;
    case VK::PageUp: s.Assign("\x1b[5~"); break;
    case VK::PageDown: s.Assign("\x1b[6~"); break;
    case VK::End: s.Assign(app ? "\x1bOF" : "\x1b[4~"); break;
    case VK::Home: s.Assign(app ? "\x1bOH" : "\x1b[1~"); break;
    case VK::Left: s.Assign(app ? "\x1bOD" : "\x1b[D"); break;
    case VK::Up: s.Assign(app ? "\x1bOA" : "\x1b[A"); break;
    case VK::Right: s.Assign(app ? "\x1bOC" : "\x1b[C"); break;
    case VK::Down: s.Assign(app ? "\x1bOB" : "\x1b[B"); break;
    case VK::Insert: s.Assign("\x1b[2~"); break;
    case VK::Delete:
      s.Append(0x7F);
      ScreenState.LastKeyCode = 127;
      break;
    case VK::F10: key = 0; break;  // F10 sends its sequence on release
    default:
      // Console mode's application keypad: the keypad digits as ESC O p .. y.
      if (key >= VK::Numpad0 && key <= VK::Numpad0 + 9 && RxRing.Console &&
          RxRing.Console->AppKeypad()) {
        s.Assign("\x1bO");
        s.Append(uint8_t('p' + key - VK::Numpad0));
      }
      break;
  }
  // Later rules override earlier ones; other modifiers are not examined.
  if ((shift & ssAlt) && key == VK::Enter) {
    s.Assign("\r\n");
    ScreenState.LastKeyCode = 255;
  }
  if ((shift & ssCtrl) && key == VK::Enter) {
    s.Assign("\n");
    ScreenState.LastKeyCode = 10;
  }
  if ((shift & ssCtrl) && key == VK::Digit0) {
    s.Clear();
    s.Append(0x00);
    ScreenState.LastKeyCode = 0;
  }
  if (s.Empty()) return;
  key = 0;
  DeliverKeyString(s, TKeySource::KeyDown);
}

void FormKeyPress(uint8_t ch) {
  if (CopyMode.On) return;
  ScreenState.LastKeyCode = ch;
  if (Paste.PastePos != 0) return;
  if (PortOnline()) {
    ByteString s;
    s.Append(ch);
    SendToPort(s);
    return;
  }
  EchoTypedByte(ch);
}

void FormKeySequence(const char* sequence) {
  if (CopyMode.On) return;
  ByteString s;
  s.Assign(sequence);
  DeliverKeyString(s, TKeySource::KeyDown);
}

int MacroNumber(TKeyAction action) {
  const int n = int(action) - int(TKeyAction::Macro1) + 1;
  return n >= 1 && n <= 12 ? n : 0;
}

void EchoTypedByte(uint8_t ch) {
  if (ch <= 6 || (ch >= 14 && ch <= 31)) {
    PutChar('<');
    PutChar('0' + ch / 10);
    PutChar('0' + ch % 10);
    PutChar('>');
  } else {
    PutChar(ch);
  }
  Port.LastRxTime = NowMs();
  Port.LastTxTime = Port.LastRxTime;
}

TKeyAction FormKeyUp(int key, TShiftState shift) {
  if (CopyMode.On) {
    if ((key == VK::Enter || key == VK::Escape) && CopyMode.LeaveKeyPressed)
      return TKeyAction::LeaveCopyMode;
    return TKeyAction::None;
  }
  const bool alt = shift & ssAlt, ctrl = shift & ssCtrl, shiftKey = shift & ssShift;
  TKeyAction action = TKeyAction::None;
  ByteString s;
  if (!alt && !ctrl) s.Assign(FunctionKeySequence(key, shiftKey));
  if (alt && !ctrl && !shiftKey) action = AltHotkey(key);
  if (ctrl && !alt && !shiftKey) action = CtrlHotkey(key);
  if (shiftKey && !alt && !ctrl) action = ShiftHotkey(key);
  if (shiftKey && ctrl && !alt) action = CtrlShiftHotkey(key);
  DeliverKeyString(s, TKeySource::KeyUp);
  return action;
}

void ReportDoubleBuffering(bool on) {
  ShowMessage(FramedMessage({on ? TText::translate("Keyboard", "Double Buffering is ON")
                                : TText::translate("Keyboard", "Double Buffering is OFF")}),
              TMessageKind::Notice);
}

std::string InformationBoxText() {
  std::vector<std::string> lines = {
      ScreenFont.family().toStdString(), "",
      "(" + std::to_string(CellWidth) + " x " + std::to_string(CellHeight) + ")"};
  if (PortOnline()) {
    const int64_t d = Paste.LastPasteDuration;
    lines.insert(lines.end(),
                 {"",
                  Filled(TText::translate("Keyboard", "connected for %1"),
                         {FormatDuration(Elapsed(Port.ConnectTime))}),
                  Filled(TText::translate("Keyboard", "last RxD was %1 ago"),
                         {FormatDuration(Elapsed(Port.LastRxTime))}),
                  Filled(TText::translate("Keyboard", "last TxD was %1 ago"),
                         {FormatDuration(Elapsed(Port.LastTxTime))}),
                  "",
                  Filled(TText::translate("Keyboard", "last paste took %1.%2 seconds"),
                         {std::to_string(d / 1000), std::to_string((d % 1000) / 100)})});
    // Only a device that stopped reading for a second loses replies.
    if (ReplyDrops.Count > 0)
      lines.insert(lines.end(), {"", Filled(TText::translate("Keyboard", "%1 replies dropped"),
                                            {std::to_string(ReplyDrops.Count)})});
  }
  return FramedMessage(lines);
}
