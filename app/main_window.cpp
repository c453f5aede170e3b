#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/app_flags.h"
#include "app/connect_dialog.h"
#include "app/connect_state.h"
#include "app/copy_mode.h"
#include "app/keyboard_inactive_picture.h"
#include "app/log_file.h"
#include "app/paste_engine.h"
#include "app/ui_caps_lock.h"
#include "app/ui_copy_mode.h"
#include "common/clock.h"
#include "decoders/diagnostics.h"
#include "decoders/vt_decoder.h"
#include "graphics/graphics_layer.h"
#include "graphics/palette.h"
#include "graphics/screen_font.h"
#include "graphics/terminal_reset.h"
#include "input/key_events.h"
#include "link/housekeeping.h"
#include "link/link_supervision.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "link/status_line.h"
#include "terminal/screen.h"
#include "terminal/text_cursor.h"
#include "terminal/text_layer.h"

namespace {

constexpr int StatusHeight = 14;  // height of every status field

QColor RgbColour(uint32_t rgb) { return QColor(QRgb(0xFF000000u | rgb)); }

void SetBackground(QWidget* w, uint32_t rgb) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, RgbColour(rgb));
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

QFont StatusFont() {
  QFont font("Courier 10 Pitch");
  font.setPixelSize(11);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

QTimer* MakeTimer(QObject* parent, int interval) {
  auto* timer = new QTimer(parent);
  timer->setTimerType(Qt::PreciseTimer);
  timer->setInterval(interval);
  return timer;  // created stopped; start-up switches the four on
}

}  // namespace

TForm1::TForm1()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint) {
  CreateComponents();
  CreatePopupMenu();
  FormCreate();
}

TForm1::~TForm1() {
  if (!ShutDownDone) FormDestroy();
}

// The components as designed, before start-up adjusts them.
void TForm1::CreateComponents() {
  SetBackground(this, RgbSilver);
  setFocusPolicy(Qt::StrongFocus);

  static const struct {
    int left, width;
    Qt::Alignment align;
    const char* hint;
  } fields[9] = {{0, 0, Qt::AlignLeft, nullptr},
                 {0, 161, Qt::AlignLeft, nullptr},
                 {173, 35, Qt::AlignLeft, "time since last Rx"},
                 {220, 35, Qt::AlignLeft, "time since last Tx"},
                 {268, 35, Qt::AlignHCenter, "Rx buffer usage"},
                 {310, 65, Qt::AlignHCenter, nullptr},
                 {382, 65, Qt::AlignHCenter, nullptr},
                 {454, 65, Qt::AlignHCenter, "size of paste buffer"},
                 {533, 105, Qt::AlignLeft, nullptr}};
  const TStatusLine design = DesignStatusLine();
  StatusLabels[0] = nullptr;
  for (int i = 1; i <= 8; ++i) {
    auto* label = new QLabel(QString::fromStdString(design.Field[i].Text), this);
    label->setObjectName(QStringLiteral("Label%1").arg(i));
    label->setFont(StatusFont());
    label->setGeometry(fields[i].left, 0, fields[i].width, StatusHeight);
    label->setAlignment(fields[i].align | Qt::AlignVCenter);
    SetBackground(label, design.Field[i].Rgb);
    if (fields[i].hint) label->setToolTip(fields[i].hint);
    StatusLabels[i] = label;
  }
  Label1 = StatusLabels[1];
  Label2 = StatusLabels[2];
  Label3 = StatusLabels[3];
  Label4 = StatusLabels[4];
  Label5 = StatusLabels[5];
  Label6 = StatusLabels[6];
  Label7 = StatusLabels[7];
  Label8 = StatusLabels[8];

  Shape1 = new TShape(this);
  Shape1->setObjectName("Shape1");

  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  SetBackground(Panel1, RgbGrey);
  Panel1->setMouseTracking(true);  // pointer motion is tracked without a button held

  Image1 = new TImageControl(Panel1, false);
  Image1->setObjectName("Image1");
  Image2 = new TImageControl(Panel1, true);
  Image2->setObjectName("Image2");
  Image3 = new TImageControl(Panel1, true);
  Image3->setObjectName("Image3");
  const QImage picture = KeyboardInactivePicture();
  Image3->UpdatePicture(picture, picture.rect());

  VTcursor = new QLabel("_", Panel1);
  VTcursor->setObjectName("VTcursor");
  VTcursor->setFont(ScreenFont);
  VTcursor->setGeometry(0, 0, CellWidth, CellHeight);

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
  Label9 = new QLabel(QStringLiteral("BELL volume:\n") + QString(20, QLatin1Char('-')), Panel2);
  Label9->setObjectName("Label9");
  QFont bold("Courier 10 Pitch");
  bold.setBold(true);
  bold.setStyleHint(QFont::TypeWriter);
  Label9->setFont(bold);
  QPalette black = Label9->palette();
  black.setColor(QPalette::WindowText, Qt::black);
  Label9->setPalette(black);
  panel2Layout->addWidget(Label9);

  Timer1 = MakeTimer(this, HousekeepingInterval);
  Timer2 = MakeTimer(this, 30);
  Timer3 = MakeTimer(this, 300);
  Timer4 = MakeTimer(this, 500);
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  connect(Timer2, &QTimer::timeout, this, [] { Timer2Timer(); });
  connect(Timer3, &QTimer::timeout, this, &TForm1::Timer3Timer);
  connect(Timer4, &QTimer::timeout, this, [] { Timer4Timer(); });

  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    if (s == Qt::ApplicationActive)
      ApplicationPropertiesActivate();
    else
      ApplicationPropertiesDeactivate();
  });
  // Key preview and the mouse handlers of the screen panel and labels.
  qApp->installEventFilter(this);
}

