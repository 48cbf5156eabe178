// Helpers of the Qt tests: an image's PNG bytes, its pixels as stored colours, the
// path of a file in the test's data folder (QZ_TEST_DATA) and a PDF file's page as a
// picture.
#pragma once

#include <QByteArray>
#include <QImage>
#include <string>
#include <string_view>

#include "platform/DeviceContext.h"

namespace platform::testing {

QByteArray Png(const QImage& image);
Color PixelAt(const QImage& image, int x, int y);
std::string TestDataPath(std::string_view name);
// Page `page` (from 1) of a PDF file as an RGB32 picture at 50 dpi, drawn by pdftoppm
// (poppler-utils); a null image when it cannot be drawn.
QImage PdfPage(const std::string& pdf, int page);

}  // namespace platform::testing
