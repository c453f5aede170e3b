/*
 * Plays keystrokes into the three key handlers, FormKeyDown, FormKeyPress and FormKeyUp, and
 * checks what comes of them: bytes at the far end of a pseudo-terminal, text echoed on the screen,
 * or an action returned for the window to carry out. With a port open, typed keys go to the
 * device; with none, they are echoed on the screen instead. Port, paste, screen and copy-mode
 * state is global, so the fixtures reset it around each test. The order of the three calls
 * matters, since the key-down decides whether a character event follows. A last test checks the
 * duration texts used for link times.
 */
#include "input/keyboard.h"

#include <gtest/gtest.h>

#include "app/copy_mode.h"
#include "app/paste_engine.h"
#include "common/bell_state.h"
#include "common/clock.h"
#include "graphics/graphics_layer.h"
#include "graphics/screen_font.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "link/status_line.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"
#include "terminal/screen.h"

namespace {

constexpr TShiftState None = 0, Shift = ssShift, Alt = ssAlt, Ctrl = ssCtrl;

// A key pressed and released the way the window hands it on: key-down, the
// character unless swallowed, key-up.
struct Typist {
  // FormKeyDown takes the key by reference and sets it to 0 to swallow it, so a copy is passed. A
  // swallowed key gets no character event, but FormKeyUp still receives the original code: F10 is
  // zeroed on the way down and yet sends on release. The default ch of -1 means the key produces
  // no character; 0 is a real one.
  TKeyAction Key(int key, TShiftState shift = None, int ch = -1) {
    int k = key;
    FormKeyDown(k, shift);
    if (k != 0 && ch >= 0) FormKeyPress(uint8_t(ch));
    return FormKeyUp(key, shift);
  }
};

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    LampTest = false;
    CopyMode = TCopyMode{};
  }
  void TearDown() override { ResetAllState(); }
  Typist type;
};

class KeyboardOnline : public Keyboard {
 protected:
  // The reset has to come before OpenPort, as it works on the same global state the open port
  // lives in. If the port does not open, the fatal assertion keeps the test body from running. The
  // drain discards anything that arrived during opening, so the first check sees typed bytes
  // alone.
  void SetUp() override {
    Keyboard::SetUp();
    OpenPort(device.SlavePath, 38400, 8, 0, 1);
    ASSERT_TRUE(PortOnline());
    device.Drain(10);
  }
  // Destroyed only after TearDown has run, so the reset there happens while the pseudo-terminal
  // still exists.
  PtyPair device;
};

struct KeyCase {
  int Key;
  TShiftState Shift;
  const char* Bytes;
  // Given explicitly because Bytes may hold a NUL: Ctrl+0 sends one zero byte, which a C-string
  // length would count as 0.
  int Length;
  int LastKeyCode;  // -1: unchanged
};

TEST_F(KeyboardOnline, KeyDownSendsSpecialKeysOnceAndSwallowsThem) {
  const KeyCase cases[] = {
      {9, None, "\t", 1, 9},         {33, None, "\x1b[5~", 4, -1}, {34, None, "\x1b[6~", 4, -1},
      {35, None, "\x1b[4~", 4, -1},  {36, None, "\x1b[1~", 4, -1}, {37, None, "\x1b[D", 3, -1},
      {38, None, "\x1b[A", 3, -1},   {38, Shift, "\x1b[A", 3, -1}, {38, Ctrl, "\x1b[A", 3, -1},
      {39, None, "\x1b[C", 3, -1},   {40, None, "\x1b[B", 3, -1},  {45, None, "\x1b[2~", 4, -1},
      {46, None, "\x7f", 1, 127},    {13, Alt, "\r\n", 2, 255},    {13, Ctrl, "\n", 1, 10},
      {13, Ctrl | Alt, "\n", 1, 10}, {48, Ctrl, "\0", 1, 0},       {48, Ctrl | Shift, "\0", 1, 0},
  };
  for (const KeyCase& c : cases) {
    // A marker that no row of the table expects, so a key that leaves LastKeyCode alone can be
    // told from one that writes it. Alt+Enter must replace it with 255, an arrow must leave 0x55.
    ScreenState.LastKeyCode = 0x55;
    int key = c.Key;
    FormKeyDown(key, c.Shift);
    EXPECT_EQ(key, 0) << c.Key;
    EXPECT_EQ(device.Drain(), std::string(c.Bytes, size_t(c.Length))) << c.Key;
    EXPECT_EQ(ScreenState.LastKeyCode, c.LastKeyCode < 0 ? 0x55 : c.LastKeyCode) << c.Key;
    EXPECT_EQ(FormKeyUp(c.Key, c.Shift), TKeyAction::None);
    EXPECT_EQ(device.Drain(5), "") << "key-up of " << c.Key;
  }
}

