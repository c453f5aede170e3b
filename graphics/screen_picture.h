#pragma once
// The screen as a picture: the text layer as last rendered with the graphics
// layer over it (when shown), at the cell size in use, without the cursor.
#include <QDateTime>
#include <QImage>
#include <QString>
#include <string>

QImage ScreenPicture();
// Writes picture to path as PNG, whole or not at all; false with the reason
// in `why`.
bool SaveScreenPicture(const QString& path, const QImage& picture, std::string& why);
// The name a saved picture gets by default, e.g. Vantrel64-2026-12-25-120000.png.
QString ScreenPictureName(const QDateTime& when);
