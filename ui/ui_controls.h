#pragma once
// Small controls of the main window that Qt lacks as such: an image control
// with an optional transparent colour, and a rectangle outline.
#include <QImage>
#include <QLabel>
#include <QWidget>

// Shows a picture at its top-left corner. With a transparent key, pixels of
// exactly black are left unpainted (the picture is kept as ARGB with those
// pixels fully transparent, refreshed through UpdatePicture).
class TImageControl : public QWidget {
 public:
  explicit TImageControl(QWidget* parent, bool blackTransparent);

  // An opaque control paints this picture directly (no copy is taken).
  void SetSource(const QImage* source);
  // A transparent control: (re)builds its picture from source for rect (all
  // of it when the size changed) and repaints that part.
  void UpdatePicture(const QImage& source, const QRect& rect);
  const QImage& Picture() const { return Overlay; }

  bool PaintsGraphicsLayer = false;  // the graphics layer is painted over the source

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The source's part of the event copied straight into the window's
  // backing store; false (nothing done) where only a painter gives the
  // right pixels: another target, a scale, other formats, graphics ink.
  bool CopySourceDirectly(const QPaintEvent& event);

  bool BlackTransparent;           // black pixels are not painted
  const QImage* Source = nullptr;  // opaque picture shown as it is
  QImage Overlay;                  // transparent picture, ARGB32 premultiplied
};

// The text cursor's label: its caption is drawn in its background colour, so
// where the two colours agree (always, as the cursor keeps them) it paints
// only the background, which gives the same pixels without laying out the
// text at every blink.
class TCursorLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A rectangle outline of a given pen width drawn inside the control's edges.
class TShape : public QWidget {
 public:
  explicit TShape(QWidget* parent);
  void SetPen(uint32_t rgb, int width);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  uint32_t PenRgb = 0;  // outline colour as 0xRRGGBB
  int PenWidth = 1;     // outline width in pixels
};

// An opaque Qt colour for a 0xRRGGBB value.
QColor RgbColour(uint32_t rgb);
// Gives a widget an opaque background of a 0xRRGGBB colour.
void SetBackground(QWidget* w, uint32_t rgb);