TEST_F(KeyboardOnline, OrdinaryKeysPassKeyDownToTheCharacterEvent) {
  // 13 and 48 are swallowed with Ctrl in the table above, but without a modifier they must stay
  // non-zero, or Enter and the digit would never reach FormKeyPress.
  for (int key : {13, 27, 48, 65, int('Z'), 112, 32}) {
    int k = key;
    FormKeyDown(k, None);
    EXPECT_EQ(k, key);
  }
  int f10 = 121;
  FormKeyDown(f10, None);
  EXPECT_EQ(f10, 0);  // F10 is kept from the window system but sends on release
  EXPECT_EQ(device.Drain(), "");
}

TEST_F(KeyboardOnline, FunctionKeysSendOnReleaseByShiftState) {
  // The numbers are not consecutive, so they are listed and not computed: index 5, F6, gives ESC
  // [17~ plain and ESC [29~ with Shift.
  const char* plain[] = {"11", "12", "13", "14", "15", "17", "18", "19", "20", "21", "23", "24"};
  const char* shifted[] = {"", "", "25", "26", "28", "29", "31", "32", "33", "34", "", ""};
  for (int i = 0; i < 12; ++i) {
    int key = 112 + i;
    FormKeyDown(key, None);
    EXPECT_EQ(device.Drain(5), "") << "F" << i + 1 << " down";
    FormKeyUp(112 + i, None);
    EXPECT_EQ(device.Drain(), std::string("\x1b[") + plain[i] + "~") << "F" << i + 1;
    // No key-down comes before this release: what is sent depends only on the key and shift state
    // at key-up.
    FormKeyUp(112 + i, Shift);
    EXPECT_EQ(device.Drain(), *shifted[i] ? std::string("\x1b[") + shifted[i] + "~" : "")
        << "Shift+F" << i + 1;
    for (TShiftState s : {Alt, Ctrl, TShiftState(Ctrl | Shift), TShiftState(Alt | Shift)}) {
      FormKeyUp(112 + i, s);
      EXPECT_EQ(device.Drain(5), "") << "F" << i + 1 << " with " << int(s);
    }
  }
}

// The keys of the added windows and the macros, on release: Ctrl+F1..F12,
// Shift+F2 and Shift+F12, which send nothing themselves.
TEST_F(KeyboardOnline, AddedFunctionKeysActOnlyWithTheirModifier) {
  for (int i = 0; i < 12; ++i) {
    const TKeyAction action = type.Key(112 + i, Ctrl);
    EXPECT_EQ(MacroNumber(action), i + 1) << "Ctrl+F" << i + 1;
    // MacroNumber gives 0 for an action that is no macro, so 0 here means the extra modifier
    // cancelled the Ctrl+F key.
    EXPECT_EQ(MacroNumber(type.Key(112 + i, TShiftState(Ctrl | Shift))), 0);
    EXPECT_EQ(MacroNumber(type.Key(112 + i, TShiftState(Ctrl | Alt))), 0);
  }
  EXPECT_EQ(type.Key(113, Shift), TKeyAction::OpenSendLine);
  EXPECT_EQ(type.Key(123, Shift), TKeyAction::OpenTrafficMonitor);
  EXPECT_EQ(type.Key(113, None), TKeyAction::None);
  EXPECT_EQ(type.Key(123, TShiftState(Shift | Alt)), TKeyAction::None);
  EXPECT_EQ(type.Key(112, Shift), TKeyAction::KeysAndAbout);  // Shift+F1 is the keys box
  EXPECT_EQ(MacroNumber(TKeyAction::OpenSendLine), 0);
  EXPECT_EQ(device.Drain(), "\x1b[12~");  // only the plain F2
}

TEST_F(KeyboardOnline, CharactersGoOutOneByteEach) {
  // Control codes go out unchanged, and 0xE9 stays a single byte, not a UTF-8 pair. LastKeyCode
  // must then read 233, not a negative number, hence the uint8_t cast.
  for (int ch : {int('a'), 0x03, 0x0D, 0x08, 0x1B, 0xE9}) {
    FormKeyPress(uint8_t(ch));
    EXPECT_EQ(device.Drain(), std::string(1, char(ch)));
    EXPECT_EQ(ScreenState.LastKeyCode, ch);
  }
  // Enter through the whole road: one CR from the character event only.
  type.Key(13, None, 0x0D);
  EXPECT_EQ(device.Drain(), "\r");
}

