// The main window's components, popup menu and screen layout.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "app/keyboard_inactive_picture.h"
#include "graphics/palette.h"
#include "graphics/screen_font.h"
#include "link/housekeeping.h"
#include "link/link_supervision.h"
#include "link/rx_ring.h"
#include "link/status_line.h"
#include "terminal/screen.h"
#include "terminal/text_layer.h"
#include "ui/main_window.h"
#include "ui/ui_caps_lock.h"
#include "ui/ui_menu_hotkeys.h"

namespace {

// Builds the main window's widgets, timers and popup menu in code and places the screen area from
// the size of a character cell. CreateComponents has to come first: LayoutScreen and WindowSizeFor
// dereference the labels, and LayoutScreen also the panel, images and cursor it creates. Events
// then reach the window through the connections made here and through the application-wide event
// filter. The widgets, timers and menus have Qt parents, so the pointers kept in the form do not
// own them.
constexpr int StatusHeight = 14;  // height of every status field

// The size is in pixels, not points, so the 11 pixel text fits the 14 pixel fields whatever the
// screen's DPI. The style hint steers Qt to a typewriter face when the named family is not
// installed.
QFont StatusFont() {
  QFont font("Courier 10 Pitch");
  font.setPixelSize(11);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

// Qt's default coarse timers may be off by 5 percent, 25 ms on a 500 ms interval; precise ones aim
// at the millisecond.
QTimer* MakeTimer(QObject* parent, int interval) {
  auto* timer = new QTimer(parent);
  timer->setTimerType(Qt::PreciseTimer);
  timer->setInterval(interval);
  return timer;  // created stopped; start-up switches the four on
}

}  // namespace

// The components with their initial settings, before start-up adjusts them.
void TForm1::CreateComponents() {
  SetBackground(this, RgbSilver);
  // Lets the window take the focus by click or Tab, so that it can receive keys itself when no
  // child has the focus.
  setFocusPolicy(Qt::StrongFocus);

  // Indexed by label number: row 0 is a filler that keeps fields[i] in step with StatusLabels[i].
  // QT_TRANSLATE_NOOP merely marks a hint for the translation files; the tr() call in the loop
  // does the translating.
  static const struct {
    int left, width;
    Qt::Alignment align;
    const char* hint;
  } fields[9] = {{0, 0, Qt::AlignLeft, nullptr},
                 {0, 161, Qt::AlignLeft, nullptr},  // the fields without a hint get one below
                 {173, 35, Qt::AlignLeft, QT_TRANSLATE_NOOP("TForm1", "time since last Rx")},
                 {220, 35, Qt::AlignLeft, QT_TRANSLATE_NOOP("TForm1", "time since last Tx")},
                 {268, 35, Qt::AlignHCenter, QT_TRANSLATE_NOOP("TForm1", "Rx buffer usage")},
                 {310, 65, Qt::AlignHCenter, nullptr},
                 {382, 65, Qt::AlignHCenter, nullptr},
                 {454, 65, Qt::AlignHCenter, QT_TRANSLATE_NOOP("TForm1", "size of paste buffer")},
                 {533, 105, Qt::AlignLeft, nullptr}};
  const TStatusLine initial = InitialStatusLine();
  // Slot 0 has no label, so loops over this array have to start at 1, as WindowSizeFor does.
  StatusLabels[0] = nullptr;
  for (int i = 1; i <= 8; ++i) {
    auto* label = new TStatusLabel(QString::fromStdString(initial.Field[i].Text), this);
    label->setObjectName(QStringLiteral("Label%1").arg(i));
    label->setFont(StatusFont());
    label->setGeometry(fields[i].left, 0, fields[i].width, StatusHeight);
    label->setAlignment(fields[i].align | Qt::AlignVCenter);
    SetBackground(label, initial.Field[i].Rgb);
    if (fields[i].hint) label->setToolTip(tr(fields[i].hint));
    StatusLabels[i] = label;
  }
  // What the other fields show, in the same few words as the README.
  StatusLabels[1]->setToolTip(
      tr("last byte received (hex), cursor row and column, code of the last key pressed"));
  StatusLabels[5]->setToolTip(tr("the link: online, or waiting for a device"));
  StatusLabels[6]->setToolTip(tr("logging to a file"));
  StatusLabels[8]->setToolTip(tr(
      "modem lines DTR RTS CTS DSR: capitals on, small letters off (### offline, ??? not known)"));
  // Second names for the same eight widgets; replacing a label would mean changing both pointers.
  Label1 = StatusLabels[1];
  Label2 = StatusLabels[2];
  Label3 = StatusLabels[3];
  Label4 = StatusLabels[4];
  Label5 = StatusLabels[5];
  Label6 = StatusLabels[6];
  Label7 = StatusLabels[7];
  Label8 = StatusLabels[8];

  // Created before Panel1 because siblings stack in order of creation: the panel lies over the
  // shape and leaves just its edge visible as a frame.
  Shape1 = new TShape(this);
  Shape1->setObjectName("Shape1");

  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  SetBackground(Panel1, RgbGrey);
  Panel1->setMouseTracking(true);  // pointer motion is tracked without a button held

  // The panel's children stack in order of creation too, Image1 lowest, then Image2, Image3, the
  // cursor, the memo and the volume panel. Reordering these blocks changes what covers what.
  Image1 = new TImageControl(Panel1, false);
  Image1->setObjectName("Image1");
  Image2 = new TImageControl(Panel1, true);
  Image2->setObjectName("Image2");
  Image3 = new TImageControl(Panel1, true);
  Image3->setObjectName("Image3");
  const QImage picture = KeyboardInactivePicture();
  Image3->UpdatePicture(picture, picture.rect());

  VTcursor = new TCursorLabel("_", Panel1);
  VTcursor->setObjectName("VTcursor");
  VTcursor->setFont(ScreenFont);
  // A first size only; LayoutScreen resizes the cursor when the cell size has changed.
  VTcursor->setGeometry(0, 0, CellWidth, CellHeight);
  VTcursor->setMouseTracking(true);  // it covers a cell of the panel

  Memo1 = new QPlainTextEdit(Panel1);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setFrameStyle(QFrame::NoFrame);
  Memo1->resize(94, 90);

  Panel2 = new QWidget(Panel1);
  Panel2->setObjectName("Panel2");
  SetBackground(Panel2, RgbSilver);
  auto* panel2Layout = new QVBoxLayout(Panel2);
  panel2Layout->setContentsMargins(20, 20, 20, 20);
  panel2Layout->setSizeConstraint(QLayout::SetFixedSize);  // sizes itself to the label
  // The 20 dashes give the panel a realistic size from the start. ShowVolumePanel centres it by
  // the size it had before the new caption, so this text decides where it first appears.
  Label9 = new QLabel(QStringLiteral("BELL volume:\n") + QString(20, QLatin1Char('-')), Panel2);
  Label9->setObjectName("Label9");
  QFont bold("Courier 10 Pitch");
  bold.setBold(true);
  bold.setStyleHint(QFont::TypeWriter);
  Label9->setFont(bold);
  // The text colour is fixed along with the silver background; a desktop theme with light text
  // would otherwise be hard to read on it.
  QPalette black = Label9->palette();
  black.setColor(QPalette::WindowText, Qt::black);
  Label9->setPalette(black);
  panel2Layout->addWidget(Label9);

  Timer1 = MakeTimer(this, HousekeepingInterval);
  Timer2 = MakeTimer(this, 30);
  Timer3 = MakeTimer(this, 300);
  Timer4 = MakeTimer(this, 500);
  // The four timers must exist by now, since TimerFor looks them up. tick is captured by value
  // because the loop variable is gone when a timer fires.
  for (TTick tick : {TTick::Timer1, TTick::Timer2, TTick::Timer3, TTick::Timer4})
    connect(TimerFor(tick), &QTimer::timeout, this, [this, tick] { RunTick(tick); });
  // Single shot: each start gives one FrameDue call, and another frame needs another start.
  FrameTimer = new QTimer(this);
  FrameTimer->setSingleShot(true);
  FrameTimer->setTimerType(Qt::PreciseTimer);
  connect(FrameTimer, &QTimer::timeout, this, &TForm1::FrameDue);
  // Works as a chain: an interval of 0 returns to the event loop between batches, and the timer
  // restarts itself until TextLayerPrepareGlyphs reports nothing above 0.
  GlyphTimer = new QTimer(this);
  GlyphTimer->setSingleShot(true);
  connect(GlyphTimer, &QTimer::timeout, this, [this] {
    // A few at a time: a key or bytes that come meanwhile wait little.
    if (TextLayerPrepareGlyphs(4) > 0) GlyphTimer->start(0);
  });
  WakeTimer = new QTimer(this);
  WakeTimer->setSingleShot(true);
  WakeTimer->setTimerType(Qt::PreciseTimer);
  connect(WakeTimer, &QTimer::timeout, this, &TForm1::WakeTimerFired);
  // Whatever an event changed is seen before the loop waits again.
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          &TForm1::WakeSleepingTimers);

  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    KeyboardStateMayHaveChanged();  // the keys went elsewhere meanwhile
    // Inactive, hidden and suspended all take the else branch, so the deactivate handler can run
    // several times in a row without an activation between.
    if (s == Qt::ApplicationActive)
      ApplicationPropertiesActivate();
    else
      ApplicationPropertiesDeactivate();
  });
  // Key preview and the mouse handlers of the screen panel and labels.
  qApp->installEventFilter(this);
}

