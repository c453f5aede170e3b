// The main window's "font colour", "dimmable text" and "palette editor"
// entries: their check marks, the palette, the frame, the text drawn after
// them; and the palette file read at start-up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

#include "common/app_flags.h"
#include "graphics/palette.h"
#include "graphics/screen_font.h"
#include "support/fixtures.h"
#include "support/window_test.h"
#include "terminal/screen.h"
#include "terminal/text_layer.h"
#include "ui/main_window.h"
#include "ui/palette_editor_dialog.h"

namespace {

class ColourMenus : public WindowTest {
 protected:
  // The frame's colour on its pixels.
  Colour Frame() const { return RgbToColour(Form->Shape1->grab().toImage().pixel(1, 1)); }
  // The pixels of a full block (text colour) and of a space (background)
  // written at the top left of a cleared screen.
  std::pair<Colour, Colour> NewText(const char* attributes = "") {
    Feed(std::string("\x1b[2J\x1b[H") + attributes + "\xDB ");
    TextLayerRender();
    const QImage& img = TextLayerImage();
    return {RgbToColour(img.pixel(3, 3)), RgbToColour(img.pixel(CellWidth + 3, 3))};
  }
  QAction* FontColour(int a) const {
    QAction* const entries[8] = {Form->MenuItem6A, Form->MenuItem6B, Form->MenuItem6C,
                                 Form->MenuItem6D, Form->MenuItem6E, Form->MenuItem6F,
                                 Form->MenuItem6G, Form->MenuItem6H};
    return entries[a - 1];
  }
  // Runs the palette editor from the menu; inside it, act runs on the dialog.
  void Edit(const std::function<void(TForm2&)>& act) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_TRUE(AppFlags.ModalDialogOpen);
      act(*static_cast<TForm2*>(dialog));
      ran = true;
      if (dialog->isVisible()) dialog->reject();
    });
    Form->MenuItem8->trigger();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(AppFlags.ModalDialogOpen);
  }
  MessageCapture Messages;
};

TEST_F(ColourMenus, FontColourEntries) {
  EXPECT_TRUE(Form->MenuItem6G->isChecked());  // "WHITE" at start
  EXPECT_TRUE(Form->MenuItem7A->isChecked());  // "enabled"
  EXPECT_EQ(Frame(), 0x000000u);
  const struct {
    int entry;
    Colour entry0, entry15, frame, text, back;
    int fore;
  } steps[] = {
      {8, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 7},  // "swap B/W": black on white
      {2, 0x000000, 0xFFFFFF, 0x000000, 0x00FF00, 0x000000, 2},  // "Green"
      {8, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 7},
      {8, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 7},  // chosen twice: no change
      {1, 0x000000, 0xFFFFFF, 0x000000, 0x0000FF, 0x000000, 1},  // "Red"
      {7, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 7},  // "WHITE"
  };
  for (const auto& s : steps) {
    Feed("\x1b[33m");  // a colour chosen by the device gives way to the entry
    const std::pair<Colour, Colour> before = NewText();
    FontColour(s.entry)->trigger();
    EXPECT_TRUE(FontColour(s.entry)->isChecked()) << s.entry;
    EXPECT_EQ(VtPalette[0], s.entry0) << s.entry;
    EXPECT_EQ(VtPalette[15], s.entry15) << s.entry;
    EXPECT_EQ(ScreenState.DefaultForeColour, s.fore) << s.entry;
    EXPECT_EQ(ScreenState.ForeColour, s.fore) << s.entry;
    EXPECT_EQ(Frame(), s.frame) << s.entry;
    // Cells already drawn keep their pixels.
    TextLayerRender();
    EXPECT_EQ(RgbToColour(TextLayerImage().pixel(3, 3)), before.first) << s.entry;
    EXPECT_EQ(NewText(), std::make_pair(s.text, s.back)) << s.entry;
  }
}

TEST_F(ColourMenus, DimmableTextEntries) {
  const struct {
    QAction* entry;
    int mode;
    Colour faintWhite, blueBackground;
  } cases[] = {
      {Form->MenuItem7B, 1, 0xFFFFFF, 0x800000},
      {Form->MenuItem7C, 2, 0xFFFFFF, 0xFF0000},
      {Form->MenuItem7A, 0, 0xC0C0C0, 0x800000},
  };
  for (const auto& c : cases) {
    c.entry->trigger();
    EXPECT_TRUE(c.entry->isChecked());
    EXPECT_EQ(ScreenState.DimmableText, c.mode);
    EXPECT_EQ(NewText("\x1b[0;2m").first, c.faintWhite) << c.mode;
    EXPECT_EQ(NewText("\x1b[0;44m").second, c.blueBackground) << c.mode;
  }
}

TEST_F(ColourMenus, SyncColourMenusFollowsTheRecords) {
  const struct {
    bool swap;
    int fore, dimmable;
    QAction *colour, *dimming;
  } cases[] = {
      {true, 7, 2, Form->MenuItem6H, Form->MenuItem7C},
      {false, 3, 1, Form->MenuItem6C, Form->MenuItem7B},
      {false, 7, 0, Form->MenuItem6G, Form->MenuItem7A},
  };
  for (const auto& c : cases) {
    SwapBlackWhite = c.swap;
    ScreenState.DefaultForeColour = c.fore;
    ScreenState.DimmableText = c.dimmable;
    Form->SyncColourMenus();
    EXPECT_TRUE(c.colour->isChecked());
    EXPECT_TRUE(c.dimming->isChecked());
  }
}