TEST_F(KeyboardOnline, NothingTypedReachesTheDeviceDuringAPaste) {
  // A non-zero PastePos is enough for the handlers to treat a paste as running; no text needs to
  // be queued.
  Paste.PastePos = 3;
  int key = 38;
  FormKeyDown(key, None);
  EXPECT_EQ(key, 0);  // still swallowed
  FormKeyPress('x');
  FormKeyUp(116, None);
  EXPECT_EQ(device.Drain(), "");
  // The character is recorded even though its byte is withheld, unlike in copy mode, where
  // LastKeyCode stays untouched.
  EXPECT_EQ(ScreenState.LastKeyCode, 'x');
  EXPECT_EQ(ScreenLine(1), "");  // and nothing echoed
  // Hotkeys still work.
  type.Key('U', Alt);
  EXPECT_FALSE(ScreenState.CursorVisible);
}

TEST_F(KeyboardOnline, ModemLineAndBreakHotkeysIgnoreRefusals) {
  MessageCapture messages;
  for (int key : {'1', '2', '3', '4', 'B'}) type.Key(key, Alt);
  EXPECT_TRUE(PortOnline());  // a pty refuses the modem lines; nothing happens
  EXPECT_TRUE(messages.Texts.empty());
  EXPECT_EQ(device.Drain(), "");
}

TEST_F(KeyboardOnline, CtrlSpaceDisconnectsOnlineAndConnectsOffline) {
  EXPECT_EQ(type.Key(32, Ctrl), TKeyAction::Disconnect);
  // The same keys give Connect or Disconnect by the state of the port at that moment, so it is
  // closed between the two presses.
  ClosePort();
  EXPECT_EQ(type.Key(32, Ctrl), TKeyAction::Connect);
}

TEST_F(KeyboardOnline, InformationBoxTellsTheLinkTimes) {
  MessageCapture messages;
  // The expected text is exact, so the clock must stand still from here to the key. 61000 ms reads
  // 1m 01s, 1500 ms is cut to 1 second, equal times read 0 ms, and a paste of 12345 ms shows as
  // 12.3 seconds.
  Port.ConnectTime = NowMs() - 61000;
  Port.LastRxTime = NowMs() - 1500;
  Port.LastTxTime = NowMs();
  Paste.LastPasteDuration = 12345;
  type.Key('8', Ctrl);
  ASSERT_EQ(messages.Texts.size(), 1u);
  const std::string f = ScreenFont.family().toStdString();
  EXPECT_EQ(messages.Texts[0], "\r      " + f +
                                   "      \r\r      (10 x 19)      \r"
                                   "\r      connected for 1m 01s      \r"
                                   "      last RxD was 1 second ago      \r"
                                   "      last TxD was 0 ms ago      \r\r"
                                   "      last paste took 12.3 seconds      \r");
  EXPECT_EQ(device.Drain(5), "");
  // Replies dropped for a device that stopped reading are counted last.
  ReplyDrops.Count = 7;
  type.Key('8', Ctrl);
  ASSERT_EQ(messages.Texts.size(), 2u);
  EXPECT_EQ(messages.Texts[1], messages.Texts[0] + "\r      7 replies dropped      \r");
}

TEST_F(Keyboard, OfflineKeysEchoOnTheScreen) {
  type.Key('A', None, 'a');
  type.Key('C', Ctrl, 0x03);
  type.Key(27, None, 0x1B);
  type.Key(38, None);
  type.Key(48, Ctrl);
  type.Key(116, None);
  type.Key(116, Shift);
  // A character below 32 is echoed as its two-digit number, an escape sequence as esc"..." with a
  // space on either side. Hence the two spaces between F5 and Shift+F5, while the space after the
  // last one does not appear in the line read back.
  EXPECT_EQ(ScreenLine(1), "a<03><27> esc\"[A\" <00> esc\"[15~\"  esc\"[28~\"");
  type.Key(13, None, 0x0D);
  // The lone CR returns to column 1 and stays on row 1; only the LF that Alt+Enter adds moves the
  // cursor down.
  EXPECT_EQ(ScreenState.CursorCol, 1);
  EXPECT_EQ(ScreenState.CursorRow, 1);
  type.Key(13, Alt);  // CR LF, echoed with its screen effect
  EXPECT_EQ(ScreenState.CursorRow, 2);
  EXPECT_EQ(ScreenState.LastKeyCode, 255);
}