void TForm1::CreatePopupMenu() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  PopupMenu = PopupMenu1;
  QMenu* m = PopupMenu1;
  auto entry = [this](QMenu* menu, const char* caption, void (TForm1::*slot)()) {
    QAction* a = menu->addAction(QString::fromLatin1(caption));
    if (slot) connect(a, &QAction::triggered, this, slot);
    return a;
  };
  auto radio = [](QMenu* menu, QActionGroup* group, const char* caption, bool checked) {
    QAction* a = menu->addAction(QString::fromLatin1(caption));
    a->setCheckable(true);
    a->setChecked(checked);
    group->addAction(a);
    return a;
  };

  MenuItem1A = entry(m, "CONNECT", &TForm1::MenuItem1AClick);
  MenuItem1B = entry(m, "DISCONNECT", &TForm1::MenuItem1BClick);
  MenuItem2A = entry(m, "LOG to file", &TForm1::MenuItem2AClick);
  MenuItem2B = entry(m, "STOP logging", &TForm1::MenuItem2BClick);
  MenuItem3 = entry(m, "select/copy text", &TForm1::MenuItem3Click);
  MenuItem4A = m->addMenu("paste");
  MenuItem4A1 = MenuItem4A->addAction("from clipboard");
  MenuItem4A2 = MenuItem4A->addAction("from text file");
  connect(MenuItem4A1, &QAction::triggered, this, [this] { MenuItem4A1and2Click(MenuItem4A1); });
  connect(MenuItem4A2, &QAction::triggered, this, [this] { MenuItem4A1and2Click(MenuItem4A2); });
  MenuItem4B = entry(m, "CANCEL paste", &TForm1::MenuItem4BClick);
  m->addSeparator();  // MenuDivider1

  MenuItem5 = entry(m, "screen font", &TForm1::MenuItem5Click);
  MenuItem6 = m->addMenu("font colour");
  FontColourGroup = new QActionGroup(this);
  MenuItem6A = radio(MenuItem6, FontColourGroup, "Red", false);
  MenuItem6B = radio(MenuItem6, FontColourGroup, "Green", false);
  MenuItem6C = radio(MenuItem6, FontColourGroup, "Yellow", false);
  MenuItem6D = radio(MenuItem6, FontColourGroup, "Blue", false);
  MenuItem6E = radio(MenuItem6, FontColourGroup, "Magenta", false);
  MenuItem6F = radio(MenuItem6, FontColourGroup, "Cyan", false);
  MenuItem6G = radio(MenuItem6, FontColourGroup, "WHITE", true);
  MenuItem6H = radio(MenuItem6, FontColourGroup, "swap B/W", false);
  connect(FontColourGroup, &QActionGroup::triggered, this, &TForm1::MenuItem6MultiClick);
  MenuItem7 = m->addMenu("dimmable text");
  DimmableGroup = new QActionGroup(this);
  MenuItem7A = radio(MenuItem7, DimmableGroup, "enabled", true);
  MenuItem7B = radio(MenuItem7, DimmableGroup, "bright #1", false);
  MenuItem7C = radio(MenuItem7, DimmableGroup, "bright #2", false);
  connect(DimmableGroup, &QActionGroup::triggered, this, &TForm1::MenuItem7MultiClick);
  MenuItem8 = entry(m, "palette editor", &TForm1::MenuItem8Click);
  m->addSeparator();  // MenuDivider2

  MenuItem9 = m->addMenu("clear/reset");
  MenuItem9A = MenuItem9->addAction("graphics layer");
  MenuItem9B = MenuItem9->addAction("text layer");
  MenuItem9C = MenuItem9->addAction("ring buffer");
  MenuItem9D = MenuItem9->addAction("RESET terminal");
  connect(MenuItem9, &QMenu::triggered, this, &TForm1::MenuItem9MultiClick);
  MenuItem10 = m->addMenu("diagnostics");
  DiagnosticsGroup = new QActionGroup(this);
  MenuItem10A = radio(MenuItem10, DiagnosticsGroup, "off", true);
  MenuItem10B = radio(MenuItem10, DiagnosticsGroup, "Rx Data -> console", false);
  MenuItem10C = radio(MenuItem10, DiagnosticsGroup, "VT and GFX codes", false);
  connect(DiagnosticsGroup, &QActionGroup::triggered, this, &TForm1::MenuItem10MultiClick);
  MenuItem11 = entry(m, "exit", &TForm1::MenuItem11Click);
  m->addSeparator();  // MenuDivider3
  MenuItem12 = entry(m, "Vantrel64 serial terminal", nullptr);

  connect(PopupMenu1, &QMenu::aboutToShow, this, &TForm1::PopupMenu1Popup);
}

