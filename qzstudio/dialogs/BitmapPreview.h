// The picture the bitmap file chooser previews: a BMP file read whole (never past
// its size) and decoded, its four info texts, and where it is drawn in the picture
// area keeping its aspect ratio.
#pragma once

#include <cstdint>
#include <string>

#include "platform/DeviceContext.h"
#include "platform/Geometry.h"

struct BitmapPreview {
  platform::Bitmap picture;  // empty when nothing is loaded
  uint16_t bitsPerPixel = 0;
  int64_t fileSize = 0;

  bool IsLoaded() const { return picture.IsValid(); }
  // Replaces the picture by the file's; false, and nothing loaded, for a file that
  // is missing, larger than kMaxFileSize, not a BMP file or refused by the decoder.
  bool Load(const std::string& path);
  void Clear() { *this = BitmapPreview{}; }
};

// The largest file the preview reads.
inline constexpr int64_t kMaxPreviewFileSize = 64 * 1024 * 1024;

// "Width: %d pixels", "Height: %d pixels", the colours by bits per pixel and
// "Size: %ld Kb" (whole KiB); all empty when nothing is loaded.
struct BitmapPreviewTexts {
  std::string width;
  std::string height;
  std::string colors;
  std::string size;
};
BitmapPreviewTexts PreviewTexts(const BitmapPreview& preview);

// The rectangle a picture of that size takes in the area: a picture wider than tall
// spans the area's width and is centred vertically, any other spans its height and
// is centred horizontally (the ratio in single precision).
platform::Rect AspectFitRect(const platform::Rect& area, int32_t width, int32_t height);