TEST_F(Keyboard, OfflineCharacterEchoShowsControlBytesByNumber) {
  for (int ch = 0; ch < 32; ++ch) {
    ResetAllState();
    FormKeyPress(uint8_t(ch));
    // Codes 7 to 13 are carried out by the screen, the rest are printed: 3 becomes <03>, 27
    // becomes <27>. Five chars hold the brackets, two digits and the terminating NUL.
    const bool numbered = ch <= 6 || ch >= 14;
    if (numbered) {
      char expect[5];
      std::snprintf(expect, sizeof expect, "<%02d>", ch);
      EXPECT_EQ(ScreenLine(1), expect) << ch;
    } else {
      EXPECT_EQ(ScreenState.LastByte, ch) << ch;  // handed to PutChar as it is
    }
  }
  ResetAllState();
  MoveCursor(5, 3);
  FormKeyPress(0x08);
  EXPECT_EQ(ScreenState.CursorCol, 4);  // BS takes its effect
  FormKeyPress(0x09);
  // Columns count from 1 with tab stops eight apart, so a tab from column 4 lands on 9.
  EXPECT_EQ(ScreenState.CursorCol, 9);
}

TEST_F(Keyboard, OfflineCharacterEchoStampsBothLinkTimes) {
  Port.LastRxTime = Port.LastTxTime = 5;
  type.Key(38, None);  // key-down echo leaves them
  EXPECT_EQ(Port.LastRxTime, 5);
  AdvanceClock(250);
  FormKeyPress('q');
  // Offline, a typed character counts as both sent and received, so both stamps take the current
  // time.
  EXPECT_EQ(Port.LastRxTime, NowMs());
  EXPECT_EQ(Port.LastTxTime, NowMs());
}

TEST_F(Keyboard, AltHotkeysActOnlyWithAltAlone) {
  // Moving only the write index makes the ring look filled without storing bytes; Alt+A must bring
  // the fill back to 0.
  RxRing.WriteIndex = 100;
  type.Key('A', Alt);
  EXPECT_EQ(RingFill(), 0);

  Feed("hello");
  MoveCursor(7, 9);
  type.Key('D', Alt);
  EXPECT_EQ(ScreenLine(1), "");
  EXPECT_EQ(ScreenState.CursorCol, 7);  // the clear keeps the cursor
  EXPECT_EQ(ScreenState.CursorRow, 9);

  GraphicsLayer.Visible = true;
  LayerPlot(3, 3);
  type.Key('C', Alt);
  // The mask leaves out the alpha byte, so a cleared pixel passes whether it is opaque or
  // transparent.
  EXPECT_EQ(GraphicsLayer.Bitmap.pixel(3, 3) & 0xFFFFFF, 0u);

  type.Key('U', Alt);
  EXPECT_FALSE(ScreenState.CursorVisible);
  type.Key('U', Alt | Shift);
  type.Key('U', Alt | Ctrl);
  EXPECT_FALSE(ScreenState.CursorVisible);
  type.Key('U', Alt);
  EXPECT_TRUE(ScreenState.CursorVisible);

  EXPECT_EQ(type.Key('M', Alt), TKeyAction::PopupMenuAtPointer);
  ScreenState.ForeColour = 3;
  type.Key('R', Alt);
  EXPECT_EQ(ScreenState.ForeColour, 7);
  EXPECT_EQ(type.Key('M', Alt | Shift), TKeyAction::None);
  // The modem keys offline: no device, nothing happens.
  for (int key : {int('1'), int('2'), int('3'), int('4'), int('B')})
    EXPECT_EQ(type.Key(key, Alt), TKeyAction::None);
  EXPECT_EQ(ScreenLine(1), "");
  // Log and paste hotkeys are the window's to carry out; only plain Alt counts.
  EXPECT_EQ(type.Key('L', Alt), TKeyAction::ToggleLogAppend);
  EXPECT_EQ(type.Key('P', Alt), TKeyAction::PasteFromClipboard);
  EXPECT_EQ(type.Key('Z', Alt), TKeyAction::CancelPaste);
  EXPECT_EQ(type.Key('P', Alt | Ctrl), TKeyAction::None);
  EXPECT_EQ(type.Key('Z', Alt | Shift), TKeyAction::None);
}

