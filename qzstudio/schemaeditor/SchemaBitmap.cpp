/*
 * Keeps a placed picture as raw BMP bytes and works out its size only by decoding them. Reading
 * takes the 14-byte file header first, grows the buffer to the size stated there, and only then
 * replaces the stored picture, so a bad image throws with the old one intact. Decode skips the
 * file header and serves both display and the read path, where its width and height give the pick
 * rectangle.
 */
#include "qzstudio/schemaeditor/SchemaBitmap.h"

#include <algorithm>

#include "commons/streams/kQC_Stream.h"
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
  // With 14 bytes or fewer nothing follows the file header, and the subtraction below would give
  // zero or wrap around.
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

namespace {

constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kReadStep = 65536;

// A picture of no pixels: the two headers only.
std::vector<uint8_t> EmptyPicture() {
  std::vector<uint8_t> bytes(kFileHeaderSize + kInfoHeaderSize, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  // Setting the low byte of each little-endian field is enough, because 14 + 40 = 54 fits in one
  // byte.
  bytes[2] = static_cast<uint8_t>(bytes.size());
  bytes[10] = static_cast<uint8_t>(bytes.size());
  bytes[14] = static_cast<uint8_t>(kInfoHeaderSize);
  bytes[26] = 1;
  bytes[28] = 24;
  return bytes;
}

}  // namespace

int SchemaBitmap::Serialize(kQC_Stream& stream) {
  if (stream.IsStoring()) {
    // A missing or short picture is stored as bare headers, since the reader rejects a size field
    // below 54.
    const std::vector<uint8_t> image = picture.size() >= kFileHeaderSize + kInfoHeaderSize ? picture : EmptyPicture();
    stream.WriteBlock(image.data(), static_cast<int>(image.size()));
    // One corner is enough; the reader adds the decoded width and height to get the opposite one.
    WritePoint(stream, PickPoint(0));
    stream.WriteDword(words[0]);
    stream.WriteDword(words[1]);
    return 1;
  }
  uint8_t header[kFileHeaderSize];
  stream.ReadBlock(header, sizeof header);
  // The top byte is widened before its shift, as 0x80 or more shifted by 24 would overflow a
  // signed int.
  const uint32_t size = header[2] | header[3] << 8 | header[4] << 16 | static_cast<uint32_t>(header[5]) << 24;
  if (header[0] != 'B' || header[1] != 'M' || size < kFileHeaderSize + kInfoHeaderSize) {
    throw kQC_FileError(kQC_FileError::kRead);
  }
  std::vector<uint8_t> image(header, header + sizeof header);
  while (image.size() < size) {
    const std::size_t step = std::min<std::size_t>(kReadStep, size - image.size());
    const std::size_t at = image.size();
    image.resize(at + step);
    stream.ReadBlock(image.data() + at, static_cast<int>(step));
  }
  picture = std::move(image);
  const platform::Point at = ReadPoint(stream);
  platform::Bitmap decoded;
  Decode(decoded);
  MakeRectPicks(platform::Rect{at.x, at.y, at.x + decoded.width, at.y + decoded.height});
  stream.ReadDword(words[0]);
  stream.ReadDword(words[1]);
  return 1;
}
