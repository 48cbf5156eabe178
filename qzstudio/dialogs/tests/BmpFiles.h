// Hand-made BMP files for the bitmap preview's tests: the file header, a 40-byte
// picture header, a grey colour table for the depths that have one and rows of a
// byte pattern, padded with zeros to a given file size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "testsupport/ByteFixture.h"

namespace dialogstest {

inline qztest::Bytes BmpFile(int32_t width, int32_t height, uint16_t bits, std::size_t fileSize = 0) {
  const uint32_t entries = bits <= 8 ? 1u << bits : 0;
  const uint32_t stride = (static_cast<uint32_t>(width) * bits + 31) / 32 * 4;
  const uint32_t rows = stride * static_cast<uint32_t>(height < 0 ? -height : height);
  const uint32_t offset = 14 + 40 + entries * 4;
  qztest::ByteFixture f;
  f.U8('B').U8('M').U32(offset + rows).U32(0).U32(offset);
  f.U32(40).U32(static_cast<uint32_t>(width)).U32(static_cast<uint32_t>(height)).U16(1).U16(bits).U32(0);
  f.U32(rows).Zeros(16);
  for (uint32_t i = 0; i < entries; ++i) {
    const auto grey = static_cast<uint8_t>(i * 255 / (entries - 1));
    f.U8(grey).U8(grey).U8(grey).U8(0);
  }
  for (uint32_t i = 0; i < rows; ++i) f.U8(static_cast<uint8_t>((i % stride) * 7 + (i / stride) * 13));
  if (f.Get().size() < fileSize) f.Zeros(fileSize - f.Get().size());
  return f.Get();
}

}  // namespace dialogstest
