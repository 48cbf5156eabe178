/*
 * Builds a byte vector field by field, with each call appending to bytes_ and returning the
 * fixture so that calls can be chained. The integer methods share Append, and the composite ones
 * are made from them.
 */
#include "testsupport/ByteFixture.h"

#include <cstring>

#include "commons/records/LittleEndian.h"

namespace qztest {

namespace {

// The stored width is sizeof(T), so the argument's type decides how many bytes are added.
template <class T>
void Append(Bytes& bytes, T value) {
  unsigned char encoded[sizeof(T)];
  EncodeLittleEndian(value, encoded);
  bytes.insert(bytes.end(), encoded, encoded + sizeof(T));
}

}  // namespace

ByteFixture& ByteFixture::U8(uint8_t v) {
  Append(bytes_, v);
  return *this;
}

ByteFixture& ByteFixture::U16(uint16_t v) {
  Append(bytes_, v);
  return *this;
}

ByteFixture& ByteFixture::U32(uint32_t v) {
  Append(bytes_, v);
  return *this;
}

ByteFixture& ByteFixture::Text(const char* text) {
  if (text == nullptr) return U8(0);
  const std::size_t n = std::strlen(text) + 1;
  // The count includes the terminating zero: "abc" is stored as 04 61 62 63 00, and an empty text
  // as 01 00, distinct from the single 00 of a null text. From 255 up, 0xFF announces a 16-bit
  // count: 300 characters give FF 2D 01. The count must fit 16 bits.
  if (n <= 254) {
    U8(static_cast<uint8_t>(n));
  } else {
    U8(0xFF).U16(static_cast<uint16_t>(n));
  }
  bytes_.insert(bytes_.end(), text, text + n);
  return *this;
}

ByteFixture& ByteFixture::Block(const Bytes& bytes) {
  U16(static_cast<uint16_t>(bytes.size()));
  return Raw(bytes);
}

ByteFixture& ByteFixture::Raw(const Bytes& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

ByteFixture& ByteFixture::Zeros(std::size_t n) {
  bytes_.insert(bytes_.end(), n, 0);
  return *this;
}

ByteFixture& ByteFixture::WinData(uint16_t type, int16_t x, int16_t y, int16_t width, int16_t height, uint32_t style) {
  U32(0).U16(type);
  U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y));
  U16(static_cast<uint16_t>(width)).U16(static_cast<uint16_t>(height));
  U16(0).U16(0).U16(0);
  return U32(style).U32(0).U32(0);
}

}  // namespace qztest
