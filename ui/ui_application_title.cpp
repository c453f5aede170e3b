/*
 * Keeps one title string for later readers and mirrors it into the window's icon text.
 */
#include "ui/ui_application_title.h"

#include <QWidget>

namespace {
QString Title;  // the current application title
}

void SetApplicationTitle(QWidget& mainWindow, const QString& title) {
  Title = title;
  mainWindow.setWindowIconText(title);
}

QString ApplicationTitle() { return Title; }
