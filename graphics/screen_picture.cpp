#include "graphics/screen_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <cstring>

#include "common/text_file.h"
#include "common/translation.h"
#include "graphics/graphics_layer.h"
#include "terminal/text_layer.h"

QImage ScreenPicture() {
  QImage picture;
  const QImage& text = TextLayerImage();
  ComposeGraphicsOver(picture, text, text.rect());
  return picture;
}

bool SaveScreenPicture(const QString& path, const QImage& picture, std::string& why) {
  // Encoded in memory, then written whole or not at all: a failed save never
  // leaves half a picture over an older one.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG")) {
    why = TText::translate("ScreenPicture", "the picture could not be encoded");
    return false;
  }
  if (const int error = WriteFileAtomically(path.toStdString(), png.toStdString())) {
    why = std::strerror(error);
    return false;
  }
  return true;
}

QString ScreenPictureName(const QDateTime& when) {
  return "Vantrel64-" + when.toString("yyyy-MM-dd-HHmmss") + ".png";
}
