#include "ui/ui_message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>

#include "common/message_box.h"

void InstallMessageBoxHandler() {
  SetMessageHandler([](const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Shown once the handler that found the failure has returned: Qt does not
    // re-enter a running timer handler, so a box opened inside one would stop
    // that tick for as long as it is open. The caller has already set the
    // state (offline) that the ticks running under the box show.
    QMetaObject::invokeMethod(
        qApp,
        [shown] {
          // The program's name, not the application title of the moment
          // ("offline", the port): the box says who speaks.
          QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vantrel64"), shown, QMessageBox::Ok,
                          QApplication::activeWindow());
          box.exec();
        },
        Qt::QueuedConnection);
  });
}