// Entries appear in the order they are added here. Plain entries connect their own slot, while the
// radio submenus and clear/reset share one handler each, which receives the chosen action.
void TForm1::CreatePopupMenu() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  // FormKeyUp and contextMenuEvent open the menu through this second pointer and do nothing while
  // it is null.
  PopupMenu = PopupMenu1;
  QMenu* m = PopupMenu1;
  // A null slot leaves the entry unconnected, as for the title line at the bottom of the menu.
  auto entry = [this](QMenu* menu, const QString& caption, void (TForm1::*slot)()) {
    QAction* a = menu->addAction(caption);
    if (slot) connect(a, &QAction::triggered, this, slot);
    return a;
  };
  // The group makes its entries exclusive. Setting a tick from code does not emit triggered, so
  // the initial choices do not run the group's handler; a user's choice does.
  auto radio = [](QMenu* menu, QActionGroup* group, const QString& caption, bool checked) {
    QAction* a = menu->addAction(caption);
    a->setCheckable(true);
    a->setChecked(checked);
    group->addAction(a);
    return a;
  };

  MenuItem1A = entry(m, tr("CONNECT"), &TForm1::MenuItem1AClick);
  MenuItem1B = entry(m, tr("DISCONNECT"), &TForm1::MenuItem1BClick);
  MenuItem2A = entry(m, tr("LOG to file"), &TForm1::MenuItem2AClick);
  MenuItem2B = entry(m, tr("STOP logging"), &TForm1::MenuItem2BClick);
  MenuItem3 = entry(m, tr("select/copy text"), &TForm1::MenuItem3Click);
  MenuItem4A = m->addMenu(tr("paste"));
  MenuItem4A1 = MenuItem4A->addAction(tr("from clipboard"));
  MenuItem4A2 = MenuItem4A->addAction(tr("from text file"));
  // Both entries share one handler that tells them apart by the action passed. The paste hotkey in
  // FormKeyUp passes MenuItem4A1 as well.
  connect(MenuItem4A1, &QAction::triggered, this, [this] { MenuItem4A1and2Click(MenuItem4A1); });
  connect(MenuItem4A2, &QAction::triggered, this, [this] { MenuItem4A1and2Click(MenuItem4A2); });
  MenuItem4B = entry(m, tr("CANCEL paste"), &TForm1::MenuItem4BClick);
  m->addSeparator();  // MenuDivider1

  MenuItem5 = entry(m, tr("screen font"), &TForm1::MenuItem5Click);
  MenuItem6 = m->addMenu(tr("font colour"));
  FontColourGroup = new QActionGroup(this);
  MenuItem6A = radio(MenuItem6, FontColourGroup, tr("Red"), false);
  MenuItem6B = radio(MenuItem6, FontColourGroup, tr("Green"), false);
  MenuItem6C = radio(MenuItem6, FontColourGroup, tr("Yellow"), false);
  MenuItem6D = radio(MenuItem6, FontColourGroup, tr("Blue"), false);
  MenuItem6E = radio(MenuItem6, FontColourGroup, tr("Magenta"), false);
  MenuItem6F = radio(MenuItem6, FontColourGroup, tr("Cyan"), false);
  MenuItem6G = radio(MenuItem6, FontColourGroup, tr("WHITE"), true);
  MenuItem6H = radio(MenuItem6, FontColourGroup, tr("swap B/W"), false);
  connect(FontColourGroup, &QActionGroup::triggered, this, &TForm1::MenuItem6MultiClick);
  MenuItem7 = m->addMenu(tr("dimmable text"));
  DimmableGroup = new QActionGroup(this);
  MenuItem7A = radio(MenuItem7, DimmableGroup, tr("enabled"), true);
  MenuItem7B = radio(MenuItem7, DimmableGroup, tr("bright #1"), false);
  MenuItem7C = radio(MenuItem7, DimmableGroup, tr("bright #2"), false);
  connect(DimmableGroup, &QActionGroup::triggered, this, &TForm1::MenuItem7MultiClick);
  MenuItem8 = entry(m, tr("palette editor"), &TForm1::MenuItem8Click);
  m->addSeparator();  // MenuDivider2

  MenuItem9 = m->addMenu(tr("clear/reset"));
  MenuItem9A = MenuItem9->addAction(tr("graphics layer"));
  MenuItem9B = MenuItem9->addAction(tr("text layer"));
  MenuItem9C = MenuItem9->addAction(tr("ring buffer"));
  MenuItem9D = MenuItem9->addAction(tr("RESET terminal"));
  connect(MenuItem9, &QMenu::triggered, this, &TForm1::MenuItem9MultiClick);
  MenuItem10 = m->addMenu(tr("diagnostics"));
  DiagnosticsGroup = new QActionGroup(this);
  MenuItem10A = radio(MenuItem10, DiagnosticsGroup, tr("off"), true);
  MenuItem10B = radio(MenuItem10, DiagnosticsGroup, tr("Rx Data -> console"), false);
  MenuItem10C = radio(MenuItem10, DiagnosticsGroup, tr("VT and GFX codes"), false);
  connect(DiagnosticsGroup, &QActionGroup::triggered, this, &TForm1::MenuItem10MultiClick);
  MenuOptions = m->addMenu(tr("OPTIONS"));
  // The cast needs the TOptionsGroup values to run from 0 to OptionsGroupCount - 1 without gaps;
  // their order is the order of the submenus.
  for (int g = 0; g < OptionsGroupCount; ++g)
    MenuOptionsGroups[g] = MenuOptions->addMenu(tr(OptionsGroupCaption(TOptionsGroup(g))));
  MenuOptionsDivider = MenuOptions->addSeparator();
  MenuKeysAndAbout = MenuOptions->addAction(tr("keys and about\u2026"));
  connect(MenuKeysAndAbout, &QAction::triggered, this, &TForm1::KeysAndAboutClick);
  MenuItem11 = entry(m, tr("exit"), &TForm1::MenuItem11Click);
  m->addSeparator();  // MenuDivider3
  MenuItem12 = entry(m, tr("Vantrel64 serial terminal"), nullptr);

  // Called after the last entry is added, so that the whole menu is there to be gone through.
  ShowMenuHotkeys(PopupMenu1);
  connect(PopupMenu1, &QMenu::aboutToShow, this, &TForm1::PopupMenu1Popup);
}

