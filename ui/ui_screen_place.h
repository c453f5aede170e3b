#pragma once
// Added windows (the traffic monitor, the send line, the history view) open
// inside the work area of the screen: placed beside or below the main window,
// or where they were last, they could otherwise stand partly off the screen.
#include <QRect>

class QWidget;

// window moved into area, and shrunk to it where it is larger.
QRect InsideArea(const QRect& window, const QRect& area);
// Moves (and shrinks) a window, its frame included where known, into the
// work area of the screen it stands on; a window on no screen goes to near's
// screen (the main window's). Called before a window shows and again once
// shown, when its frame is known.
void KeepInsideScreen(QWidget& window, const QWidget* near);
