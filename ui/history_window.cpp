/*
 * Displays a copy of the scroll history and lets the user scroll, select, copy and search it. Open
 * takes the copy into Data and lends the view a pointer to it; painting, mouse positions and
 * searches then all work in lines and columns of that copy. The selection, held as Anchor and
 * Caret, ties the parts together: mouse, keys and FindNext set it, and the next search starts from
 * it. Hiding the window detaches the view and then releases the copy, so each opening must go
 * through Open.
 */
#include "ui/history_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

#include "terminal/screen_state.h"
#include "ui/ui_added_window.h"
#include "ui/ui_screen_place.h"

namespace {

const QColor ViewBackground(192, 192, 192);  // silver with black text, as the copy view

}  // namespace

THistoryView::THistoryView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  setFrameShape(QFrame::NoFrame);
}

// The snapshot is borrowed, not copied, and must stay alive until ClearSnapshot or the next call.
// The cell size is set before UpdateScrollBars, which divides by it. Tiles drawn for the former
// font or cell are dropped, and so is the selection, whose positions belong to the former
// snapshot.
void THistoryView::SetSnapshot(const THistorySnapshot* snapshot, const QFont& font, QSize cell) {
  Snapshot = snapshot;
  Font = font;
  Font.setBold(false);
  Font.setItalic(false);
  Font.setUnderline(false);
  Font.setStrikeOut(false);
  Font.setStyleStrategy(QFont::NoSubpixelAntialias);  // as the screen's cells are drawn
  // At least 1, because painting, scrolling and mouse positions divide by the cell size.
  CharWidth = std::max(1, cell.width());
  LineHeight = std::max(1, cell.height());
  Ascent = QFontMetrics(Font).ascent();
  Tiles.clear();
  Anchor = Caret = {};
  UpdateScrollBars();
  viewport()->update();
}

// With a null Snapshot the view paints only its background, has no lines to scroll and yields
// empty text.
void THistoryView::ClearSnapshot() {
  Snapshot = nullptr;
  Tiles.clear();
  Anchor = Caret = {};
  UpdateScrollBars();
}

const QImage& THistoryView::GlyphTile(char32_t c, TGlyphPart part) {
  // The part takes the two low bits, so its values must stay below 4 or they would run into the
  // next character's key: 'A' (0x41) gives 0x104 plus the part. The lookup inserts a null image
  // for a new key, which marks a tile not yet drawn.
  QImage& tile = Tiles[uint64_t(c) << 2 | uint64_t(part)];
  if (tile.isNull()) {
    // Drawn as the screen draws a cell: the glyph at the cell's left edge
    // on its baseline (a wide one's right half from the next cell's), cut
    // to the cell.
    tile = QImage(CharWidth, LineHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. The transparent ground also lets the selection colour
    // show behind the glyph.
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setFont(Font);
    p.setPen(Qt::black);
    // On cells 10 wide, a right half is drawn from x = -10, which brings the glyph's pixels 10 to
    // 19 into the tile.
    p.drawText(part == TGlyphPart::RightHalf ? -CharWidth : 0, Ascent, QString::fromUcs4(&c, 1));
  }
  // The reference survives later insertions into the map, but not Tiles.clear().
  return tile;
}

int32_t THistoryView::VisibleLines() const {
  // Counts whole lines only: 465 pixels at 19 per line give 24. A view lower than one line still
  // counts as one.
  return std::max(1, viewport()->height() / LineHeight);
}

int32_t THistoryView::FirstVisibleLine() const { return verticalScrollBar()->value(); }

// The vertical bar counts lines and its value is the top line: 1000 lines with 24 in sight give a
// maximum of 976, which puts the last line at the bottom. The horizontal bar counts pixels. Run
// this again whenever the snapshot, the cell or the view's size changes.
void THistoryView::UpdateScrollBars() {
  const int32_t lines = Snapshot ? Snapshot->LineCount() : 0;
  verticalScrollBar()->setRange(0, std::max(0, lines - VisibleLines()));
  verticalScrollBar()->setPageStep(VisibleLines());
  verticalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setRange(0, std::max(0, ScreenCols * CharWidth - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  horizontalScrollBar()->setSingleStep(CharWidth);
}

void THistoryView::ScrollToEnd() { verticalScrollBar()->setValue(verticalScrollBar()->maximum()); }

void THistoryView::Select(THistoryPosition from, THistoryPosition to) {
  Anchor = from;
  Caret = to;
  const int32_t first = FirstVisibleLine();
  if (from.Line < first || from.Line >= first + VisibleLines())
    verticalScrollBar()->setValue(from.Line - VisibleLines() / 2);
  viewport()->update();
}

QString THistoryView::SelectedText() const {
  return Snapshot ? Snapshot->Text(Anchor, Caret) : QString();
}

void THistoryView::CopySelection() const {
  // An empty selection leaves the clipboard as it was.
  if (Anchor == Caret) return;
  QGuiApplication::clipboard()->setText(SelectedText());
}

void THistoryView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

// Paints in layers: background, then each line's selection, then its glyphs over both. Columns are
// limited to the exposed part.
void THistoryView::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), ViewBackground);
  if (!Snapshot) return;
  const int x0 = -horizontalScrollBar()->value();
  const QRect exposed = event->rect();
  // Scrolled 30 pixels right on cells 10 wide, x0 is -30 and the left edge falls in column 3.
  const int firstCol = std::max(0, (exposed.left() - x0) / CharWidth);
  const int endCol = std::min(int(ScreenCols), (exposed.right() - x0) / CharWidth + 1);
  const int32_t first = FirstVisibleLine();
  // One line more than VisibleLines covers the partly visible line at the bottom.
  const int32_t last = std::min(Snapshot->LineCount(), first + VisibleLines() + 1);
  const THistoryPosition from = SelectionStart(), to = SelectionEnd();
  const QPalette& pal = palette();
  for (int32_t line = first; line < last; ++line) {
    const int y = (line - first) * LineHeight;
    if (from != to && line >= from.Line && line <= to.Line) {
      const int c0 = line == from.Line ? from.Col : 0;
      const int c1 = line == to.Line ? to.Col : ScreenCols;
      if (c1 > c0)
        p.fillRect(x0 + c0 * CharWidth, y, (c1 - c0) * CharWidth, LineHeight,
                   pal.color(QPalette::Highlight));
    }
    const int end = std::min<int>(endCol, Snapshot->LineLength(line));
    for (int col = firstCol; col < end; ++col) {
      TGlyphPart part;
      const char32_t c = Snapshot->CellCharacter(line, col, &part);
      if (c != U' ') p.drawImage(x0 + col * CharWidth, y, GlyphTile(c, part));
    }
  }
}

