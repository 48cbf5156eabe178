/*
 * Copies pixels between QImage and the row-by-row Bitmap, passing through 32-bit RGB so that each
 * pixel is one QRgb whatever format the image had.
 */
#include "platform/qt/QtBitmap.h"

namespace platform {

Bitmap ToBitmap(const QImage& image, const QRect& part) {
  // A part reaching past the image is cut to it: columns 10 to 19 of an image 16 wide give a
  // bitmap 6 wide.
  const QRect area = part.isEmpty() ? image.rect() : part.intersected(image.rect());
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  Bitmap bitmap{area.width(), area.height(), {}};
  bitmap.pixels.reserve(static_cast<std::size_t>(area.width()) * area.height());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = area.left(); x <= area.right(); ++x) {
      bitmap.pixels.push_back(MakeColor(static_cast<uint8_t>(qRed(row[x])), static_cast<uint8_t>(qGreen(row[x])),
                                        static_cast<uint8_t>(qBlue(row[x]))));
    }
  }
  return bitmap;
}

std::vector<Bitmap> SplitStrip(const QImage& strip, int width) {
  std::vector<Bitmap> images;
  // A remainder narrower than `width` is dropped: a strip of 50 with width 16 gives three images
  // and leaves 2 columns. The test for a positive width also keeps a zero step from looping
  // forever.
  for (int left = 0; width > 0 && left + width <= strip.width(); left += width) {
    images.push_back(ToBitmap(strip, QRect(left, 0, width, strip.height())));
  }
  return images;
}

QImage ToQImage(const Bitmap& bitmap) {
  if (!bitmap.IsValid()) return QImage();
  QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
  for (int32_t y = 0; y < bitmap.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int32_t x = 0; x < bitmap.width; ++x) {
      // The index is widened before the multiplication, so a large bitmap does not overflow 32
      // bits.
      const Color c = bitmap.pixels[static_cast<std::size_t>(y) * bitmap.width + x];
      row[x] = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
    }
  }
  return image;
}

}  // namespace platform
