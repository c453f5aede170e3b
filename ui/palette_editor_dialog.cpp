/*
 * Lets the user edit sixteen palette colours in a fixed-size dialog, working on a copy that
 * reaches PaletteEditor only on Save. A click on a colour label arrives through the event filter,
 * selects that entry and loads its colour into the three spin boxes. Each spin box change is then
 * written back to the selected entry and its label. SelectedEntry ties the two directions
 * together: it names the entry the spin boxes write to, and -1 blocks writing while they are being
 * loaded.
 */
#include "ui/palette_editor_dialog.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QSpinBox>
#include <utility>

// Picks black or white text by the weighted brightness of the background. The weights add up to
// 10000, so y stays within 0 to 255. Pure green gives 255 * 7152 / 10000 = 182 and black text;
// pure red gives 54 and white text.
Colour LabelTextColour(Colour background) {
  const int y = (ColourRed(background) * 2126 + ColourGreen(background) * 7152 +
                 ColourBlue(background) * 722) /
                10000;
  return y > 127 ? 0x000000 : 0xFFFFFF;
}

namespace {

// Entries 0 to 7; NormalNames holds 8 to 15. The macro only marks the texts for translation, and
// tr() in the constructor looks them up, so the context must remain TForm2.
const char* const DimmedNames[8] = {
    QT_TRANSLATE_NOOP("TForm2", "BLACK"), QT_TRANSLATE_NOOP("TForm2", "Red"),
    QT_TRANSLATE_NOOP("TForm2", "Green"), QT_TRANSLATE_NOOP("TForm2", "Yellow"),
    QT_TRANSLATE_NOOP("TForm2", "Blue"),  QT_TRANSLATE_NOOP("TForm2", "Magenta"),
    QT_TRANSLATE_NOOP("TForm2", "Cyan"),  QT_TRANSLATE_NOOP("TForm2", "WHITE")};
const char* const NormalNames[8] = {
    QT_TRANSLATE_NOOP("TForm2", "Gray"),  QT_TRANSLATE_NOOP("TForm2", "Red"),
    QT_TRANSLATE_NOOP("TForm2", "Green"), QT_TRANSLATE_NOOP("TForm2", "Yellow"),
    QT_TRANSLATE_NOOP("TForm2", "Blue"),  QT_TRANSLATE_NOOP("TForm2", "Magenta"),
    QT_TRANSLATE_NOOP("TForm2", "Cyan"),  QT_TRANSLATE_NOOP("TForm2", "WHITE")};

constexpr uint32_t FrameGrey = 0x808080;

// A one-pixel outline without fill.
class TFrame : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QColor(QRgb(0xFF000000u | FrameGrey)));
    // A one-pixel pen draws the right and bottom edges at x + width and y + height, so one is
    // taken off to keep them inside the widget.
    p.drawRect(0, 0, width() - 1, height() - 1);
  }
};

QColor QtColour(Colour c) { return QColor(QRgb(ColourToRgb(c))); }

void SetLabelFont(QLabel* label, bool selected) {
  QFont f = label->font();
  f.setBold(selected);
  f.setPointSize(selected ? 12 : 10);
  label->setFont(f);
}

}  // namespace