THistoryPosition THistoryView::PositionAt(const QPoint& point) const {
  const int32_t lines = Snapshot ? Snapshot->LineCount() : 0;
  THistoryPosition at;
  at.Line = std::clamp(FirstVisibleLine() + point.y() / LineHeight, 0, std::max(0, lines - 1));
  const int x = point.x() + horizontalScrollBar()->value();
  // Half a cell is added so that the nearest boundary between characters is chosen: on cells 10
  // wide, x 14 gives column 1 and x 15 gives column 2. ScreenCols itself is allowed, as the
  // position after the last character.
  at.Col = std::clamp((x + CharWidth / 2) / CharWidth, 0, int(ScreenCols));
  return at;
}

void THistoryView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  Caret = PositionAt(event->position().toPoint());
  // Shift keeps the old anchor, so the click extends the selection; a plain click collapses it to
  // the caret.
  if (!(event->modifiers() & Qt::ShiftModifier)) Anchor = Caret;
  viewport()->update();
}

void THistoryView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QPoint at = event->position().toPoint();
  // Dragging past the top or bottom scrolls.
  if (at.y() < 0) verticalScrollBar()->setValue(FirstVisibleLine() - 1);
  if (at.y() >= viewport()->height()) verticalScrollBar()->setValue(FirstVisibleLine() + 1);
  // Taken after the scrolling, so the caret lands on a line counted from the new top. Each move
  // event scrolls by one line at most.
  Caret = PositionAt(at);
  viewport()->update();
}

void THistoryView::keyPressEvent(QKeyEvent* event) {
  QScrollBar* bar = verticalScrollBar();
  if (event->matches(QKeySequence::Copy)) {
    CopySelection();
  } else if (event->matches(QKeySequence::SelectAll) && Snapshot) {
    Anchor = {};
    // The column is one past the last, since a selection's end is not included.
    Caret = {Snapshot->LineCount() - 1, ScreenCols};
    viewport()->update();
  } else if (event->key() == Qt::Key_PageUp) {
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  } else if (event->key() == Qt::Key_PageDown) {
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  } else if (event->key() == Qt::Key_Up) {
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  } else if (event->key() == Qt::Key_Down) {
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  } else if (event->key() == Qt::Key_Home) {
    bar->setValue(0);
  } else if (event->key() == Qt::Key_End) {
    bar->setValue(bar->maximum());
  } else {
    QAbstractScrollArea::keyPressEvent(event);
  }
}

