// The screen font change through the font dialog, the terminal reset, and
// the settings file as the window reads it at start-up and writes it at
// shut-down. The offscreen screen's work area is 800 x 800 pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDialog>
#include <QScreen>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "app/log_file.h"
#include "app/paste_engine.h"
#include "app/settings_file.h"
#include "common/app_flags.h"
#include "common/bell_state.h"
#include "decoders/graphics_decoder.h"
#include "graphics/graphics_layer.h"
#include "graphics/palette.h"
#include "graphics/screen_font.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "support/fixtures.h"
#include "support/window_test.h"
#include "terminal/screen.h"
#include "terminal/text_layer.h"
#include "ui/main_window.h"

namespace {

QFont Mono(int points) {
  QFont f("DejaVu Sans Mono");
  f.setPointSize(points);
  return f;
}

// Expected sizes are measured with MeasureCell instead of being written down, so they follow the
// metrics of the font as installed.
QSize CellOf(const QFont& f) {
  int w, h;
  MeasureCell(f, w, h);
  return QSize(w, h);
}

// What the font dialog was shown with, and how it was answered.
struct TDialogSeen {
  bool Shown = false;
  QString Title;
  QFont Initial;
  // True only if all four window timers were stopped at the moment the dialog was found open.
  bool TimersStopped = false;
  bool ModalFlag = false;
  bool PictureShown = false;
  bool MonospacedOnly = false;  // the dialog offers monospaced fonts alone
};

class FontChange : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Form->ApplicationPropertiesActivate();  // the window is fixed from now on
  }
  // Chooses "screen font" and answers the dialog with `font` (cancels with none).
  TDialogSeen ChooseFont(std::optional<QFont> font) {
    TDialogSeen seen;
    // Triggering the menu entry does not return until the dialog is closed, so the answer has to
    // come from inside the dialog's own event loop. This timer looks every 5 ms for an active font
    // dialog, records the window's state and then answers.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
      auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      // Stopped before the dialog is answered, so the answer is given once even if closing the
      // dialog runs more events.
      poll->stop();
      seen.Shown = true;
      seen.Title = dialog->windowTitle();
      seen.Initial = dialog->currentFont();
      seen.TimersStopped = !Form->Timer1->isActive() && !Form->Timer2->isActive() &&
                           !Form->Timer3->isActive() && !Form->Timer4->isActive();
      seen.ModalFlag = AppFlags.ModalDialogOpen;
      seen.PictureShown = !Form->Image3->isHidden();
      seen.MonospacedOnly = dialog->testOption(QFontDialog::MonospacedFonts);
      if (font) {
        dialog->setCurrentFont(*font);
        dialog->accept();
      } else {
        dialog->reject();
      }
    });
    poll->start();
    Form->MenuItem5->trigger();
    // By now the dialog has been answered. Deleting the timer also ends the polling if no font
    // dialog ever came up, so the callback cannot run later with references to locals that are
    // gone; Shown then stays false.
    delete poll;
    return seen;
  }
  // Some of everything the reset clears.
  void Dirty() {
    Feed("hello\r\nworld");
    // A complete graphics command: a diagonal from (0,0) to (50,50), which makes the layer visible
    // and sets pixel (10,10), the one the reset test looks at.
    Feed(
        "\x10"
        "LINE 0,0,50,50\r");
    // Stored straight in the ring and not fed to the screen, so the fill stays at 2 until
    // something clears it.
    const uint8_t pending[] = {'z', 'z'};
    RingStore(pending, 2);
    // A real open file, so that the reset has something valid to close.
    Log.LogFile = std::tmpfile();
    Log.Logging = true;
    // A paste under way: one of its three characters counts as sent.
    Paste.PasteText = "abc";
    Paste.PasteLength = 3;
    Paste.PastePos = 1;
  }
  MessageCapture Messages;
};

