#include "ui/ui_status_label.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QRawFont>
#include <algorithm>

namespace {

// Inks kept per field before the cache starts afresh (a field shows a few
// dozen characters in its places, in a few colours).
constexpr int InkLimit = 2048;

std::u16string InkKey(const QString& part, int length, int at) {
  std::u16string key{char16_t(length), char16_t(at)};
  key.append(reinterpret_cast<const char16_t*>(part.utf16()), size_t(part.size()));
  return key;
}

}  // namespace

TStatusLabel::~TStatusLabel() = default;

void TStatusLabel::DropCache() {
  Drawn.clear();  // taken again from fresh pictures at the next paint
  Blanks.clear();
  Inks.clear();
  Fits.clear();
  TwinReady = false;
}

void TStatusLabel::changeEvent(QEvent* event) {
  // The pictures hold the colours and the font they were taken with.
  switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange: DropCache(); break;
    default: break;
  }
  QLabel::changeEvent(event);
}

void TStatusLabel::resizeEvent(QResizeEvent* event) {
  DropCache();  // the pictures have the old size
  QLabel::resizeEvent(event);
}

QImage TStatusLabel::Reference(const QString& text) {
  if (!Twin) Twin = std::make_unique<QLabel>();
  if (!TwinReady || Twin->size() != size()) {
    // What QLabel draws for this label: its font, colours, alignment and size.
    Twin->setFont(font());
    Twin->setPalette(palette());
    Twin->setAlignment(alignment());
    Twin->setTextFormat(textFormat());
    Twin->setMargin(margin());
    Twin->setIndent(indent());
    Twin->setContentsMargins(contentsMargins());
    Twin->setAutoFillBackground(autoFillBackground());
    Twin->setBackgroundRole(backgroundRole());
    Twin->setForegroundRole(foregroundRole());
    Twin->setEnabled(isEnabled());
    Twin->resize(size());
    TwinReady = true;
  }
  Twin->setText(text);
  QImage picture(size(), QImage::Format_ARGB32_Premultiplied);
  picture.fill(palette().color(backgroundRole()));
  Twin->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  return picture;
}

const QImage& TStatusLabel::Blank(int length) {
  auto it = Blanks.find(length);
  if (it == Blanks.end())
    it = Blanks.emplace(length, Reference(QString(length, QLatin1Char(' ')))).first;
  return it->second;
}

const TStatusLabel::TInk& TStatusLabel::InkOf(const QString& part, int length, int at) {
  const std::u16string key = InkKey(part, length, at);
  auto it = Inks.find(key);
  if (it != Inks.end()) return it->second;
  QString text(length, QLatin1Char(' '));
  text.replace(at, part.size(), part);
  const QImage picture = Reference(text);
  const QImage& blank = Blank(length);
  int first = picture.width(), last = -1;
  for (int y = 0; y < picture.height(); ++y) {
    const QRgb* a = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    const QRgb* b = reinterpret_cast<const QRgb*>(blank.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x)
      if (a[x] != b[x]) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  }
  TInk ink;
  if (last >= first) {
    ink.Left = first;
    ink.Strip = picture.copy(first, 0, last - first + 1, picture.height());
  }
  return Inks.emplace(key, ink).first->second;
}

bool TStatusLabel::Pieces(const QString& text, std::vector<TPiece>* pieces) {
  pieces->clear();
  if (text.isEmpty() || text.size() > 255 || devicePixelRatio() != 1) return false;
  for (const QChar c : text) {
    uint8_t& fits = Fits[c.unicode()];
    if (fits == 0) {
      // Drawn by the font itself (not a fallback), at the same advance.
      const QFontMetricsF fm(font());
      fits = c.isSurrogate() || !QRawFont::fromFont(font()).supportsCharacter(c) ||
                     fm.horizontalAdvance(c) != fm.horizontalAdvance(QLatin1Char(' '))
                 ? 2
                 : 1;
    }
    if (fits != 1) return false;
  }
  // Characters whose inks share a column (a wide "w" reaching under the
  // "=" after it) are one piece, drawn together; every other character is
  // a piece of its own. A column then holds the ink of one piece only.
  const int length = int(text.size());
  for (int i = 0; i < length;) {
    const TInk* ink = &InkOf(text.mid(i, 1), length, i);
    if (ink->Strip.isNull()) {
      ++i;  // a space
      continue;
    }
    int last = i, end = ink->Left + ink->Strip.width();
    for (int j = i + 1; j < length; ++j) {
      const TInk& next = InkOf(text.mid(j, 1), length, j);
      if (next.Strip.isNull()) continue;
      if (next.Left >= end) break;
      last = j;
      end = std::max(end, next.Left + next.Strip.width());
    }
    if (last > i) ink = &InkOf(text.mid(i, last - i + 1), length, i);
    pieces->push_back({i, last, ink});
    i = last + 1;
  }
  return true;
}

void TStatusLabel::SetFieldText(const QString& text) {
  if (text == this->text()) {
    LastUpdate = QRect();
    return;
  }
  if (Inks.size() > InkLimit) DropCache();
  const QString before = this->text();
  std::vector<TPiece> old;
  const bool drawnBefore = before.size() == text.size() &&
                           (Drawn.empty() ? Pieces(before, &old) : (old.swap(Drawn), true));
  Shown = text;
  if (drawnBefore && Pieces(text, &Drawn)) {
    // The pieces that hold a changed character, before and after.
    QRect changed;
    for (const std::vector<TPiece>* list : {&old, &Drawn})
      for (const TPiece& piece : *list) {
        bool differs = false;
        for (int i = piece.First; i <= piece.Last; ++i) differs |= text[i] != before[i];
        if (differs) changed |= QRect(QPoint(piece.Ink->Left, 0), piece.Ink->Strip.size());
      }
    LastUpdate = changed & rect();
    if (!LastUpdate.isEmpty()) update(LastUpdate);
    // Assistive tools read QLabel's text; nothing else does.
    if (QAccessible::isActive()) QLabel::setText(text);
    return;
  }
  // Another length, or a text not drawn in pieces: QLabel does it all.
  Drawn.clear();
  QLabel::setText(text);
  LastUpdate = rect();
}

void TStatusLabel::paintEvent(QPaintEvent* event) {
  if (Drawn.empty() && !Shown.isNull() && !Pieces(Shown, &Drawn)) {
    if (QLabel::text() != text()) QLabel::setText(text());  // back to QLabel's drawing
    QLabel::paintEvent(event);
    return;
  }
  if (Drawn.empty()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter p(this);
  p.setClipRegion(event->region());
  // The background, then each piece's ink where it falls in the area.
  p.drawImage(0, 0, Blank(int(Shown.size())));
  const QRect area = event->rect();
  for (const TPiece& piece : Drawn) {
    const QRect r(QPoint(piece.Ink->Left, 0), piece.Ink->Strip.size());
    if (r.intersects(area)) p.drawImage(r.topLeft(), piece.Ink->Strip);
  }
}
