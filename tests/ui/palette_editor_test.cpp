// The palette editor dialog through its widgets: layout, selection, the spin
// boxes and their guard, the reset buttons with and without Ctrl, Save,
// Cancel and the title bar's close.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest/QTest>
#include <memory>

#include "graphics/palette.h"
#include "support/fixtures.h"
#include "ui/palette_editor_dialog.h"

namespace {

// Distinct colours, entry 9 and 10 as the defaults.
Colour Edited(int i) {
  // The steps stay within a byte up to entry 15, which gives 225, 30, 105. Entries 9 and 10 keep
  // their defaults so that tests can name their colours outright.
  return i == 9 || i == 10 ? DefaultPalette[i] : MakeColour(i * 15, 255 - i * 15, i * 7);
}

// Every test starts with a visible dialog on the Edited colours, while the defaults hold
// DefaultPalette. A reset therefore shows as a change of colour on an entry such as 3.
class PaletteEditorDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    for (int i = 0; i < 16; ++i) {
      PaletteEditor.EditorDefaults[i] = DefaultPalette[i];
      PaletteEditor.EditorColours[i] = Edited(i);
    }
    // Comes last because the dialog takes its colours from PaletteEditor when it opens. A test
    // that alters EditorColours afterwards has to call Open again.
    Open();
  }
  void Open() {
    // On a second call the new dialog is built before the assignment destroys the old one. Widget
    // pointers taken from the earlier dialog are dead after this.
    Dialog = std::make_unique<TForm2>();
    Dialog->show();
  }
  void Click(QWidget* w, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // The modifiers travel with the mouse event itself, which is how a test holds Ctrl on a reset
    // button.
    QTest::mouseClick(w, Qt::LeftButton, mods, w->rect().center());
  }
  void Select(int i) { Click(Dialog->ColourEntries[i]); }
  // The spin boxes' red, green, blue as a colour value.
  Colour Spins() const {
    return MakeColour(Dialog->SpinEdit1->value(), Dialog->SpinEdit2->value(),
                      Dialog->SpinEdit3->value());
  }
  // The colour a label is painted in (background), as a colour value.
  Colour Shown(int i) const {
    // Reads the palette role, not screen pixels. The conversion is needed because a QRgb has blue
    // in its lowest byte, while a Colour has red there: 0x0000FF is pure red.
    return RgbToColour(Dialog->ColourEntries[i]->palette().color(QPalette::Window).rgb());
  }
  Colour TextOf(int i) const {
    return RgbToColour(Dialog->ColourEntries[i]->palette().color(QPalette::WindowText).rgb());
  }
  // A random source that counts 0, 1, 2, ...
  void CountingRandom() {
    // The counter lives in the lambda, so each call of this helper starts again from 0. The
    // remainder keeps the values within a component's 0 to 255.
    Dialog->RandomComponent = [n = 0]() mutable { return n++ % 256; };
  }
  std::unique_ptr<TForm2> Dialog;
};

