/*
 * Reads a metafile from a file or a channel into two members, the placeable header area and the
 * raw picture bytes, and computes the rectangle the picture would take. Load and Restore clear the
 * object first, collect into locals and assign the members only at the end, so a failure in either
 * leaves it empty. The header area stays all zero for a plain metafile, and Play relies on that to
 * tell the two forms apart.
 */
#include "qzstudio/controls/CMetaFile.h"

#include <algorithm>

#include "commons/records/LittleEndian.h"
#include "commons/streams/ByteChannel.h"
#include "platform/File.h"

namespace {

// Placeable header fields.
constexpr std::size_t kBoxLeft = 6;
constexpr std::size_t kBoxTop = 8;
constexpr std::size_t kBoxRight = 10;
constexpr std::size_t kBoxBottom = 12;
constexpr std::size_t kUnitsPerInch = 14;
// Metafile header fields.
constexpr std::size_t kFileSizeInWords = 6;
constexpr int32_t kTenthsOfMillimetrePerInch = 254;
constexpr std::size_t kChunk = 65536;

uint16_t U16(const uint8_t* p) { return DecodeLittleEndian<uint16_t>(p); }
int16_t S16(const uint8_t* p) { return DecodeLittleEndian<int16_t>(p); }
uint32_t U32(const uint8_t* p) { return DecodeLittleEndian<uint32_t>(p); }

// Seeks to an absolute offset each time, so the position the caller left the file at does not
// matter. A short read counts as failure.
bool ReadAt(platform::File& file, int64_t offset, uint8_t* out, std::size_t n) {
  return file.Seek(offset, platform::SeekOrigin::Begin) == offset && file.Read(out, n) == static_cast<int64_t>(n);
}

// The offset of the metafile header (22 after a placeable header, else 0), the
// placeable header into `placeable` when there is one; -1 when the file is too short.
int64_t FindMetafile(platform::File& file, uint8_t* placeable) {
  uint8_t key[4];
  if (!ReadAt(file, 0, key, sizeof key)) return -1;
  // Without the key, `placeable` is left untouched; Load depends on this to keep its zero-filled
  // area.
  if (U32(key) != CMetaFile::kPlaceableKey) return 0;
  return ReadAt(file, 0, placeable, CMetaFile::kPlaceableSize) ? static_cast<int64_t>(CMetaFile::kPlaceableSize) : -1;
}

bool IsMetaType(const uint8_t* header) {
  const uint16_t type = U16(header);
  return type == 1 || type == 2;
}

}  // namespace

bool CMetaFile::IsMetaFile(platform::File& file) {
  uint8_t placeable[kPlaceableSize];
  uint8_t header[kMetaHeaderSize];
  const int64_t start = FindMetafile(file, placeable);
  return start >= 0 && ReadAt(file, start, header, sizeof header) && IsMetaType(header);
}

bool CMetaFile::Load(platform::File& file) {
  Clear();
  // Two bytes longer than the placeable header; the tail stays zero and is stored along with the
  // rest.
  std::array<uint8_t, kHeaderAreaSize> placeable{};
  const int64_t start = FindMetafile(file, placeable.data());
  uint8_t header[kMetaHeaderSize];
  if (start < 0 || !ReadAt(file, start, header, sizeof header) || !IsMetaType(header)) return false;
  const int64_t size = file.Size();
  // The header counts 16-bit words, and the doubling is done in 64 bits so that a large count
  // cannot wrap. A count of 500 words means 1000 bytes, but a placeable file of 822 bytes has only
  // 800 after its header, so 800 are read. The length includes the metafile header itself.
  const int64_t length = std::min<int64_t>(2 * static_cast<int64_t>(U32(header + kFileSizeInWords)), size - start);
  std::vector<uint8_t> bits(static_cast<std::size_t>(std::max<int64_t>(length, 0)));
  if (bits.empty() || !ReadAt(file, start, bits.data(), bits.size())) return false;
  header_ = placeable;
  bits_ = std::move(bits);
  return true;
}

bool CMetaFile::LoadFile(const char* path) {
  platform::File file;
  // A path that cannot be opened leaves the current picture in place, because clearing happens in
  // Load.
  if (path == nullptr || !file.Open(path, platform::FileAccess::Read, platform::FileCreation::OpenExisting)) {
    return false;
  }
  return Load(file);
}

void CMetaFile::Clear() {
  bits_.clear();
  header_.fill(0);
}

