// Helpers of the Qt tests: an image's PNG bytes and its pixels as stored colours.
#pragma once

#include <QByteArray>
#include <QImage>

#include "platform/DeviceContext.h"

namespace platform::testing {

QByteArray Png(const QImage& image);
Color PixelAt(const QImage& image, int x, int y);

}  // namespace platform::testing