TEST_F(Keyboard, AltHotkeysOfTheBellVolume) {
  // The window carries them out: it shows the volume panel. Only plain Alt counts.
  EXPECT_EQ(type.Key(188, Alt), TKeyAction::BellVolumeDown);
  EXPECT_EQ(type.Key(190, Alt), TKeyAction::BellVolumeUp);
  EXPECT_EQ(type.Key(190, Alt | Ctrl), TKeyAction::None);
  EXPECT_EQ(type.Key(188, Alt | Shift), TKeyAction::None);
  EXPECT_EQ(BellVolume.load(), 50);  // the volume itself changes with the panel, in the window
}

TEST_F(Keyboard, CtrlHotkeys) {
  MessageCapture messages;
  testing::internal::CaptureStderr();  // notices, unlike failures, stay in their box
  EXPECT_EQ(type.Key(32, Ctrl), TKeyAction::Connect);
  EXPECT_EQ(type.Key(32, Ctrl | Shift), TKeyAction::None);
  EXPECT_EQ(type.Key('1', Ctrl), TKeyAction::ToggleDoubleBuffering);
  type.Key('2', Ctrl);
  EXPECT_TRUE(LampTest);
  type.Key('2', Ctrl);
  EXPECT_FALSE(LampTest);
  type.Key('2', Ctrl | Alt);
  EXPECT_FALSE(LampTest);
  // Ctrl+1 only returns an action, so the notice is raised directly here. It has to come between
  // the lamp test and Ctrl+8, because the texts are compared in order.
  ReportDoubleBuffering(false);
  type.Key('8', Ctrl);
  const std::string f = ScreenFont.family().toStdString();
  // Comparing the whole list also proves that the other keys, such as Ctrl+Alt+2, opened no box.
  // With no link, the information box is reduced to the font and its cell size.
  EXPECT_EQ(messages.Texts,
            (std::vector<std::string>{"\r      lamp test is ON      \r",
                                      "\r      lamp test is OFF      \r",
                                      "\r      Double Buffering is OFF      \r",
                                      "\r      " + f + "      \r\r      (10 x 19)      \r"}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(ScreenLine(1), "");
}

TEST_F(Keyboard, CopyModeHoldsBackEveryKeyButTheLeavingRelease) {
  CopyMode.On = true;
  int key = 38;
  FormKeyDown(key, None);
  EXPECT_EQ(key, 38);  // not swallowed: the key belongs to the copy view
  FormKeyPress('x');
  EXPECT_EQ(ScreenState.LastKeyCode, 0);
  EXPECT_EQ(FormKeyUp(116, None), TKeyAction::None);
  EXPECT_EQ(FormKeyUp('U', Alt), TKeyAction::None);
  EXPECT_TRUE(ScreenState.CursorVisible);
  EXPECT_EQ(FormKeyUp(32, Ctrl), TKeyAction::None);
  EXPECT_EQ(ScreenLine(1), "");
  // The release of an Enter pressed before copy mode began (the one that
  // chose the menu entry) does not end it; a press and release in it does.
  EXPECT_EQ(FormKeyUp(13, None), TKeyAction::None);
  // Leaving needs both halves inside copy mode: this press is noted, and the release after it
  // returns LeaveCopyMode.
  key = 13;
  FormKeyDown(key, None);
  EXPECT_EQ(key, 13);
  EXPECT_EQ(FormKeyUp(13, None), TKeyAction::LeaveCopyMode);
  // A fresh TCopyMode, and not just On set again, keeps the Enter above from influencing the
  // Escape that follows. Escape leaves with Shift held too.
  CopyMode = TCopyMode{true};
  key = 27;
  FormKeyDown(key, Shift);
  EXPECT_EQ(FormKeyUp(27, Shift), TKeyAction::LeaveCopyMode);
  EXPECT_EQ(ScreenLine(1), "");
}

TEST(FormatDuration, Examples) {
  // Below 1000 the value stays in milliseconds; above, fractions of a second are dropped. The
  // leading unit is unpadded and the smaller ones take two digits, except that hours are padded
  // after days: 90000000 is 86400000 + 3600000, so 1 day, 01h 00m 00s.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0 ms"},
      {999, "999 ms"},
      {1500, "1 second"},
      {2000, "2 seconds"},
      {61000, "1m 01s"},
      {3600000, "1h 00m 00s"},
      {90000000, "1 day, 01h 00m 00s"},
      {172800000, "2 days, 00h 00m 00s"},
  };
  for (auto [ms, text] : cases) EXPECT_EQ(FormatDuration(ms), text) << ms;
}

}  // namespace
