#pragma once
// The history view: a window over the main one with the rows that scrolled
// away and the screen's rows, a find bar and a selection of its own. It is
// window-modal, so nothing typed reaches the device while it is open, while
// the main window's timers go on receiving. Only the lines in sight are
// painted, so a million rows open about as fast as twenty-four. Text is
// laid on the screen's cell grid, one glyph per cell, so the find's
// highlight, the selection and the mouse meet the characters at every column.
#include <QAbstractScrollArea>
#include <QImage>
#include <QWidget>
#include <unordered_map>

#include "app/history_snapshot.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TScrollHistory;

class THistoryView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit THistoryView(QWidget* parent);
  // Shows snapshot in font on cells of the given size (the screen's).
  void SetSnapshot(const THistorySnapshot* snapshot, const QFont& font, QSize cell);
  void ClearSnapshot();
  // Selects from..to (to not included) and scrolls it into sight.
  void Select(THistoryPosition from, THistoryPosition to);
  void ScrollToEnd();
  int32_t FirstVisibleLine() const;
  int32_t VisibleLines() const;
  // Where the selection starts (with nothing selected: where it would).
  THistoryPosition SelectionStart() const { return std::min(Anchor, Caret); }
  THistoryPosition SelectionEnd() const { return std::max(Anchor, Caret); }
  QString SelectedText() const;
  void CopySelection() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void UpdateScrollBars();
  THistoryPosition PositionAt(const QPoint& point) const;
  // The character's glyph (or its half) in black on a transparent cell,
  // drawn once.
  const QImage& GlyphTile(char32_t c, TGlyphPart part);

  const THistorySnapshot* Snapshot = nullptr;
  QFont Font;
  int CharWidth = 10;              // width of one cell
  int LineHeight = 19;             // height of one cell
  int Ascent = 15;                 // baseline below a cell's top
  THistoryPosition Anchor, Caret;  // the selection, in either order
  std::unordered_map<uint64_t, QImage>
      Tiles;  // GlyphTile's by cp << 2 | part, for Font and the cell
};

class THistoryWindow : public QWidget {
  Q_OBJECT

 public:
  explicit THistoryWindow(QWidget* owner);
  // A snapshot of history and screen, shown scrolled to its end, in the
  // screen's font on its cells.
  void Open(const TScrollHistory* history, const QFont& font, QSize cell);
  // Finds FindText's text after the selection (backward: before it) and
  // selects it; the status field says when there is none.
  bool FindNext(bool backward);
  const THistorySnapshot& Snapshot() const { return Data; }

  THistoryView* View;
  QLineEdit* FindText;
  QPushButton* FindPrevious;  // "previous"
  QPushButton* FindForward;   // "next"
  QLabel* FindStatus;

 protected:
  void hideEvent(QHideEvent* event) override;
  // Ctrl+C in the find field copies the match (or any selection of the view).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  THistorySnapshot Data;
};
