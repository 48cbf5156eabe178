// Helpers of the Qt tests: an image's PNG bytes, its pixels as stored colours, and
// the path of a file in the test's data folder (QZ_TEST_DATA).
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

}  // namespace platform::testing