// The signals are connected before the colours are loaded, and FormCreate comes last because it
// needs all labels and spin boxes to exist.
TForm2::TForm2(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Palette Editor"));
  // A fixed border with the system menu only.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(420, 348);

  Panel1 = new QWidget(this);
  Panel1->setGeometry(0, 0, 420, 348);
  auto label = [this](const QString& text, int x, int y, int w, int h) {
    auto* l = new QLabel(text, Panel1);
    l->setGeometry(x, y, w, h);
    return l;
  };
  Shape1 = new TFrame(Panel1);
  Shape1->setGeometry(29, 34, 228, 260);
  Shape1->setEnabled(false);
  Label8 = label(tr("dimmed"), 32, 10, 110, 20);
  Label9 = label(tr("normal"), 144, 10, 110, 20);
  // Entries 0 to 7 fill the left column and 8 to 15 the right one. Entry 10, for example, is at x
  // = 144 and y = 37 + 32 * 2 = 101.
  for (int i = 0; i < 16; ++i) {
    const bool normal = i >= 8;
    QLabel* l = label(tr(normal ? NormalNames[i - 8] : DimmedNames[i]), normal ? 144 : 32,
                      37 + 32 * (i % 8), 110, 30);
    l->setObjectName(QStringLiteral("Colour%1").arg(i));
    l->setAlignment(Qt::AlignCenter);
    // Without this the label would not paint its palette's Window colour, which is how SetEntry
    // shows the entry.
    l->setAutoFillBackground(true);
    SetLabelFont(l, false);
    // A QLabel has no clicked signal, so eventFilter watches for the mouse release.
    l->installEventFilter(this);
    ColourEntries[i] = l;
  }
  for (int i = 0; i < 8; ++i) {
    RowLabels[i] = label(QStringLiteral("0"), 7, 37 + 32 * i, 20, 30);
    RowLabels[i]->setText(QString::number(i));
  }
  Label10 = label(tr("Red:"), 280, 37, 40, 28);
  Label11 = label(tr("Green:"), 280, 86, 40, 28);
  Label12 = label(tr("Blue:"), 280, 135, 40, 28);
  SpinEdit1 = new QSpinBox(Panel1);
  SpinEdit2 = new QSpinBox(Panel1);
  SpinEdit3 = new QSpinBox(Panel1);
  int top = 37;
  for (QSpinBox* s : {SpinEdit1, SpinEdit2, SpinEdit3}) {
    s->setRange(0, 255);
    s->setGeometry(336, top, 72, 28);
    top += 49;
    connect(s, &QSpinBox::valueChanged, this, [this] { SpinEditChange(); });
  }
  auto button = [this](const QString& text, int x) {
    auto* b = new QPushButton(text, Panel1);
    b->setGeometry(x, 306, 85, 30);
    b->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
    // Otherwise Enter in a spin box would press one of the dialog's buttons.
    b->setAutoDefault(false);
    return b;
  };
  Button1 = button(tr("Reset ONE"), 29);
  Button2 = button(tr("Reset ALL"), 120);
  Button4 = button(tr("Cancel"), 232);
  Button3 = button(tr("Save"), 323);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });

  const std::pair<QWidget*, const char*> names[] = {
      {Panel1, "Panel1"},       {Shape1, "Shape1"},       {Label8, "Label8"},
      {Label9, "Label9"},       {Label10, "Label10"},     {Label11, "Label11"},
      {Label12, "Label12"},     {SpinEdit1, "SpinEdit1"}, {SpinEdit2, "SpinEdit2"},
      {SpinEdit3, "SpinEdit3"}, {Button1, "Button1"},     {Button2, "Button2"},
      {Button3, "Button3"},     {Button4, "Button4"}};
  for (auto [w, name] : names) w->setObjectName(name);
  for (int i = 0; i < 8; ++i) RowLabels[i]->setObjectName(QStringLiteral("Label%1").arg(i));

  // Yields 0 to 255, the range of the spin boxes. It is set before FormCreate and called by
  // ResetEntry.
  RandomComponent = [] { return int(QRandomGenerator::global()->bounded(256)); };
  FormCreate();
}

void TForm2::FormCreate() {
  for (int i = 0; i < 16; ++i) SetEntry(i, PaletteEditor.EditorColours[i]);
  // No entry is selected while the spin boxes load, so their change signals write nothing; entry 0
  // is selected afterwards.
  SelectedEntry = -1;
  SetSpins(Entries[0]);
  SetLabelFont(ColourEntries[0], true);
  SelectedEntry = 0;
}

