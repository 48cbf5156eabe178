/*
 * Holds one lazily created image for the views and one for the rulers; an image is replaced only
 * when a request does not fit it, and its pixels are not carried over.
 */
#include "qzstudio/schemaeditor/qt/OffscreenBitmap.h"

#include <algorithm>

namespace {

bool Fits(int64_t width, int64_t height) { return width * height <= OffscreenBitmap::kLargestPixels; }

}  // namespace

bool OffscreenBitmap::Ensure(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (image_.width() >= width && image_.height() >= height) return true;
  int w = std::max(width, image_.width());
  int h = std::max(height, image_.height());
  if (!Fits(w, h)) {
    // With 2048 x 1024 held, asking for 1024 x 4096 would merge to 2048 x 4096, too many pixels,
    // so exactly 1024 x 4096 is taken.
    if (!Fits(width, height)) return false;
    w = width;
    h = height;
  }
  QImage grown(w, h, QImage::Format_RGB32);
  if (grown.isNull()) return false;
  image_ = std::move(grown);
  return true;
}

OffscreenBitmap& ViewBitmap() {
  static OffscreenBitmap bitmap;
  return bitmap;
}

OffscreenBitmap& RulerBitmap() {
  static OffscreenBitmap bitmap;
  return bitmap;
}
