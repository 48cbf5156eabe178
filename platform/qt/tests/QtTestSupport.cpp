#include "platform/qt/tests/QtTestSupport.h"

#include <QBuffer>
#include <QScreen>
#include <QTest>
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

QImage ScreenOf(const QWidget& widget) {
  QTest::qWait(300);
  const QRect shown(widget.mapToGlobal(QPoint(0, 0)), widget.size());
  return widget.screen()
      ->grabWindow(0, shown.x(), shown.y(), shown.width(), shown.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

}  // namespace platform::testing