// Centres the dialog, frame included, on the usable area of the parent's screen, or of the primary
// screen without a parent. This happens at each show, so an earlier position is not kept.
void TForm2::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QScreen* s = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (s) {
    QRect frame = frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    move(frame.topLeft());
  }
}

// A click counts when the left button is released inside the label; dragging off before letting go
// selects nothing.
bool TForm2::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(event);
    for (QLabel* l : ColourEntries)
      if (watched == l && me->button() == Qt::LeftButton &&
          l->rect().contains(me->position().toPoint())) {
        PALnClick(l);
        return true;
      }
  }
  return QDialog::eventFilter(watched, event);
}

void TForm2::SetEntry(int i, Colour c) {
  Entries[i] = c;
  QPalette p = ColourEntries[i]->palette();
  p.setColor(QPalette::Window, QtColour(c));
  p.setColor(QPalette::WindowText, QtColour(LabelTextColour(c)));
  ColourEntries[i]->setPalette(p);
}

// Each box whose value changes signals on its own, so SpinEditChange may run up to three times,
// with mixed colours in between. Callers clear SelectedEntry first unless the entry is meant to
// follow.
void TForm2::SetSpins(Colour c) {
  SpinEdit1->setValue(ColourRed(c));
  SpinEdit2->setValue(ColourGreen(c));
  SpinEdit3->setValue(ColourBlue(c));
}

void TForm2::PALnClick(QLabel* label) {
  for (int i = 0; i < 16; ++i) {
    if (ColourEntries[i] == label) {
      SetLabelFont(label, true);
      // With the old entry still selected, loading the new colour would overwrite the old one:
      // going from entry 3 to 5 would write colour 5 into entry 3.
      SelectedEntry = -1;
      SetSpins(Entries[i]);
      SelectedEntry = i;
    } else {
      SetLabelFont(ColourEntries[i], false);
    }
  }
}

void TForm2::SpinEditChange() {
  if (SelectedEntry < 0 || SelectedEntry > 15) return;
  SetEntry(SelectedEntry, MakeColour(SpinEdit1->value(), SpinEdit2->value(), SpinEdit3->value()));
}

// The colour travels through the spin boxes into SelectedEntry, not into i, so the caller must
// have selected entry i beforehand.
void TForm2::ResetEntry(int i, bool random) {
  if (random) {
    // Separate statements fix the order of the calls as red, green, blue; as arguments of one call
    // their order would be unspecified.
    const int r = RandomComponent();
    const int g = RandomComponent();
    const int b = RandomComponent();
    SetSpins(MakeColour(r, g, b));
  } else {
    SetSpins(PaletteEditor.EditorDefaults[i]);
  }
  // A spin box that already held its new value reports no change; the entry
  // must take the values all the same.
  SpinEditChange();
}

void TForm2::Button1Click() {
  // Ctrl held during the click gives random colours instead of the defaults.
  const bool ctrl = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
  if (SelectedEntry < 0 || SelectedEntry > 15) return;
  ResetEntry(SelectedEntry, ctrl);
}

void TForm2::Button2Click() {
  const bool ctrl = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
  const int s = SelectedEntry;
  if (s < 0 || s > 15) return;
  // From the entry after the selected one round to the selected one, so the
  // spin boxes end up showing the selected entry.
  for (int k = s + 1; k <= s + 16; ++k) {
    // The selection moves along because ResetEntry writes to the selected entry. With s = 5, k
    // runs from 6 to 21 and visits entries 6 to 15, then 0 to 5.
    SelectedEntry = k % 16;
    ResetEntry(k % 16, ctrl);
  }
  SelectedEntry = s;
}

void TForm2::Button3Click() {
  for (int i = 0; i < 16; ++i) PaletteEditor.EditorColours[i] = Entries[i];
  accept();
}

// The edited copy is not written back, so PaletteEditor.EditorColours stays as it was.
void TForm2::Button4Click() { reject(); }