TEST_F(PaletteEditorDialog, LayoutCaptionsAndFlags) {
  TForm2& d = *Dialog;
  EXPECT_EQ(d.windowTitle(), "Palette Editor");
  EXPECT_EQ(d.size(), QSize(420, 348));
  EXPECT_EQ(d.minimumSize(), d.maximumSize());  // a fixed border
  EXPECT_FALSE(d.windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
  EXPECT_EQ(d.Panel1->geometry(), QRect(0, 0, 420, 348));
  const char* names[16] = {"BLACK", "Red", "Green", "Yellow", "Blue", "Magenta", "Cyan", "WHITE",
                           "Gray",  "Red", "Green", "Yellow", "Blue", "Magenta", "Cyan", "WHITE"};
  for (int i = 0; i < 16; ++i) {
    // Entries 0 to 7 fill the left column and 8 to 15 the right one. Entry 9, for instance, sits
    // at x 144, y 37 + 32 = 69.
    EXPECT_EQ(d.ColourEntries[i]->geometry(), QRect(i < 8 ? 32 : 144, 37 + 32 * (i % 8), 110, 30))
        << i;
    EXPECT_EQ(d.ColourEntries[i]->text(), names[i]);
    EXPECT_EQ(d.ColourEntries[i]->alignment(), Qt::AlignCenter);
    EXPECT_EQ(d.ColourEntries[i]->objectName(), QString("Colour%1").arg(i));
  }
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(d.RowLabels[i]->geometry(), QRect(7, 37 + 32 * i, 20, 30));
    EXPECT_EQ(d.RowLabels[i]->text(), QString::number(i));
  }
  // Shape1 frames the label grid with 3 pixels on each side: the last row ends at 37 + 224 + 30 =
  // 291 and the frame at 34 + 260 = 294.
  const std::pair<QWidget*, QRect> places[] = {
      {d.Label8, {32, 10, 110, 20}},     {d.Label9, {144, 10, 110, 20}},
      {d.Shape1, {29, 34, 228, 260}},    {d.Label10, {280, 37, 40, 28}},
      {d.Label11, {280, 86, 40, 28}},    {d.Label12, {280, 135, 40, 28}},
      {d.SpinEdit1, {336, 37, 72, 28}},  {d.SpinEdit2, {336, 86, 72, 28}},
      {d.SpinEdit3, {336, 135, 72, 28}}, {d.Button1, {29, 306, 85, 30}},
      {d.Button2, {120, 306, 85, 30}},   {d.Button4, {232, 306, 85, 30}},
      {d.Button3, {323, 306, 85, 30}},
  };
  for (auto [w, r] : places) EXPECT_EQ(w->geometry(), r) << w->metaObject()->className();
  EXPECT_EQ(d.Label8->text(), "dimmed");
  EXPECT_EQ(d.Label9->text(), "normal");
  EXPECT_EQ(d.Label10->text(), "Red:");
  EXPECT_EQ(d.Label11->text(), "Green:");
  EXPECT_EQ(d.Label12->text(), "Blue:");
  EXPECT_EQ(d.Button1->text(), "Reset ONE");
  EXPECT_EQ(d.Button2->text(), "Reset ALL");
  EXPECT_EQ(d.Button3->text(), "Save");
  EXPECT_EQ(d.Button4->text(), "Cancel");
  // Qt::StrongFocus includes the TabFocus bit, so a button with that policy would fail here.
  for (QPushButton* b : {d.Button1, d.Button2, d.Button3, d.Button4})
    EXPECT_FALSE(b->focusPolicy() & Qt::TabFocus);
  for (QSpinBox* s : {d.SpinEdit1, d.SpinEdit2, d.SpinEdit3}) {
    EXPECT_EQ(s->minimum(), 0);
    EXPECT_EQ(s->maximum(), 255);
  }
  EXPECT_FALSE(d.Shape1->isEnabled());
}

TEST(PaletteEditorText, BlackOnBrightWhiteOnDark) {
  // The greys 127 and 128 pin the switch from white to black text. The last case has a bit above
  // the 24 colour bits, which must not disturb the result for white.
  const std::pair<Colour, Colour> cases[] = {
      {MakeColour(192, 192, 192), 0x000000}, {MakeColour(0, 0, 128), 0xFFFFFF},
      {MakeColour(127, 127, 127), 0xFFFFFF}, {MakeColour(128, 128, 128), 0x000000},
      {MakeColour(0, 255, 0), 0x000000},     {MakeColour(255, 0, 0), 0xFFFFFF},
      {MakeColour(255, 0, 255), 0xFFFFFF},   {MakeColour(255, 255, 0), 0x000000},
      {MakeColour(0, 0, 255), 0xFFFFFF},     {0x1FFFFFF, 0x000000},
  };
  for (auto [c, want] : cases) EXPECT_EQ(LabelTextColour(c), want) << std::hex << c;
}

