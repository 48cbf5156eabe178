/*
 * Reads a BMP file into memory, has the decoder make a picture of it, and derives the info texts
 * and the drawing rectangle. Load stores picture, bit depth and file size together once every
 * check has passed, so PreviewTexts can take a valid picture as the sign that the other two belong
 * to it.
 */
#include "qzstudio/dialogs/BitmapPreview.h"

#include <vector>

#include "platform/File.h"
#include "platform/Format.h"
#include "symengine/libraryv200/DibDecoder.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;  // "BM", size, reserved, offset
// The bit count lies 14 bytes into the info header, so it takes bytes 28 and 29 of the file.
constexpr std::size_t kDepthOffset = kFileHeaderSize + 14;

std::string ColorsText(uint16_t bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1: return "Colors: 2 (monocromatic)";
    case 4: return "Colors: 16";
    case 8: return "Colors: 256";
    case 16: return "Colors: 65,536";
    case 24: return "Colors: 16 millions";
    default: return "";
  }
}

}  // namespace

bool BitmapPreview::Load(const std::string& path) {
  // Clearing first makes each failing return below leave nothing loaded instead of the previous
  // picture.
  Clear();
  platform::File file;
  if (!file.Open(path, platform::FileAccess::Read, platform::FileCreation::OpenExisting)) return false;
  const int64_t size = file.Size();
  // More than 30 bytes are required, so the depth bytes exist when they are read; the upper limit
  // bounds the allocation.
  if (size <= static_cast<int64_t>(kDepthOffset + 2) || size > kMaxPreviewFileSize) return false;
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  if (file.Read(bytes.data(), bytes.size()) != size || bytes[0] != 'B' || bytes[1] != 'M') return false;
  platform::Bitmap decoded;
  if (DibDecoder::Decode(bytes.data() + kFileHeaderSize, bytes.size() - kFileHeaderSize, decoded) !=
      DibDecoder::Result::kDecoded)
    return false;
  picture = std::move(decoded);
  // The depth is stored low byte first: 24 and 0 give 24.
  bitsPerPixel = static_cast<uint16_t>(bytes[kDepthOffset] | bytes[kDepthOffset + 1] << 8);
  fileSize = size;
  return true;
}

BitmapPreviewTexts PreviewTexts(const BitmapPreview& preview) {
  if (!preview.IsLoaded()) return {};
  return {platform::Format("Width: %d pixels", preview.picture.width),
          platform::Format("Height: %d pixels", preview.picture.height), ColorsText(preview.bitsPerPixel),
          platform::Format("Size: %ld Kb", static_cast<int32_t>(preview.fileSize / 1024))};
}

platform::Rect AspectFitRect(const platform::Rect& area, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return {};
  platform::Rect fitted = area;
  // A 200 x 100 picture in a 100 x 100 area has ratio 0.5, so it is drawn 50 high, starting 25
  // below the area's top. A square picture takes the other branch.
  if (width > height) {
    const float ratio = static_cast<float>(height) / static_cast<float>(width);
    const auto drawn = static_cast<int32_t>(static_cast<float>(area.Width()) * ratio);
    fitted.top = area.top + (area.Height() - drawn) / 2;
    fitted.bottom = fitted.top + drawn;
  } else {
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    const auto drawn = static_cast<int32_t>(static_cast<float>(area.Height()) * ratio);
    fitted.left = area.left + (area.Width() - drawn) / 2;
    fitted.right = fitted.left + drawn;
  }
  return fitted;
}