TEST_F(FontChange, AcceptedFontResizesEverythingAndResetsTheTerminal) {
  const QFont before = ScreenFont;
  const QFont chosen = Mono(10);  // 8 pixels wide: the narrowest accepted
  const QSize cell = CellOf(chosen);
  // The case is only the lower limit if this font measures exactly the minimum width, so the test
  // stops here when the installed font differs.
  ASSERT_EQ(cell.width(), MinCellWidth);
  Dirty();
  Feed(
      "\x10"
      "LINE 1,1");  // a graphics command half received
  const TDialogSeen seen = ChooseFont(chosen);

  ASSERT_TRUE(seen.Shown);
  EXPECT_EQ(seen.Title, "Select screen font");
  EXPECT_EQ(seen.Initial.family(), before.family());
  EXPECT_TRUE(seen.TimersStopped);
  EXPECT_TRUE(seen.ModalFlag);
  EXPECT_TRUE(seen.PictureShown);
  EXPECT_TRUE(seen.MonospacedOnly);
  EXPECT_TRUE(Messages.Texts.empty());

  EXPECT_EQ(ScreenFont.family(), "DejaVu Sans Mono");
  EXPECT_EQ(Form->VTcursor->font(), ScreenFont);
  EXPECT_EQ(Form->Memo1->font(), before);  // the backup
  EXPECT_EQ(QSize(CellWidth, CellHeight), cell);
  // All the geometry below follows from this size. For 8 x 15 cells the layer is 640 x 360, the
  // frame around it 644 x 364 with a border of 2 on each side, and the window 644 x 380, as the
  // frame starts 16 pixels down.
  const QSize layer(80 * cell.width(), 24 * cell.height());
  EXPECT_EQ(TextLayerImage().size(), layer);
  EXPECT_EQ(GraphicsLayer.Bitmap.size(), layer);
  EXPECT_EQ(Form->Image1->geometry(), QRect(QPoint(0, 0), layer));
  EXPECT_EQ(Form->Image2->size(), layer);
  EXPECT_EQ(Form->Panel1->geometry(), QRect(QPoint(2, 18), layer));
  EXPECT_EQ(Form->Shape1->geometry(), QRect(QPoint(0, 16), layer + QSize(4, 4)));
  EXPECT_EQ(Form->VTcursor->size(), cell);
  const QSize window = layer + QSize(4, 20);
  EXPECT_EQ(Form->size(), window);
  // Equal minimum and maximum sizes keep the window fixed; both have to move along with the font,
  // or the new size could not be taken.
  EXPECT_EQ(Form->minimumSize(), window);
  EXPECT_EQ(Form->maximumSize(), window);

  // The reset: screen and graphics cleared, cursor home, log, ring and paste gone.
  EXPECT_EQ(ScreenLine(1), "");
  EXPECT_EQ(ScreenLine(2), "");
  EXPECT_EQ(ScreenState.CursorCol, 1);
  EXPECT_EQ(ScreenState.CursorRow, 1);
  EXPECT_FALSE(GraphicsLayer.Visible);
  // This pixel lay on the diagonal drawn by Dirty(), so zero here means that the layer was really
  // cleared.
  EXPECT_EQ(LayerPixel(10, 10), 0u);
  EXPECT_FALSE(Log.Logging);
  EXPECT_EQ(Log.LogFile, nullptr);
  EXPECT_EQ(RingFill(), 0);
  EXPECT_EQ(Paste.PastePos, 0);
  EXPECT_TRUE(Paste.PasteText.empty());
  // ... but the half-received command goes on and runs when its CR comes.
  Feed(",40,1\r");
  EXPECT_TRUE(GraphicsLayer.Visible);
  EXPECT_NE(LayerPixel(20, 1), 0u);

  for (QTimer* t : {Form->Timer1, Form->Timer2, Form->Timer3, Form->Timer4})
    EXPECT_TRUE(t->isActive());
  EXPECT_FALSE(AppFlags.ModalDialogOpen);

  // 80 x 24 characters fill the new layer exactly: the last cell is drawn.
  Feed("\x1b[24;80HW");
  Form->RepaintScreen();
  const QImage& image = TextLayerImage();
  bool inked = false;
  // The mask drops the alpha byte, so an opaque black pixel does not count as ink.
  for (int y = layer.height() - cell.height(); y < layer.height(); ++y)
    for (int x = layer.width() - cell.width(); x < layer.width(); ++x)
      inked |= (image.pixel(x, y) & 0xFFFFFF) != 0;
  EXPECT_TRUE(inked);
}

