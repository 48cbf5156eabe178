/*
 * Gives the Qt tests pictures they can compare, from images, the screen and PDF pages, and places
 * to look at. ScreenOf settles the program first, so that what it grabs has been painted.
 */
#include "platform/qt/tests/QtTestSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <cstdlib>

#include "platform/qt/QtColor.h"

namespace platform::testing {

QByteArray Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // A null image cannot be saved and leaves the bytes empty.
  image.save(&buffer, "PNG");
  return bytes;
}

Color PixelAt(const QImage& image, int x, int y) { return FromQColor(image.pixelColor(x, y)); }

std::string TestDataPath(std::string_view name) {
  const char* folder = std::getenv("QZ_TEST_DATA");
  // Without the variable the name is looked up in the current folder.
  return std::string(folder != nullptr ? folder : ".") + "/" + std::string(name);
}

void Settle() {
  constexpr int kRounds = 3;
  for (int round = 0; round < kRounds; ++round) {
    QCoreApplication::processEvents();
    QGuiApplication::sync();
  }
}

QImage ScreenOf(const QWidget& widget) {
  Settle();
  const QPoint at = widget.mapToGlobal(QPoint(0, 0));
  // Window 0 stands for the whole screen, so anything lying over the widget is in the picture too.
  return widget.screen()
      ->grabWindow(0, at.x(), at.y(), widget.width(), widget.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

QRect VisibleRect(const QWidget& widget) {
  const QWidget* window = widget.window();
  QRect seen(widget.mapTo(window, QPoint(0, 0)), widget.size());
  // Each parent cuts off what reaches beyond it; a widget scrolled wholly out of view ends as an
  // empty rectangle.
  for (const QWidget* up = widget.parentWidget(); up != nullptr && up != window; up = up->parentWidget())
    seen &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
  return seen & window->rect();
}

QImage PdfPage(const std::string& pdf, int page) {
  const QString picture = QString::fromStdString(pdf) + ".page-" + QString::number(page);
  const QString number = QString::number(page);
  // With -singlefile the program adds no page number to the name, only ".png", which the loading
  // below relies on. A program that cannot be started also gives an exit code other than 0.
  const int exitCode = QProcess::execute("pdftoppm", {"-r", "50", "-f", number, "-l", number, "-png", "-singlefile",
                                                      QString::fromStdString(pdf), picture});
  if (exitCode != 0) return {};
  return QImage(picture + ".png").convertToFormat(QImage::Format_RGB32);
}

}  // namespace platform::testing
