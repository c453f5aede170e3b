#pragma once
// A status field: a label of fixed geometry whose text changes a digit at a
// time, many times a second. QLabel would lay its text out again, ask its
// parent for a new layout and repaint all of itself at every change; this
// one repaints only the characters that changed, from pictures of each
// character in its place, taken once from QLabel's own drawing. The pixels
// are QLabel's: a font whose characters do not stand each in a cell of its
// own (proportional, overhanging, or drawn by a fallback font) is drawn by
// QLabel itself.
#include <QImage>
#include <QLabel>
#include <QString>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TStatusLabel : public QLabel {
 public:
  using QLabel::QLabel;
  ~TStatusLabel() override;

  // Shows text, repainting only the cells that differ from the shown text.
  void SetFieldText(const QString& text);
  // The text shown (QLabel's own copy is kept only for accessibility).
  QString text() const { return Shown.isNull() ? QLabel::text() : Shown; }
  // The area the last SetFieldText asked to repaint (empty: nothing).
  QRect LastUpdateRect() const { return LastUpdate; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Ink in a text of some length, from QLabel's picture of that text with
  // only these characters, the others spaces: the columns [Left, Left +
  // Strip.width()) hold all of it (a null Strip: no ink).
  struct TInk {
    int Left = 0;
    QImage Strip;
  };
  // A part of the text whose ink shares no column with the rest's: the
  // characters First..Last and their ink.
  struct TPiece {
    int First = 0;
    int Last = 0;
    const TInk* Ink = nullptr;
  };
  // QLabel's picture of text on this label's size, colours and font.
  QImage Reference(const QString& text);
  const QImage& Blank(int length);  // a text of spaces: the background
  // The ink of `part` at index `at` of a text of `length`.
  const TInk& InkOf(const QString& part, int length, int at);
  // The text cut into pieces, each drawn from its own picture: false where
  // the font does not set every character at the same advance (QLabel then
  // draws the text).
  bool Pieces(const QString& text, std::vector<TPiece>* pieces);
  void DropCache();

  QString Shown;              // the field's text
  std::vector<TPiece> Drawn;  // its pieces (empty: QLabel draws it)
  QRect LastUpdate;           // the area the last change repainted
  // Node-based maps: the pieces keep pointers into them.
  std::unordered_map<int, QImage> Blanks;         // by length
  std::unordered_map<std::u16string, TInk> Inks;  // by length, index and characters
  std::unique_ptr<QLabel> Twin;                   // draws the references, never shown
  bool TwinReady = false;                         // the twin has this label's look
  // By character: 1 set by the font itself at the common advance, 2 not (a
  // fallback font's, or another width).
  std::unordered_map<char16_t, uint8_t> Fits;
};
