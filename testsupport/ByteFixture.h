// A builder of hand-made byte fixtures: fields appended in their stored form
// (little-endian integers, LASCIIZ texts, sized blocks).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qztest {

using Bytes = std::vector<unsigned char>;

class ByteFixture {
 public:
  ByteFixture& U8(uint8_t v);
  ByteFixture& U16(uint16_t v);
  ByteFixture& U32(uint32_t v);
  // A text in the LASCIIZ form of a file: a null text is absent (a zero length),
  // any other text is stored with its terminating zero.
  ByteFixture& Text(const char* text);
  // A byte block: 16-bit size and the bytes.
  ByteFixture& Block(const Bytes& bytes);
  ByteFixture& Raw(const Bytes& bytes);
  ByteFixture& Zeros(std::size_t n);
  // A 32-byte window data block of a dialog control.
  ByteFixture& WinData(uint16_t type, int16_t x, int16_t y, int16_t width, int16_t height, uint32_t style);
  const Bytes& Get() const { return bytes_; }
  Bytes& Get() { return bytes_; }

 private:
  Bytes bytes_;
};

}  // namespace qztest
