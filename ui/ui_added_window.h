#pragma once
// What every window the program adds shares, so that they look like one
// program's: the title names the program, then what the window is
// ("Vantrel64 – traffic monitor"), and Escape closes the window.
#include <QString>

class QWidget;

QString AddedWindowTitle(const QString& what);
// Escape closes window (as its close button does), wherever the focus is in it.
void CloseOnEscape(QWidget& window);
