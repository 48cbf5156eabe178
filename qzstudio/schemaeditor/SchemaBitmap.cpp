#include "qzstudio/schemaeditor/SchemaBitmap.h"

#include "symengine/libraryv200/DibDecoder.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;  // "BM", size, reserved, offset

}  // namespace

bool SchemaBitmap::GetExtent(platform::Rect& rect, platform::Size* size) const {
  GetAreasExtent(rect, size);
  return true;
}

bool SchemaBitmap::HitTest(platform::Point point, platform::Rect*, uint8_t, SchemaHitRecord& hit, int32_t) {
  platform::Rect box;
  GetExtent(box, nullptr);
  return HitBox(box, point, hit);
}

bool SchemaBitmap::Decode(platform::Bitmap& bitmap) const {
  if (picture.size() <= kFileHeaderSize) return false;
  return DibDecoder::Decode(picture.data() + kFileHeaderSize, picture.size() - kFileHeaderSize, bitmap) ==
         DibDecoder::Result::kDecoded;
}

void SchemaBitmap::CopyFrom(const SchemaBitmap& other) {
  CopyBaseFrom(other);
  lines = other.lines;
  picture = other.picture;
  words[0] = other.words[0];
  words[1] = other.words[1];
}