platform::Rect CMetaFile::Place(const platform::Rect& rect, int32_t width, int32_t height, int placement) {
  platform::Rect r = rect;
  if (placement == 10) return r;
  if (placement == 11) {
    const int64_t w = rect.Width();
    const int64_t h = rect.Height();
    if (width <= 0 || height <= 0) return r;
    // Compares the aspect ratios by cross-multiplying in 64 bits. A 50 x 50 picture in a 200 x 100
    // rectangle: 10000 > 5000, so the height is the limit, the fitted width is 100 and the picture
    // spans 50 to 150.
    if (w * height > h * width) {
      const int32_t fitted = static_cast<int32_t>(h * width / height);
      r.left = (rect.left + rect.right - fitted) / 2;
      r.right = r.left + fitted;
    } else {
      const int32_t fitted = static_cast<int32_t>(w * height / width);
      r.top = (rect.top + rect.bottom - fitted) / 2;
      r.bottom = r.top + fitted;
    }
    return r;
  }
  if (placement >= 1 && placement <= 9) {
    // Rows top, middle, bottom; columns left, centre, right.
    const int row = (placement - 1) / 3;
    // Placement 6 gives row 1 and column 2, the middle right.
    const int column = (placement - 1) % 3;
    r.top = row == 0 ? rect.top : row == 1 ? (rect.top + rect.bottom - height) / 2 : rect.bottom - height;
    r.bottom = r.top + height;
    r.left = column == 0 ? rect.left : column == 1 ? (rect.left + rect.right - width) / 2 : rect.right - width;
    r.right = r.left + width;
  }
  // An oversized picture is cut, not scaled: 300 wide centred in 0 to 200 gives -50 to 250,
  // clipped to 0 to 200. An unknown placement arrives here with the whole rectangle unchanged.
  r.left = std::max(r.left, rect.left);
  r.top = std::max(r.top, rect.top);
  r.right = std::min(r.right, rect.right);
  r.bottom = std::min(r.bottom, rect.bottom);
  return r;
}

int CMetaFile::Play(platform::DeviceContext& /*dc*/, const platform::Rect& rect, int placement,
                    platform::Rect* target) const {
  if (IsEmpty()) return 0;
  platform::Rect placed = rect;
  const uint16_t unitsPerInch = U16(header_.data() + kUnitsPerInch);
  if (unitsPerInch != 0) {
    // Converts the box from its own units to tenths of a millimetre: 1440 units at 1440 per inch
    // become 254. The coordinates are signed, so a box may start below zero.
    const int32_t w = (S16(&header_[kBoxRight]) - S16(&header_[kBoxLeft])) * kTenthsOfMillimetrePerInch / unitsPerInch;
    const int32_t h = (S16(&header_[kBoxBottom]) - S16(&header_[kBoxTop])) * kTenthsOfMillimetrePerInch / unitsPerInch;
    placed = Place(rect, w, h, placement);
  }
  if (target != nullptr) *target = placed;
  return 1;
}

bool CMetaFile::Store(ByteChannel& channel) const {
  uint8_t size[4];
  EncodeLittleEndian(static_cast<uint32_t>(bits_.size()), size);
  return channel.WriteBytes(header_.data(), header_.size()) == header_.size() &&
         channel.WriteBytes(size, sizeof size) == sizeof size &&
         channel.WriteBytes(bits_.data(), bits_.size()) == bits_.size();
}

bool CMetaFile::Restore(ByteChannel& channel) {
  Clear();
  std::array<uint8_t, kHeaderAreaSize> header{};
  uint8_t size[4];
  if (channel.ReadBytes(header.data(), header.size()) != header.size() ||
      channel.ReadBytes(size, sizeof size) != sizeof size) {
    return false;
  }
  std::vector<uint8_t> bits;
  for (uint32_t left = U32(size); left > 0;) {
    // Grows the buffer one chunk at a time, so a wrong size in the data ends at the first short
    // read instead of reserving up to 4 GB beforehand. A stored size of 0 skips the loop and
    // restores an empty picture successfully.
    const std::size_t n = std::min<std::size_t>(left, kChunk);
    const std::size_t at = bits.size();
    bits.resize(at + n);
    if (channel.ReadBytes(bits.data() + at, n) != n) return false;
    left -= static_cast<uint32_t>(n);
  }
  header_ = header;
  bits_ = std::move(bits);
  return true;
}
