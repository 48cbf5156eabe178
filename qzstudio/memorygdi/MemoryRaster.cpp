/*
 * Draws into a 4-bit image and turns it into the bytes of a BMP file. Create derives the grid and
 * the row length from a size in sheet units and lets Allocate clear the buffer, so it comes before
 * any drawing. Lines and rectangles go through SetPixel, which checks the bounds, and share the
 * current position and colour. The buffer already has the layout of the file, so FileBytes only
 * puts headers and palette before it.
 */
#include "qzstudio/memorygdi/MemoryRaster.h"

#include <new>
#include <string_view>

#include "commons/streams/RaiseError.h"
#include "commons/streams/ReplaceFile.h"
#include "qzlang/MessageCodes.h"

namespace {

// Red, green, blue of the 16 entries.
constexpr std::array<std::array<uint8_t, 3>, 16> kPalette = {{{0, 0, 0},
                                                              {128, 0, 128},
                                                              {192, 192, 192},
                                                              {255, 255, 0},
                                                              {0, 255, 0},
                                                              {0, 0, 255},
                                                              {255, 255, 255},
                                                              {0, 0, 0},
                                                              {255, 0, 0}}};

// Writes the low byte first whatever the byte order of the machine: 0x4D42 goes out as 0x42, 0x4D,
// the letters "BM".
void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// Gives -1 for equal values too, but LineTo asks only while it still has a way to go, so its two
// ends differ.
int Step(int32_t from, int32_t to) { return from < to ? 1 : -1; }

}  // namespace

MemoryRaster::MemoryRaster() = default;

// Red lies in the lowest byte: entry 3, with 255, 255, 0, gives 0x0000FFFF. An index outside the
// palette gives 0, the same value as a black entry.
uint32_t MemoryRaster::PaletteColor(int index) {
  if (index < 0 || index >= static_cast<int>(kPalette.size())) return 0;
  const auto& rgb = kPalette[static_cast<std::size_t>(index)];
  return static_cast<uint32_t>(rgb[0]) | static_cast<uint32_t>(rgb[1]) << 8 | static_cast<uint32_t>(rgb[2]) << 16;
}

int MemoryRaster::Create(int32_t width, int32_t height) {
  // Refused before any member changes, so an earlier image survives a negative size.
  if (width < 0 || height < 0) return 0;
  width_ = width;
  height_ = height;
  columns_ = width / kCell;
  rows_ = height / kCell;
  // Ten columns need 5 bytes and get (17 / 8) * 4 = 8; eight columns fill exactly 4.
  stride_ = ((static_cast<uint32_t>(columns_) + 7) / 8) * 4;  // 4 bits a pixel, rows of whole 32-bit words
  return Allocate(stride_ * static_cast<uint32_t>(rows_));
}

int MemoryRaster::Allocate(uint32_t size) {
  // Gives the old buffer back first, so the two are not held at once; after a failure the raster
  // is left with an empty one.
  Free();
  try {
    buffer_.assign(size, 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

// Swapping with a temporary releases the memory, where clear() would keep the capacity.
void MemoryRaster::Free() { std::vector<uint8_t>().swap(buffer_); }

// Takes a point whose cell lies in the grid and checks nothing itself. In an 80 x 16 raster with a
// stride of 8, the point (79, 15) is column 9 in row 2 - 1 - 1 = 0, so it is the low nibble of
// byte 4.
std::size_t MemoryRaster::ByteOf(int32_t x, int32_t y, bool& high) const {
  const int32_t column = x / kCell;
  const int32_t row = rows_ - 1 - y / kCell;
  high = (column % 2) == 0;
  return static_cast<std::size_t>(row) * stride_ + static_cast<std::size_t>(column / 2);
}

void MemoryRaster::SetPixel(int32_t x, int32_t y, uint8_t color) {
  // The empty buffer needs its own check: after Free or a failed Allocate the width and height
  // keep their values, and Contains alone would still accept the point.
  if (!Contains(x, y) || buffer_.empty()) {
    RaiseError(codes::kSheetFault, 0, 1, "memorygdi", __LINE__, nullptr);
    return;
  }
  bool high = false;
  uint8_t& byte = buffer_[ByteOf(x, y, high)];
  const uint8_t nibble = color & 0x0F;
  byte = high ? static_cast<uint8_t>((byte & 0x0F) | nibble << 4) : static_cast<uint8_t>((byte & 0xF0) | nibble);
}

uint8_t MemoryRaster::GetPixel(int32_t x, int32_t y) const {
  if (!Contains(x, y) || buffer_.empty()) return 0;
  bool high = false;
  const uint8_t byte = buffer_[ByteOf(x, y, high)];
  return high ? static_cast<uint8_t>(byte >> 4) : static_cast<uint8_t>(byte & 0x0F);
}

void MemoryRaster::LineTo(int32_t x, int32_t y) {
  const platform::Point from = position_;
  // Steps by sheet units, not cells, so a cell is set again with the same colour for each unit
  // crossed. From 0 to 24 the units 0 to 23 are set, which are columns 0 to 2.
  for (int32_t px = from.x; px != x; px += Step(from.x, x)) SetPixel(px, from.y, color_);
  for (int32_t py = from.y; py != y; py += Step(from.y, y)) SetPixel(x, py, color_);
  position_ = platform::Point{x, y};
}

void MemoryRaster::Line(platform::Point from, platform::Point to) {
  MoveTo(from.x, from.y);
  LineTo(to.x, to.y);
}

// Each side leaves out its end, and the next side starts by setting it; the last side ends at the
// corner the first one set.
void MemoryRaster::Rectangle(const platform::Rect& rect) {
  MoveTo(rect.left, rect.top);
  LineTo(rect.right, rect.top);
  LineTo(rect.right, rect.bottom);
  LineTo(rect.left, rect.bottom);
  LineTo(rect.left, rect.top);
}

std::vector<uint8_t> MemoryRaster::FileBytes() const {
  const auto size = static_cast<uint32_t>(buffer_.size());
  std::vector<uint8_t> out;
  out.reserve(kHeadersSize + size);
  Put16(out, 0x4D42);  // "BM"
  // The 118 bytes of headers are 14 for the file header, 40 for the bitmap header and 16 * 4 for
  // the palette.
  Put32(out, size + kHeadersSize);
  Put16(out, 0);
  Put16(out, 0);
  Put32(out, kHeadersSize);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(columns_));
  // A positive height tells readers that the rows are stored from the bottom up, as ByteOf places
  // them.
  Put32(out, static_cast<uint32_t>(rows_));
  Put16(out, 1);
  Put16(out, 4);
  Put32(out, 0);  // BI_RGB
  Put32(out, size);
  for (int i = 0; i < 4; ++i) Put32(out, 0);  // resolutions, colours used and important
  // The file wants blue first and a fourth byte of 0, the reverse of the order in the table.
  for (const auto& rgb : kPalette) {
    out.push_back(rgb[2]);
    out.push_back(rgb[1]);
    out.push_back(rgb[0]);
    out.push_back(0);
  }
  out.insert(out.end(), buffer_.begin(), buffer_.end());
  return out;
}

int MemoryRaster::WriteBMP(const std::string& path) const {
  const std::vector<uint8_t> bytes = FileBytes();
  const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return ReplaceFileContents(path, view, platform::SaveSync::kNone) ? 1 : 0;
}