TEST_F(PaletteEditorDialog, OpensWithEntryZeroSelectedAndEveryLabelInItsColour) {
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(Shown(i), Edited(i)) << i;
    EXPECT_EQ(TextOf(i), LabelTextColour(Edited(i))) << i;
    // Bold 12 point type marks the selected entry, and the other labels stay at plain 10 point.
    EXPECT_EQ(Dialog->ColourEntries[i]->font().bold(), i == 0) << i;
    EXPECT_EQ(Dialog->ColourEntries[i]->font().pointSize(), i == 0 ? 12 : 10) << i;
  }
  EXPECT_EQ(Dialog->SelectedEntry, 0);
  EXPECT_EQ(Spins(), Edited(0));
}

TEST_F(PaletteEditorDialog, ClickSelectsAndTheSpinsRecolourOnlyTheSelected) {
  Select(9);
  EXPECT_EQ(Dialog->SelectedEntry, 9);
  EXPECT_EQ(Spins(), 0x0000FFu);
  EXPECT_TRUE(Dialog->ColourEntries[9]->font().bold());
  EXPECT_FALSE(Dialog->ColourEntries[0]->font().bold());
  EXPECT_EQ(Dialog->ColourEntries[0]->font().pointSize(), 10);
  // Selecting another entry moves its components into the spins without
  // recolouring either entry on the way.
  Select(10);
  EXPECT_EQ(Spins(), 0x00FF00u);
  // Entry 9 is 255, 0, 0 and entry 10 is 0, 255, 0. If loading the spins counted as an edit,
  // setting red to 0 first would already have turned one of them black.
  EXPECT_EQ(Shown(9), 0x0000FFu);
  EXPECT_EQ(Shown(10), 0x00FF00u);
  // Typing into a spin box recolours the selected label, text colour included.
  Dialog->SpinEdit2->selectAll();
  // The selected text is replaced by the digits. Without the selection they would join the old 255
  // and exceed the maximum.
  QTest::keyClicks(Dialog->SpinEdit2, "40");
  EXPECT_EQ(Shown(10), MakeColour(0, 40, 0));
  EXPECT_EQ(TextOf(10), 0xFFFFFFu);
  Dialog->SpinEdit1->setValue(255);
  Dialog->SpinEdit3->setValue(255);
  EXPECT_EQ(Shown(10), MakeColour(255, 40, 255));
  // The figure fits the weights 0.2126, 0.7152 and 0.0722: 54.2 + 28.6 + 18.4 is about 101, below
  // the switch at 128. Green at 200 adds 143 instead of 28.6 and passes it.
  EXPECT_EQ(TextOf(10), 0xFFFFFFu);  // luma 101
  Dialog->SpinEdit2->setValue(200);
  EXPECT_EQ(TextOf(10), 0x000000u);  // luma 215
  EXPECT_EQ(Shown(9), 0x0000FFu);
  // Selecting entry 7 of the default palette: 192, 192, 192 with black text.
  PaletteEditor.EditorColours[7] = DefaultPalette[7];
  PaletteEditor.EditorColours[4] = DefaultPalette[4];
  Open();
  Select(7);
  EXPECT_EQ(Spins(), MakeColour(192, 192, 192));
  EXPECT_EQ(TextOf(7), 0x000000u);
  // Entry 4 has not been clicked, so its text colour must come from opening the dialog.
  EXPECT_EQ(TextOf(4), 0xFFFFFFu);
}

TEST_F(PaletteEditorDialog, ResetOneDefaultOrRandomWithCtrl) {
  CountingRandom();
  Select(9);
  Dialog->SpinEdit2->setValue(99);
  // Makes sure the entry really differs from its default, or the reset below would prove nothing.
  ASSERT_EQ(Shown(9), MakeColour(255, 99, 0));
  Click(Dialog->Button1);
  EXPECT_EQ(Shown(9), 0x0000FFu);
  EXPECT_EQ(Spins(), 0x0000FFu);
  // The counting source was installed before the plain click, so getting 0, 1, 2 here also shows
  // that the plain reset drew no random values.
  Click(Dialog->Button1, Qt::ControlModifier);
  EXPECT_EQ(Shown(9), MakeColour(0, 1, 2));  // red, green, blue drawn in that order
  EXPECT_EQ(Spins(), MakeColour(0, 1, 2));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Shown(i), i == 9 ? MakeColour(0, 1, 2) : Edited(i)) << i;
}

