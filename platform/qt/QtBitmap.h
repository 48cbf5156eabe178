// The one way between the drawing surface's bitmaps and Qt images.
#pragma once

#include <QImage>
#include <QRect>
#include <vector>

#include "platform/DeviceContext.h"

namespace platform {

// The part of the image (all of it when the part is empty), one stored colour a pixel.
Bitmap ToBitmap(const QImage& image, const QRect& part = QRect());
// The images of a strip, each `width` pixels wide and as high as the strip, from
// the left (an image list).
std::vector<Bitmap> SplitStrip(const QImage& strip, int width);
// An RGB32 image of the bitmap; a null image for an invalid bitmap.
QImage ToQImage(const Bitmap& bitmap);

}  // namespace platform
