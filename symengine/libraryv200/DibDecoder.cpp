/*
 * Checks a stored bitmap from the header outwards, then converts it pixel by pixel. Decode refuses
 * a bad block before it sizes the pixel array, so the row loop and Pixel do no bounds checks of
 * their own. Pixel also relies on the depth having passed SupportedDepth.
 */
#include "symengine/libraryv200/DibDecoder.h"

#include <cstdint>
#include <cstdlib>

#include "commons/records/LittleEndian.h"

namespace DibDecoder {

namespace {

constexpr std::size_t kHeaderSize = 40;
constexpr std::size_t kEntrySize = 4;

struct Header {
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 0;
  uint16_t bitsPerPixel = 0;
  uint32_t compression = 0;
  uint32_t headerSize = 0;
};

Header ReadHeader(const unsigned char* bytes) {
  Header h;
  h.headerSize = DecodeLittleEndian<uint32_t>(bytes);
  h.width = DecodeLittleEndian<int32_t>(bytes + 4);
  h.height = DecodeLittleEndian<int32_t>(bytes + 8);
  h.planes = DecodeLittleEndian<uint16_t>(bytes + 12);
  h.bitsPerPixel = DecodeLittleEndian<uint16_t>(bytes + 14);
  h.compression = DecodeLittleEndian<uint32_t>(bytes + 16);
  return h;
}

bool SupportedDepth(uint16_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

std::size_t PaletteEntries(uint16_t bits) { return bits <= 8 ? std::size_t{1} << bits : 0; }

platform::Color FromBgr(const unsigned char* p) {
  return static_cast<platform::Color>(p[2]) | static_cast<platform::Color>(p[1]) << 8 |
         static_cast<platform::Color>(p[0]) << 16;
}

// Repeats the top bits in the low ones so that the full range is reached: 31 becomes 248 | 7 =
// 255, and 0 stays 0.
uint32_t Widen5(uint32_t v) { return (v << 3) | (v >> 2); }

// The colour of pixel x of a row.
platform::Color Pixel(const unsigned char* row, int32_t x, uint16_t bits, const unsigned char* palette) {
  switch (bits) {
    case 16: {
      const uint16_t v = DecodeLittleEndian<uint16_t>(row + 2 * x);
      return Widen5((v >> 10) & 31) | Widen5((v >> 5) & 31) << 8 | Widen5(v & 31) << 16;
    }
    case 24: return FromBgr(row + 3 * x);
    case 32: return FromBgr(row + 4 * x);
    default: {
      // The leftmost pixel sits in the highest bits: at 4 bits, x = 3 starts at bit 12, so byte 1
      // is shifted by 0 and its low half is the index.
      const int64_t bit = static_cast<int64_t>(x) * bits;
      const unsigned shift = static_cast<unsigned>(8 - bits - bit % 8);
      const unsigned index = (row[bit / 8] >> shift) & ((1u << bits) - 1);
      return FromBgr(palette + kEntrySize * index);
    }
  }
}

}  // namespace

Result Decode(const unsigned char* bytes, std::size_t size, platform::Bitmap& bitmap) {
  bitmap = platform::Bitmap{};
  if (!bytes || size < kHeaderSize) return Result::kTooShort;
  const Header h = ReadHeader(bytes);
  if (h.headerSize != kHeaderSize || h.width <= 0 || h.height == 0 || h.planes != 1) return Result::kBadHeader;
  if (!SupportedDepth(h.bitsPerPixel)) return Result::kUnsupportedDepth;
  if (h.compression != 0) return Result::kCompressed;
  const std::size_t paletteBytes = kEntrySize * PaletteEntries(h.bitsPerPixel);
  // size is at least 40 here, so the subtraction cannot wrap.
  if (size - kHeaderSize < paletteBytes) return Result::kPaletteOutside;
  // Rounds the row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 4 words or 16
  // bytes.
  const uint64_t stride = (static_cast<uint64_t>(h.width) * h.bitsPerPixel + 31) / 32 * 4;
  const uint64_t rows = static_cast<uint64_t>(std::llabs(static_cast<int64_t>(h.height)));
  // Even the largest width and height at 32 bits keep this product below 2^64, so it cannot wrap
  // and slip past the test.
  if (stride * rows > size - kHeaderSize - paletteBytes) return Result::kRowsOutside;
  const unsigned char* palette = bytes + kHeaderSize;
  const unsigned char* bits = palette + paletteBytes;
  bitmap.width = h.width;
  bitmap.height = static_cast<int32_t>(rows);
  bitmap.pixels.resize(static_cast<std::size_t>(h.width) * rows);
  for (uint64_t r = 0; r < rows; ++r) {
    // Output rows run from the top: of 3 bottom-up rows, r = 0 reads stored row 2.
    const uint64_t stored = h.height > 0 ? rows - 1 - r : r;
    const unsigned char* row = bits + stored * stride;
    for (int32_t x = 0; x < h.width; ++x) bitmap.pixels[r * h.width + x] = Pixel(row, x, h.bitsPerPixel, palette);
  }
  return Result::kDecoded;
}

}  // namespace DibDecoder
