// Helpers of the Qt tests: an image's PNG bytes, its pixels as stored colours, the path
// of a file in the test's data folder (QZ_TEST_DATA) and what the screen shows of a
// window.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <string>
#include <string_view>

#include "platform/DeviceContext.h"

namespace platform::testing {

QByteArray Png(const QImage& image);
Color PixelAt(const QImage& image, int x, int y);
std::string TestDataPath(std::string_view name);
// What the X server shows where the widget lies, once its last paints have reached it.
QImage ScreenOf(const QWidget& widget);

}  // namespace platform::testing