TEST_F(ColourMenus, PaletteEditorShowsOwnValuesAndSaveApplies) {
  Form->MenuItem6H->trigger();  // "swap B/W"
  const std::vector<Colour> before(VtPalette, VtPalette + 16);
  // Entries 0 and 15 appear as they are without the swap; saved untouched,
  // the palette stays exactly as it was.
  Edit([](TForm2& d) {
    EXPECT_EQ(d.EntryColour(0), 0x000000u);
    EXPECT_EQ(d.EntryColour(15), 0xFFFFFFu);
    EXPECT_EQ(d.EntryColour(9), 0x0000FFu);
    d.Button3->click();
  });
  EXPECT_EQ(std::vector<Colour>(VtPalette, VtPalette + 16), before);

  // Changes cancelled, or the dialog closed by its title bar: nothing changes.
  Edit([](TForm2& d) {
    d.SpinEdit1->setValue(77);
    d.Button4->click();
  });
  Edit([](TForm2& d) {
    d.SpinEdit1->setValue(77);
    d.close();
  });
  EXPECT_EQ(std::vector<Colour>(VtPalette, VtPalette + 16), before);

  // Entry 0 edited and saved: the frame and new cells take it (inverted while
  // swapped), cells drawn before keep their pixels; entry 15 comes back as it was.
  const std::pair<Colour, Colour> old = NewText();
  Edit([](TForm2& d) {
    d.SpinEdit3->setValue(0x40);  // entry 0, selected at opening: blue 0x40
    QTest::mouseClick(d.ColourEntries[10], Qt::LeftButton);
    d.SpinEdit1->setValue(0x80);  // entry 10: 0x80, 0xFF, 0
    d.Button3->click();
  });
  EXPECT_EQ(VtPalette[0], 0xFFFFFFu - 0x400000u);
  EXPECT_EQ(VtPalette[15], 0x000000u);
  EXPECT_EQ(VtPalette[10], 0x00FF80u);
  EXPECT_EQ(Frame(), 0xBFFFFFu);
  TextLayerRender();
  EXPECT_EQ(RgbToColour(TextLayerImage().pixel(CellWidth + 3, 3)), old.second);
  EXPECT_EQ(NewText(), std::make_pair(Colour(0x000000), Colour(0xBFFFFF)));
  Form->MenuItem6B->trigger();  // "Green": the edited entries in their own values
  EXPECT_EQ(VtPalette[0], 0x400000u);
  EXPECT_EQ(NewText(), std::make_pair(Colour(0x00FF80), Colour(0x400000)));
  EXPECT_EQ(Frame(), 0x400000u);
}

// Start-up reads the palette file beside the settings file when there is
// none next to the program; a damaged one gives the defaults and the message.
TEST(PaletteFileAtStartUp, BesideTheSettingsFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string xdg = dir.path().toStdString();
  const char* const saved = getenv("XDG_CONFIG_HOME");
  const std::string savedValue = saved ? saved : "";
  setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
  MessageCapture messages;
  std::string lines = "0x102030\n";
  for (int i = 1; i < 16; ++i) lines += std::to_string(i) + "\n";
  for (const auto& [content, entry0] :
       {std::pair<std::string, Colour>{lines, 0x102030}, {"0x102030\nbad\n", 0x000000}}) {
    ResetAllState();
    std::ofstream(xdg + "/Vantrel64.pal") << content;
    TForm1 form;
    EXPECT_EQ(VtPalette[0], entry0);
    EXPECT_EQ(RgbToColour(form.Shape1->grab().toImage().pixel(1, 1)), entry0);
  }
  EXPECT_EQ(messages.Texts,
            std::vector<std::string>{
                "\r      Error reading .PAL file, using default VT palette      \r"});
  // Swap B/W stored in the settings file: the palette file's black entry 0
  // comes in inverted, the menu shows the choice.
  ResetAllState();
  std::string settings = "v4\n\n0\nDejaVu Sans Mono\n12\n10\n19\n8\n0\n50\n";
  for (int i = 0; i < 16; ++i) settings += "0x000000\n";
  std::ofstream(xdg + "/Vantrel64.cfg") << settings;
  std::ofstream(xdg + "/Vantrel64.pal") << "0\n" + lines.substr(lines.find('\n') + 1);
  {
    TForm1 form;
    EXPECT_TRUE(SwapBlackWhite);
    EXPECT_TRUE(form.MenuItem6H->isChecked());
    EXPECT_EQ(VtPalette[0], 0xFFFFFFu);
    EXPECT_EQ(VtPalette[15], 0xFFFFFFu - 15);
    EXPECT_EQ(RgbToColour(form.Shape1->grab().toImage().pixel(1, 1)), 0xFFFFFFu);
  }
  EXPECT_EQ(messages.Texts.size(), 1u);
  if (saved)
    setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  ResetAllState();
}

}  // namespace
