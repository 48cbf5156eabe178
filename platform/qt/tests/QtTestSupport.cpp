#include "platform/qt/tests/QtTestSupport.h"

#include <QBuffer>
#include <cstdlib>

#include "platform/qt/QtColor.h"

namespace platform::testing {

QByteArray Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

Color PixelAt(const QImage& image, int x, int y) { return FromQColor(image.pixelColor(x, y)); }

std::string TestDataPath(std::string_view name) {
  const char* folder = std::getenv("QZ_TEST_DATA");
  return std::string(folder != nullptr ? folder : ".") + "/" + std::string(name);
}

}  // namespace platform::testing