THistoryWindow::THistoryWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
  setWindowTitle(AddedWindowTitle(tr("history")));
  setWindowModality(Qt::WindowModal);
  View = new THistoryView(this);
  FindText = new QLineEdit(this);
  FindText->setPlaceholderText(tr("find (Ctrl+F)"));
  FindPrevious = new QPushButton(tr("previous"), this);
  FindForward = new QPushButton(tr("next"), this);
  FindStatus = new QLabel(this);
  for (QPushButton* b : {FindPrevious, FindForward}) b->setAutoDefault(false);
  // The filter sees the field's Ctrl+C before the field does.
  FindText->installEventFilter(this);

  auto* bar = new QHBoxLayout;
  bar->addWidget(FindText, 1);
  bar->addWidget(FindPrevious);
  bar->addWidget(FindForward);
  bar->addWidget(FindStatus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(View, 1);
  layout->addLayout(bar);

  connect(FindPrevious, &QPushButton::clicked, this, [this] { FindNext(true); });
  connect(FindForward, &QPushButton::clicked, this, [this] { FindNext(false); });
  // returnPressed carries no modifiers, so Shift is read from the application; Shift+Enter
  // searches backward.
  connect(FindText, &QLineEdit::returnPressed, this,
          [this] { FindNext(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier); });
  CloseOnEscape(*this);
  auto* find = new QShortcut(QKeySequence::Find, this);
  connect(find, &QShortcut::activated, this, [this] {
    FindText->setFocus();
    FindText->selectAll();
  });
  auto* next = new QShortcut(QKeySequence::FindNext, this);
  connect(next, &QShortcut::activated, this, [this] { FindNext(false); });
  auto* previous = new QShortcut(QKeySequence::FindPrevious, this);
  connect(previous, &QShortcut::activated, this, [this] { FindNext(true); });
}

void THistoryWindow::Open(const TScrollHistory* history, const QFont& font, QSize cell) {
  // The copy is taken first because SetSnapshot reads its line count for the scroll range.
  Data.Take(history);
  View->SetSnapshot(&Data, font, cell);
  FindStatus->clear();
  // 80 columns and the screen's 24 rows in sight, on the screen's cells.
  const int scrollBar = View->verticalScrollBar()->sizeHint().width();
  resize(ScreenCols * cell.width() + scrollBar + 8,
         ScreenRows * cell.height() + FindText->sizeHint().height() + 12);
  KeepInsideScreen(*this, parentWidget(), false);  // the 80 columns stay whole
  show();
  KeepInsideScreen(*this, parentWidget(), false);  // its frame known now
  // Done after sizing and showing, since the scroll maximum depends on how many lines fit.
  View->ScrollToEnd();
  raise();
  activateWindow();
  View->setFocus();
}

bool THistoryWindow::FindNext(bool backward) {
  const QString text = FindText->text();
  if (text.isEmpty()) return false;
  // From the selection, else from the lines in sight.
  THistoryPosition from = View->SelectionStart();
  if (View->SelectionStart() == View->SelectionEnd())
    from = backward ? THistoryPosition{View->FirstVisibleLine() + View->VisibleLines(), 0}
                    : THistoryPosition{View->FirstVisibleLine(), -1};
  THistoryPosition found, end;
  // A failed search leaves the selection and the scroll position alone.
  if (!Data.Find(text, from, backward, found, &end)) {
    FindStatus->setText(tr("not found"));
    return false;
  }
  View->Select(found, end);
  // Lines count from 0 inside and from 1 for the user.
  FindStatus->setText(tr("line %1 of %2").arg(found.Line + 1).arg(Data.LineCount()));
  return true;
}

bool THistoryWindow::eventFilter(QObject* watched, QEvent* event) {
  // The focus stays in the find field after a find: its Ctrl+C copies what
  // was found. Text selected in the field itself is copied only while the
  // view has no selection.
  if (watched == FindText && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) &&
      View->SelectionStart() != View->SelectionEnd()) {
    View->CopySelection();
    // Stops the event here, or the field's own copy could replace the clipboard text.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void THistoryWindow::hideEvent(QHideEvent* event) {
  // The snapshot can be large; it is taken afresh at every opening.
  View->ClearSnapshot();
  // Released only after the view has let go of its pointer, so no repaint or resize can read a
  // released snapshot.
  Data.Release();
  QWidget::hideEvent(event);
}
