#pragma once
// The application title ("Vantrel64" at start, then "offline" or the port),
// kept apart from every window title: Qt appends an application display name
// to each window's title, so none is set. The desktop sees the title as the
// main window's icon text (WM_ICON_NAME and _NET_WM_ICON_NAME on X11, which
// taskbars and iconified windows show). Message boxes carry the program's
// name, whatever the application title says at the time.
#include <QString>

class QWidget;

void SetApplicationTitle(QWidget& mainWindow, const QString& title);
QString ApplicationTitle();