TEST_F(PaletteEditorDialog, ResetAllWalksFromTheEntryAfterTheSelectedRoundToIt) {
  Select(3);
  Click(Dialog->Button2);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Shown(i), DefaultPalette[i]) << i;
  // The walk ends on the entry it started from, which leaves the selection and the spins where the
  // user had them.
  EXPECT_EQ(Dialog->SelectedEntry, 3);
  EXPECT_EQ(Spins(), MakeColour(128, 128, 0));
  // With Ctrl, entries 4..15 then 0..3 take consecutive random triples.
  CountingRandom();
  Click(Dialog->Button2, Qt::ControlModifier);
  for (int k = 0; k < 16; ++k) {
    // Entry 4 takes 0, 1, 2; entry 0 comes at k = 12 with 36, 37, 38; entry 3 comes last with 45,
    // 46, 47, the triple left in the spins.
    const int entry = (4 + k) % 16;
    EXPECT_EQ(Shown(entry), MakeColour(3 * k, 3 * k + 1, 3 * k + 2)) << entry;
  }
  EXPECT_EQ(Dialog->SelectedEntry, 3);
  EXPECT_EQ(Spins(), MakeColour(45, 46, 47));
  // Values the spins already hold (from the entry before) still reach the entry.
  Dialog->RandomComponent = [] { return 7; };
  // A QSpinBox emits no valueChanged when set to the value it already has. With 7 everywhere, a
  // walk relying on that signal alone would stop recolouring after the first entry.
  Click(Dialog->Button2, Qt::ControlModifier);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Shown(i), MakeColour(7, 7, 7)) << i;
}

TEST_F(PaletteEditorDialog, SaveHandsBackEveryLabelCancelAndCloseNothing) {
  PaletteEditor.EditorColours[5] = 0x1ABCDEF;  // beyond 24 bits: kept while untouched
  Open();
  Select(2);
  Dialog->SpinEdit1->setValue(1);
  // Only red was edited: Edited(2) is 30, 225, 14, so Save should hand back 1, 225, 14.
  const Colour entry2 = MakeColour(1, ColourGreen(Edited(2)), ColourBlue(Edited(2)));
  Click(Dialog->Button4);  // "Cancel"
  EXPECT_EQ(Dialog->result(), QDialog::Rejected);
  EXPECT_FALSE(Dialog->isVisible());
  // The edit existed only in the dialog. Entry 2 is thus still unedited for the next two rounds,
  // and entry2 stays the right expectation for Save.
  EXPECT_EQ(PaletteEditor.EditorColours[2], Edited(2));

  Open();
  Select(2);
  Dialog->SpinEdit1->setValue(1);
  Dialog->close();  // the title bar's close
  EXPECT_EQ(Dialog->result(), QDialog::Rejected);
  EXPECT_EQ(PaletteEditor.EditorColours[2], Edited(2));

  Open();
  Select(2);
  Dialog->SpinEdit1->setValue(1);
  Click(Dialog->Button3);  // "Save"
  EXPECT_EQ(Dialog->result(), QDialog::Accepted);
  EXPECT_FALSE(Dialog->isVisible());
  // Entry 5 was not edited, so it must return with its high bit, which a value rebuilt from three
  // 8-bit components would have lost.
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(PaletteEditor.EditorColours[i], i == 2   ? entry2
                                              : i == 5 ? 0x1ABCDEF
                                                       : Edited(i))
        << i;
}

}  // namespace
