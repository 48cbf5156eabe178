// Helpers of the Qt tests: an image's PNG bytes, its pixels as stored colours, the
// path of a file in the test's data folder (QZ_TEST_DATA), what the screen shows of a
// widget, the part of a widget its window shows, and a PDF file's page as a picture.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <string>
#include <string_view>

#include "platform/DeviceContext.h"

namespace platform::testing {

QByteArray Png(const QImage& image);
Color PixelAt(const QImage& image, int x, int y);
std::string TestDataPath(std::string_view name);
// What the screen shows where the widget lies (a real window's test), once the events
// of `settleMs` have been handled and its paints have reached the X server.
QImage ScreenOf(const QWidget& widget, int settleMs = 300);
// The part of the widget that its ancestors and its window leave visible, in the
// window's coordinates.
QRect VisibleRect(const QWidget& widget);
// Page `page` (from 1) of a PDF file as an RGB32 picture at 50 dpi, drawn by pdftoppm
// (poppler-utils); a null image when it cannot be drawn.
QImage PdfPage(const std::string& pdf, int page);

}  // namespace platform::testing
