// The process-wide off-screen images the sheet views and the rulers paint into before
// a picture reaches the screen: one for all views, one for all rulers. They are RGB32,
// so that inverting drawing is exact, and grow to the larger of the old and the asked
// size per dimension, so that views of different sizes do not take turns replacing
// them. UI thread only.
#pragma once

#include <QImage>
#include <cstdint>

class OffscreenBitmap {
 public:
  static constexpr int64_t kLargestPixels = 4194304;  // 2048 x 2048

  // At least width x height afterwards, or false with the old image kept: when that
  // would exceed the largest size (unless exactly the asked size fits, which is then
  // taken) or the image cannot be made.
  bool Ensure(int width, int height);
  QImage& Image() { return image_; }

 private:
  QImage image_;
};

// The one image of the sheet views, and of the rulers.
OffscreenBitmap& ViewBitmap();
OffscreenBitmap& RulerBitmap();
inline bool EnsureOffscreenBitmap(int width, int height) { return ViewBitmap().Ensure(width, height); }
inline bool EnsureRulerBitmap(int width, int height) { return RulerBitmap().Ensure(width, height); }