void TForm1::FormCreate() {
  // 1. Caption and application title.
  QGuiApplication::setApplicationDisplayName("Vantrel64");
  setWindowTitle("Vantrel64");
  // 2-3. The settings file is read here once it exists; until then every run
  // is a first run: the design font with its measured cell, the default palette.
  UseDesignFont();
  InstallDefaultPalette();
  VTcursor->setFont(ScreenFont);
  // 4. The optional palette file next to the executable is read here once its
  // reader exists.

  // 5-7. Frame and panel; the window follows its content until activated.
  // 9-11. Layer bitmaps and controls.
  TextLayerSetup(ScreenFont, CellWidth, CellHeight);
  GraphicsLayerSetup(CellWidth, CellHeight);
  RepaintScreen();
  Image1->SetSource(&TextLayerImage());
  Image1->PaintsGraphicsLayer = true;
  Image3->resize(Image3->Picture().size());
  Image3->move(0, 0);
  Image3->hide();
  // 8. Status fields two pixels to the right.
  for (int i = 1; i <= 8; ++i) StatusLabels[i]->move(StatusLabels[i]->x() + 2, 0);
  LayoutScreen();

  // 12. The cursor block, red on red.
  VTcursor->move(0, 0);
  ShownCursorRgb = RgbRed;
  QPalette cursor = VTcursor->palette();
  cursor.setColor(QPalette::Window, RgbColour(RgbRed));
  cursor.setColor(QPalette::WindowText, RgbColour(RgbRed));
  VTcursor->setPalette(cursor);
  VTcursor->setAutoFillBackground(true);

  // 13. The copy view's hint.
  Memo1->move(0, 0);
  Memo1->setToolTip(
      "Select the text you want to copy using the mouse,\nthen press control-C to copy it to "
      "the clipboard.\nWhen finished, press ENTER to exit this view.");
  // 14. Colours of "online", "logging" and the paste size.
  SetBackground(Label5, RgbLime);
  SetBackground(Label6, RgbYellow);
  SetBackground(Label7, RgbAqua);
  // 15-16. The bell-volume panel.
  QFont volumeFont = Label9->font();
  volumeFont.setPointSize(16);
  Label9->setFont(volumeFont);
  Panel2->adjustSize();
  Panel2->move(0, 0);
  // 17. File dialogs start in the executable's directory.
  DialogDirectory = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath() + "/";
  // 18. The copy view waits hidden at the back.
  Memo1->setEnabled(false);
  Memo1->hide();
  Memo1->lower();
  // 19. Mouse actions over the pictures reach Panel1.
  for (TImageControl* image : {Image1, Image2, Image3}) {
    image->setEnabled(false);
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  // 20. Z-order, top to bottom: VTcursor, Image3, Image2, Image1. The panel
  // and the copy view lie above the pictures, so they can cover the screen.
  Image1->raise();
  Image2->raise();
  Image3->raise();
  VTcursor->raise();
  Memo1->raise();
  Panel2->raise();
  // 21. The drawing code reaches the layers and the cursor through their
  // state records; nothing to publish.

  // 22. A clean screen and graphics layer, the cursor home.
  ClearCells(1, 1, ScreenCols, ScreenRows);
  LayerInk(255, 0, 0, 1);
  LayerClear(0, 0, LayerWidth(), LayerHeight());
  GraphicsLayer.Visible = false;
  Image2->hide();
  MoveCursor(1, 1);

  // 23. Clock stamps.
  const int64_t now = NowMs();
  Port.LastRxTime = Port.LastTxTime = Port.ConnectTime = now;
  VtDecoder.LastSequenceTime = now;
  Housekeeping.FadeStartTime = now;

  // 24. Fully transparent; the housekeeping tick fades the window in.
  Housekeeping.AlphaBlend = true;
  Housekeeping.AlphaValue = 0;
  setWindowOpacity(0.0);

  // 25. The four timers.
  Timer1->start();
  Timer2->start();
  Timer3->start();
  Timer4->start();
  // 26. The bell thread is started here once the bell exists.
}

void TForm1::LayoutScreen() {
  const int layerWidth = ScreenCols * CellWidth;
  const int layerHeight = ScreenRows * CellHeight;
  Shape1->SetPen(ColourToRgb(VtPalette[0]) & 0xFFFFFF, 3);
  Shape1->setGeometry(0, Label1->height() + 2, layerWidth + 4, layerHeight + 4);
  Panel1->setGeometry(2, Label1->height() + 4, layerWidth, layerHeight);
  Image1->setGeometry(0, 0, layerWidth, layerHeight);
  Image2->setGeometry(0, 0, layerWidth, layerHeight);
  VTcursor->resize(CellWidth, CellHeight);
  if (SizeToContent) {
    QRect content = Shape1->geometry();
    for (int i = 1; i <= 8; ++i) content |= StatusLabels[i]->geometry();
    resize(content.right() + 1, content.bottom() + 1);
  }
}

void TForm1::ApplicationPropertiesActivate() {
  if (AppFlags.FirstActivation) {
    AppFlags.FirstActivation = false;
    if (QScreen* s = screen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(s->availableGeometry().center());
      move(frame.topLeft());
    }
    QCoreApplication::processEvents();
    setFixedSize(size());  // not resizable from now on
    SizeToContent = false;
    Panel2->hide();
  }
  AppFlags.AppActive = true;
}

void TForm1::ApplicationPropertiesDeactivate() { AppFlags.AppActive = false; }

bool TForm1::LowerCaseNow() const {
  int caps = X11CapsLockState();
  if (caps < 0) caps = TextCursor.CapsLockGuess;
  const bool shift = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
  return LettersLowerCase(caps != 0, shift);
}

void TForm1::ApplyStatusField(int field, bool textChanged) {
  QLabel* label = StatusLabels[field];
  const TStatusField& f = StatusLine.Field[field];
  if (textChanged) {
    label->setText(QString::fromStdString(f.Text));
    if (label->palette().color(QPalette::Window).rgb() != RgbColour(f.Rgb).rgb())
      SetBackground(label, f.Rgb);
  }
  if (label->isHidden() == f.Visible) label->setVisible(f.Visible);
}

void TForm1::ApplyCursor() {
  if (TextCursor.BlockRgb != ShownCursorRgb) {
    ShownCursorRgb = TextCursor.BlockRgb;
    QPalette pal = VTcursor->palette();
    pal.setColor(QPalette::Window, RgbColour(ShownCursorRgb));
    pal.setColor(QPalette::WindowText, RgbColour(ShownCursorRgb));
    VTcursor->setPalette(pal);
  }
  if (VTcursor->pos() != QPoint(TextCursor.Left, TextCursor.Top))
    VTcursor->move(TextCursor.Left, TextCursor.Top);
  if (VTcursor->isHidden() == TextCursor.Shown) VTcursor->setVisible(TextCursor.Shown);
}

void TForm1::Timer1Timer() {
  // 1. Fade-in.
  if (Housekeeping.AlphaBlend) {
    FadeInStep();
    setWindowOpacity(Housekeeping.AlphaBlend ? Housekeeping.AlphaValue / 255.0 : 1.0);
  }
  // 2-3. Cursor colour and blink.
  CursorColourStep(LowerCaseNow());
  CursorBlinkStep();
  // 4. Caption and application title when the link state changed.
  if (StatusCaptionStep()) {
    // The title first: the window system shows it after the caption.
    QGuiApplication::setApplicationDisplayName(QString::fromStdString(StatusLine.AppTitle));
    setWindowTitle(QString::fromStdString(StatusLine.Caption));
    if (PortOnline()) SetBackground(Label5, StatusLine.Field[5].Rgb);
  }
  // 5-11. The status fields.
  ApplyStatusField(1, StatusLabel1Step());
  ApplyStatusField(2, StatusLabel2Step());
  ApplyStatusField(3, StatusLabel3Step());
  ApplyStatusField(4, StatusLabel4Step());
  StatusLabel5And6Step();
  ApplyStatusField(5, false);
  ApplyStatusField(6, false);
  ApplyStatusField(7, StatusLabel7Step());
  ApplyStatusField(8, StatusLabel8Step());
  // 12. Cursor position.
  CursorPositionStep();
  ApplyCursor();
  // 13. Bell-volume panel.
  if (VolumePanelStep()) {
    Panel2->hide();
    Panel2->move(0, 0);
  }
  // 14. Keyboard-inactive picture at the top right of the text layer.
  switch (KeyboardPictureStep(!Image3->isHidden())) {
    case TPictureChange::Show:
      Image3->move(Image1->width() - Image3->width(), Image3->y());
      Image3->show();
      break;
    case TPictureChange::Hide:
      Image3->move(0, Image3->y());
      Image3->hide();
      break;
    case TPictureChange::None:
      break;
  }
  // 15. Port read step.
  PortReadStep();

  RepaintScreen();
}

void TForm1::RepaintScreen() {
  // Only the changed part is repainted; Image1 paints the text with the
  // graphics layer over it, so Image2 itself paints nothing.
  const QRect changed = TextLayerRender() | TakeGraphicsDirty();
  if (!changed.isEmpty()) Image1->update(changed);
  if (Image2->isHidden() == GraphicsLayer.Visible) Image2->setVisible(GraphicsLayer.Visible);
}

// Paste pacing; the paste engine's tick is called from here once it exists.
void TForm1::Timer3Timer() {}

void TForm1::PopupMenu1Popup() {
  MenuItem1A->setVisible(!PortOnline());
  MenuItem1B->setVisible(PortOnline());
  MenuItem2A->setVisible(!Log.Logging);
  MenuItem2B->setVisible(Log.Logging);
  MenuItem4A->menuAction()->setVisible(!PasteInProgress());
  MenuItem4B->setVisible(PasteInProgress());
}

// Entries whose actions belong to the log file, the paste engine, the screen
// font, the palette and its editor. Each calls its unit's operation once that
// exists.
void TForm1::MenuItem1AClick() { Connect(MenuItem1A); }  // "CONNECT"
void TForm1::MenuItem1BClick() { Disconnect(); }       // "DISCONNECT"
void TForm1::MenuItem2AClick() {}                // "LOG to file": StartLog
void TForm1::MenuItem2BClick() {}                // "STOP logging": StopLog
void TForm1::MenuItem3Click() { EnterCopyMode(*this); }
void TForm1::MenuItem4A1and2Click(QAction*) {}   // "from clipboard" / "from text file": PreparePaste
void TForm1::MenuItem4BClick() {}                // "CANCEL paste": CancelPaste
void TForm1::MenuItem5Click() {}                 // "screen font"
void TForm1::MenuItem6MultiClick(QAction*) {}    // "font colour" entries
void TForm1::MenuItem7MultiClick(QAction*) {}    // "dimmable text" entries
void TForm1::MenuItem8Click() {}                 // "palette editor"

void TForm1::MenuItem9MultiClick(QAction* item) {
  if (item == MenuItem9A)
    ClearGraphicsLayer();
  else if (item == MenuItem9B)
    ClearTextLayer();
  else if (item == MenuItem9C)
    EmptyRing();
  else if (item == MenuItem9D)
    ResetTerminal();
}

void TForm1::MenuItem10MultiClick(QAction* item) {
  if (item == MenuItem10A)
    DiagMode = 0;
  else if (item == MenuItem10B)
    DiagMode = 1;
  else if (item == MenuItem10C)
    DiagMode = 2;
}

void TForm1::MenuItem11Click() { close(); }

bool TForm1::FormKeyDown(QKeyEvent* event) { return KeyDownFromEvent(*event); }
bool TForm1::FormKeyPress(QKeyEvent* event) { return KeyPressFromEvent(*event); }

void TForm1::FormKeyUp(QKeyEvent* event) {
  switch (KeyUpFromEvent(*event)) {
    case TKeyAction::None:
      break;
    case TKeyAction::PopupMenuAtPointer:
      if (PopupMenu) PopupMenu->popup(QCursor::pos());
      break;
    case TKeyAction::Connect:
      Connect(nullptr);
      break;
    case TKeyAction::ToggleDoubleBuffering:
      // Qt's backing store buffers every widget's painting; the switch is
      // kept as the state the message reports.
      Panel1DoubleBuffered = !Panel1DoubleBuffered;
      ReportDoubleBuffering(Panel1DoubleBuffered);
      break;
    case TKeyAction::LeaveCopyMode:
      LeaveCopyMode(*this);
      break;
  }
}

// Mouse reporting is called from these four.
void TForm1::Panel1MouseDown(QMouseEvent*) {}
void TForm1::Panel1MouseUp(QMouseEvent*) {}
void TForm1::Panel1MouseMove(QMouseEvent*) {}
void TForm1::FormMouseWheel(QWheelEvent*) {}

void TForm1::GenericMouseClick() {}

bool TForm1::IsClickLabel(QObject* watched) const {
  if (watched == VTcursor) return true;
  for (int i = 1; i <= 8; ++i)
    if (watched == StatusLabels[i]) return true;
  return false;
}

bool TForm1::KeyPreview(QObject* watched, QKeyEvent* event) {
  // The application filter sees a key once for every widget it propagates
  // through; only its first receiver (the focus widget, else the window) counts.
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget->window() != this) return false;
  QWidget* first = QApplication::focusWidget();
  if (!first || first->window() != this) first = this;
  if (widget != first) return false;

  if (event->type() == QEvent::KeyRelease) {
    FormKeyUp(event);
    return false;
  }
  const QString text = event->text();
  if (!text.isEmpty())
    NoteTypedCharacter(text.at(0).unicode(), event->modifiers() & Qt::ShiftModifier);
  if (FormKeyDown(event)) return true;
  return FormKeyPress(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return KeyPreview(watched, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:  // a double click's second press
      if (watched == Panel1) {
        Panel1MouseDown(static_cast<QMouseEvent*>(event));
      } else if (IsClickLabel(watched) &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (event->type() == QEvent::MouseButtonDblClick) GenericMouseClick();
        return true;  // a click on a label or the cursor is not a screen click
      }
      break;
    case QEvent::MouseButtonRelease:
      if (watched == Panel1) {
        Panel1MouseUp(static_cast<QMouseEvent*>(event));
      } else if (IsClickLabel(watched) &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        GenericMouseClick();
        return true;
      }
      break;
    case QEvent::MouseMove:
      if (watched == Panel1) Panel1MouseMove(static_cast<QMouseEvent*>(event));
      break;
    default:
      break;
  }
  return false;
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
  if (PopupMenu) PopupMenu->popup(event->globalPos());
}

void TForm1::wheelEvent(QWheelEvent* event) {
  if (CopyMode.On) return;  // the wheel sends nothing while the copy view is up
  FormMouseWheel(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!ShutDownDone) FormDestroy();
  event->accept();
}

void TForm1::FormDestroy() {
  ShutDownDone = true;
  // 1. The settings file is written here once it exists.
  // 2. The log file is closed; Logging itself stays as it is.
  LogClose();
  // 3. The link. (Offline there is nothing open, and a handle number kept
  // from an earlier connection may by now belong to another file.)
  if (PortOnline()) ClosePort();
  // 4. The housekeeping tick stops; the other timers run on during the fade.
  Timer1->stop();
  // 5. Fade-out from the current opacity in steps of 17 every 15 ms.
  int32_t alpha = Housekeeping.AlphaValue;
  Housekeeping.AlphaBlend = true;
  while (alpha > 0) {
    alpha = FadeOutValue(alpha);
    Housekeeping.AlphaValue = alpha;
    setWindowOpacity(alpha / 255.0);
    QCoreApplication::processEvents();
    QThread::msleep(15);
  }
}
