// A status field repaints only the cells whose character changed, from
// pictures taken from QLabel: what the window shows must stay QLabel's
// pixels, whatever changed, for every field of the status line.
#include "ui/ui_status_label.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QScreen>
#include <QWidget>
#include <QtTest/QTest>
#include <vector>

#include "ui/ui_controls.h"

namespace {

QFont StatusFont() {
  // Where this family is not installed, the style hint steers Qt's font matching to a typewriter
  // face instead.
  QFont font("Courier 10 Pitch");
  font.setPixelSize(11);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

// Records the rectangles the label is asked to paint.
class PaintLog : public QObject {
 public:
  std::vector<QRect> Rects;

 protected:
  // Runs before the label handles the event; returning false lets the paint go on to the label,
  // which still has to draw.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) Rects.push_back(static_cast<QPaintEvent*>(e)->rect());
    return false;
  }
};

// Texts[0] goes to both constructors, so "*" can only stand later. At least one step must keep the
// length and change only some cells, or the narrow count at the end stays 0.
struct Field {
  const char* What;
  int Width;
  Qt::Alignment Align;
  std::vector<const char*> Texts;  // shown in turn; "*" changes the colour
};

}  // namespace

TEST(StatusLabel, ShowsQLabelsPixelsPaintingOnlyTheChangedCells) {
  const Field fields[] = {
      {"time since (Label2)",
       35,
       Qt::AlignLeft,
       {"00000", "00.0s", "00.1s", "00.2s", "09.9s", "10.0s", "59.9s", "01:00", "01:01", "59:59",
        " >1h "}},
      {"ring usage (Label4), centred",
       35,
       Qt::AlignHCenter,
       {"00%", "01%", "*", "10%", "47%", "*", "99%"}},
      {"last byte (Label1)",
       161,
       Qt::AlignLeft,
       {"00 row=01 col=01 key=00", "0D row=05 col=12 key=41", "0D row=05 col=13 key=41",
        "0D row=05 col=81 key=\\n", "FF row=05 col=81 key=0A"}},
      {"paste (Label7), centred, other lengths",
       65,
       Qt::AlignHCenter,
       {"[000000]", "000000", "[000005]", "[000004]", "[000003]", "000000"}},
      {"modem lines (Label8)",
       105,
       Qt::AlignLeft,
       {"dtr rts cts dsr", "### ### ### ###", "DTR rts cts DSR", "DTR RTS cts DSR",
        "??? ??? ??? ???"}},
  };
  for (const Field& f : fields) {
    // Declared before the labels so that it is destroyed after them: a parent that went first
    // would delete children that live on the stack.
    QWidget window;
    window.resize(f.Width + 20, 40);
    SetBackground(&window, 0xC0C0C0);
    TStatusLabel label(QString::fromLatin1(f.Texts[0]), &window);
    QLabel reference(QString::fromLatin1(f.Texts[0]), &window);
    for (QLabel* l : {static_cast<QLabel*>(&label), &reference}) {
      l->setFont(StatusFont());
      l->setAlignment(f.Align | Qt::AlignVCenter);
      SetBackground(l, 0xC0C0C0);
    }
    label.setGeometry(2, 0, f.Width, 14);
    reference.setGeometry(2, 20, f.Width, 14);
    PaintLog log, referenceLog;
    // The filters go in before show(), so that the very first paint is logged too and same() can
    // wait for it.
    label.installEventFilter(&log);
    reference.installEventFilter(&referenceLog);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto shown = [&](int top) {
      return window.screen()
          ->grabWindow(window.winId(), 2, top, f.Width, 14)
          .toImage()
          .convertToFormat(QImage::Format_RGB32);
    };
    // Once both have painted what they show: the same pixels.
    auto same = [&] {
      // Each caller empties both logs before its change; a leftover entry would end the wait at
      // once and compare old pixels. After 2 seconds the pixels are compared anyway, so a missed
      // repaint shows up as a difference.
      QElapsedTimer t;
      t.start();
      while ((log.Rects.empty() || referenceLog.Rects.empty()) && t.elapsed() < 2000)
        QTest::qWait(1);
      return shown(0) == shown(20);
    };
    ASSERT_TRUE(same()) << f.What << ": first text";
    uint32_t colour = 0xC0C0C0;
    int narrow = 0;
    for (size_t i = 1; i < f.Texts.size(); ++i) {
      const QString text = QString::fromLatin1(f.Texts[i]);
      if (text == "*") {
        // The first "*" gives 0x00FFFF, a later one 0xFFFF00.
        colour = colour == 0xC0C0C0 ? 0x00FFFF : 0xFFFF00;
        log.Rects.clear();
        referenceLog.Rects.clear();
        SetBackground(&label, colour);
        SetBackground(&reference, colour);
        ASSERT_TRUE(same()) << f.What << ": colour " << std::hex << colour;
        continue;
      }
      const QString before = label.text();
      log.Rects.clear();
      referenceLog.Rects.clear();
      label.SetFieldText(text);
      reference.setText(text);
      EXPECT_EQ(label.text(), text);
      ASSERT_TRUE(same()) << f.What << ": '" << f.Texts[i] << "' after '" << before.toStdString()
                          << "'";
      // The bounding box of all paints: from "00.1s" to "00.2s" only the fourth cell differs, so
      // it should stay narrower than the field's 35 pixels.
      QRect painted;
      for (const QRect& r : log.Rects) painted |= r;
      // With another length, as from "[000000]" to "000000", centred characters shift, so only the
      // pixels are checked.
      if (before.size() == text.size()) {
        // Only the changed cells, never the whole field again.
        EXPECT_TRUE(label.LastUpdateRect().contains(painted)) << f.What << ": " << f.Texts[i];
        if (painted.width() < f.Width) ++narrow;
      }
    }
    // Without this, a label that reported and repainted its whole field each time would pass the
    // containment check.
    EXPECT_GT(narrow, 0) << f.What << ": no change repainted only its cells";
    log.Rects.clear();
    label.SetFieldText(label.text());
    // Paints arrive through the event loop, so an unwanted one needs this time to reach the log.
    QTest::qWait(20);
    EXPECT_TRUE(log.Rects.empty()) << f.What << ": the same text repaints nothing";
  }
}
