/*
 * Builds titles with a common prefix and gives a window an Escape shortcut that it owns as parent.
 */
#include "ui/ui_added_window.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

QString AddedWindowTitle(const QString& what) {
  return QString::fromUtf8("Vantrel64 \u2013 ") + what;
}

void CloseOnEscape(QWidget& window) {
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), &window), &QShortcut::activated,
                   &window, &QWidget::close);
}
