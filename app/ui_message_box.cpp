/*
 * Shows the program's messages in a modal Qt box, with carriage returns turned into line feeds;
 * the sender waits in exec until it is closed.
 */
#include "app/ui_message_box.h"

#include <QApplication>
#include <QMessageBox>

#include "app/ui_application_title.h"
#include "common/message_box.h"

void InstallMessageBoxHandler() {
  SetMessageHandler([](const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), shown,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
  });
}
