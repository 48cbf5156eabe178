/*
 * Writes a bitmap as an uncompressed 24-bit picture: it sizes the buffer, fills the header, then
 * copies the rows in reverse order.
 */
#include "symengine/libraryv200/DibEncoder.h"

#include <cstdint>

namespace DibEncoder {

namespace {

constexpr std::size_t kHeaderSize = 40;
constexpr uint16_t kBitsPerPixel = 24;

// Low byte first; the target bytes must already exist in out.
void Put(std::vector<unsigned char>& out, std::size_t at, uint32_t value, int bytes) {
  for (int n = 0; n < bytes; ++n) out[at + static_cast<std::size_t>(n)] = static_cast<unsigned char>(value >> (8 * n));
}

}  // namespace

std::vector<unsigned char> Encode(const platform::Bitmap& bitmap) {
  if (!bitmap.IsValid()) return {};
  const auto width = static_cast<std::size_t>(bitmap.width);
  const auto height = static_cast<std::size_t>(bitmap.height);
  // Width 5 gives 15 bytes, padded to 16.
  const std::size_t stride = (width * 3 + 3) / 4 * 4;
  // Zero filling supplies the row padding and the header fields not set below, compression among
  // them.
  std::vector<unsigned char> out(kHeaderSize + stride * height, 0);
  Put(out, 0, kHeaderSize, 4);
  Put(out, 4, static_cast<uint32_t>(bitmap.width), 4);
  Put(out, 8, static_cast<uint32_t>(bitmap.height), 4);
  Put(out, 12, 1, 2);
  Put(out, 14, kBitsPerPixel, 2);
  Put(out, 20, static_cast<uint32_t>(stride * height), 4);
  for (std::size_t y = 0; y < height; ++y) {
    // The positive height in the header declares bottom-up rows, so bitmap row 0 goes last.
    unsigned char* row = out.data() + kHeaderSize + stride * (height - 1 - y);
    for (std::size_t x = 0; x < width; ++x) {
      const platform::Color c = bitmap.pixels[y * width + x];
      row[3 * x] = platform::BlueOf(c);
      row[3 * x + 1] = platform::GreenOf(c);
      row[3 * x + 2] = platform::RedOf(c);
    }
  }
  return out;
}

}  // namespace DibEncoder