TEST_F(FontChange, RefusedOrCancelledChangesNothing) {
  // From an 8 x 15 cell (window 644 x 380), as after an accepted change.
  ChooseFont(Mono(10));
  // Dirtied once, before the loop: each case has to leave this state as it was, so the next one
  // can rely on it.
  Dirty();
  const std::string screen = ScreenDump();
  const QFont font = ScreenFont;
  const QSize window = Form->size();
  const QSize cell(CellWidth, CellHeight);
  // The window would need 80 * 10 + 4 = 804 by 24 * 20 + 20 = 500 pixels. The height fits and only
  // the width is over, by 4, which is the case the message below spells out.
  const QSize big = CellOf(Mono(13));  // 10 x 20
  ASSERT_EQ(big, QSize(10, 20));
  const QSize have = Form->screen()->availableGeometry().size();
  // The expected message quotes this size, so the test stops at once on a screen with another work
  // area.
  ASSERT_EQ(have, QSize(800, 800));

  struct {
    const char* Name;
    std::optional<QFont> Chosen;
    std::string Message;  // empty: none
  } const cases[] = {
      {"cancelled", std::nullopt, ""},
      {"7 pixels wide", Mono(9), "\r      Selected font size is too small      \r"},
      {"wider than the work area", Mono(13),
       "\r      Selected font size is too large      \r\r      need: 804 x 500 pixels      \r"
       "      have: 800 x 800 pixels      \r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Messages.Texts.clear();
    ASSERT_TRUE(ChooseFont(c.Chosen).Shown);
    if (c.Message.empty())
      EXPECT_TRUE(Messages.Texts.empty());
    else
      EXPECT_EQ(Messages.Texts, std::vector<std::string>{c.Message});
    EXPECT_EQ(ScreenFont, font);
    EXPECT_EQ(Form->VTcursor->font(), font);
    EXPECT_EQ(QSize(CellWidth, CellHeight), cell);
    EXPECT_EQ(TextLayerImage().size(), QSize(80 * cell.width(), 24 * cell.height()));
    EXPECT_EQ(Form->size(), window);
    EXPECT_EQ(ScreenDump(), screen);
    // The values set by Dirty() from here to the graphics check show that a refused font does not
    // run the terminal reset.
    EXPECT_TRUE(Log.Logging);
    EXPECT_EQ(RingFill(), 2);
    EXPECT_EQ(Paste.PastePos, 1);
    EXPECT_TRUE(GraphicsLayer.Visible);
    EXPECT_TRUE(Form->Timer1->isActive() && Form->Timer4->isActive());
    EXPECT_FALSE(AppFlags.ModalDialogOpen);
  }
}

std::string ReadWhole(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(FontChange, ChoicesSurviveARestart) {
  ChooseFont(Mono(11));
  const QSize cell(CellWidth, CellHeight);
  const QSize window = Form->size();
  // Values unlike those set before the restart below, so finding them again can only be the work
  // of the file.
  Port.LastPortName = "/dev/ttyUSB3";
  Port.LastBaud = 38400;
  ScreenState.DefaultForeColour = 6;
  ScreenState.DimmableText = 2;
  BellVolume = 20;
  VtPalette[9] = 0x0000EE;
  Form.reset();  // shut-down writes the file
  const std::string written = ReadWhole(SettingsPathFor("Vantrel64"));
  // Cuts the text before the first palette entry, as those are the lines starting with 0x. What is
  // left is, in order: the version mark, port, baud rate, font family, points, cell width and
  // height, text colour, dimmable text and bell volume.
  EXPECT_EQ(written.substr(0, written.find("\n0x")),
            "v4\n/dev/ttyUSB3\n38400\nDejaVu Sans Mono\n11\n" + std::to_string(cell.width()) +
                "\n" + std::to_string(cell.height()) + "\n6\n2\n20");

  // A fresh start from that file (records as a new process has them).
  Port = TSerialPort{};
  // Every record the file should restore is first set to something else. Otherwise the new window
  // would find the old values still in memory and the checks would pass without any reading.
  ScreenState = TScreenState{};
  ScreenFont = DefaultScreenFont();
  CellWidth = 10;
  CellHeight = 19;
  BellVolume = 50;
  InstallDefaultPalette();
  Form = std::make_unique<TForm1>();
  EXPECT_EQ(ScreenFont.family(), "DejaVu Sans Mono");
  EXPECT_EQ(ScreenFont.pointSize(), 11);
  EXPECT_EQ(QSize(CellWidth, CellHeight), cell);
  EXPECT_EQ(TextLayerImage().size(), QSize(80 * cell.width(), 24 * cell.height()));
  EXPECT_EQ(Form->size(), window);
  EXPECT_EQ(Port.LastPortName, "/dev/ttyUSB3");
  EXPECT_EQ(Port.LastBaud, 38400);
  EXPECT_TRUE(Form->MenuItem6F->isChecked());  // "Cyan"
  EXPECT_TRUE(Form->MenuItem7C->isChecked());  // "bright #2"
  // Only DefaultForeColour was set before the restart; the current colour has to be taken from it
  // at start-up.
  EXPECT_EQ(ScreenState.ForeColour, 6);
  EXPECT_EQ(BellVolume, 20);
  EXPECT_EQ(VtPalette[9], 0x0000EEu);
}

TEST_F(FontChange, StartUpFromAbsurdOrDamagedFiles) {
  const std::string path = SettingsPathFor("Vantrel64");
  // A full set of 16 entries. Entry 0 is black and entry 15 white, so the two add up to 0xFFFFFF,
  // which the last check of the loop uses.
  const std::string palette =
      "0x000000\n0x000080\n0x008000\n0x008080\n0x800000\n0x800080\n0x808000\n0xC0C0C0\n"
      "0x808080\n0x0000FF\n0x00FF00\n0x00FFFF\n0xFF0000\n0xFF00FF\n0xFFFF00\n0xFFFFFF\n";
  const QSize defaultCell = CellOf(DefaultScreenFont());
  struct {
    const char* Name;
    std::string Text;
    // The cell size in the file does not decide this. A usable font is measured again, so 100000 x
    // 100000 or -5 and 0 do no harm; an unusable one gives way to the default. At 24 pixels a
    // cell, 80 columns would take 1920 of the 800 pixels.
    QSize Cell;        // what start-up sizes the layers for
    // Only the last case expects the mark: its text colour line holds 8 where the others have 7.
    bool SwapChecked;  // "swap B/W" carries the check mark
    Colour Entry0;     // VtPalette[0] in memory
  } const cases[] = {
      {"cell 100000 x 100000",
       "v4\np\n0\nDejaVu Sans Mono\n12\n100000\n100000\n7\n0\n50\n" + palette, CellOf(Mono(12)),
       false, 0x000000},
      {"font of 100000 points", "v4\np\n0\nDejaVu Sans Mono\n100000\n10\n19\n7\n0\n50\n" + palette,
       defaultCell, false, 0x000000},
      {"a font too wide for the 800-pixel screen",
       "v4\np\n0\nDejaVu Sans Mono\n30\n24\n46\n7\n0\n50\n" + palette, defaultCell, false,
       0x000000},
      {"cells -5 and 0 with a fitting font",
       "v4\np\n0\nDejaVu Sans Mono\n10\n-5\n0\n7\n0\n50\n" + palette, CellOf(Mono(10)), false,
       0x000000},
      // Damaged after "swap B/W" was read: the default palette comes in
      // inverted, as "swap B/W" keeps it.
      {"swap B/W, then the palette cut short",
       "v4\np\n0\nDejaVu Sans Mono\n10\n8\n15\n8\n0\n50\n0x0\n", CellOf(Mono(10)), true, 0xFFFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The old window must go before the file is prepared, because its shut-down writes the
    // settings file and would replace the case's text.
    Form.reset();
    ResetAllState();
    // The temporary stream is closed at the end of the statement, so the whole text is on disk
    // before the new window reads it.
    std::ofstream(path, std::ios::binary) << c.Text;
    Form = std::make_unique<TForm1>();
    EXPECT_EQ(QSize(CellWidth, CellHeight), c.Cell);
    EXPECT_EQ(TextLayerImage().size(), QSize(80 * c.Cell.width(), 24 * c.Cell.height()));
    EXPECT_EQ(GraphicsLayer.Bitmap.size(), TextLayerImage().size());
    EXPECT_EQ(Form->size(), QSize(80 * c.Cell.width() + 4, 24 * c.Cell.height() + 20));
    EXPECT_EQ(Form->MenuItem6H->isChecked(), c.SwapChecked);
    EXPECT_EQ(VtPalette[0], c.Entry0);
    // Holds for both kinds of palette: normally entry 15 is 0xFFFFFF, and with black and white
    // swapped it is 0xFFFFFF - 0xFFFFFF = 0.
    EXPECT_EQ(VtPalette[15], 0xFFFFFF - c.Entry0);
  }
}

}  // namespace