// Can be called again after a change of cell size. With labels 14 pixels high the shape starts at
// (0, 16) and the panel at (2, 18); the shape is 4 pixels larger each way, which leaves a 2 pixel
// frame on all sides.
void TForm1::LayoutScreen() {
  const int layerWidth = ScreenCols * CellWidth;
  const int layerHeight = ScreenRows * CellHeight;
  Image1->setGeometry(0, 0, layerWidth, layerHeight);
  Image2->setGeometry(0, 0, layerWidth, layerHeight);
  // Kept flush with the right edge at its present height. isHidden, unlike a negated isVisible, is
  // false for a child that merely waits for its window to be shown.
  if (!Image3->isHidden()) Image3->move(layerWidth - Image3->width(), Image3->y());
  Panel1->setGeometry(2, Label1->height() + 4, layerWidth, layerHeight);
  ShowFrameColour();
  Shape1->setGeometry(0, Label1->height() + 2, layerWidth + 4, layerHeight + 4);
  VTcursor->resize(CellWidth, CellHeight);
  if (SizeToContent) resize(WindowSizeFor(CellWidth, CellHeight));
}

// Takes the cell size as arguments, so a size can be tried without changing the current font. The
// status fields are united with the screen area: the last one is laid out to 533 + 105 = 638, so a
// narrower screen still gets a window 638 wide.
QSize TForm1::WindowSizeFor(int cellWidth, int cellHeight) const {
  QRect content(0, Label1->height() + 2, ScreenCols * cellWidth + 4, ScreenRows * cellHeight + 4);
  for (int i = 1; i <= 8; ++i) content |= StatusLabels[i]->geometry();
  // QRect's right() and bottom() give the last pixel inside, 637 for a width of 638 from 0, hence
  // the + 1.
  return QSize(content.right() + 1, content.bottom() + 1);
}

// The available geometry leaves out taskbars and docks. With no screen at all the result is Qt's
// largest widget size, which amounts to no limit.
QSize TForm1::WorkArea() const {
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  return s ? s->availableGeometry().size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}
