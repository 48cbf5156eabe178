// Little-endian values read from a byte block at a byte offset (no alignment needed).
#pragma once

#include <cstdint>

class ByteReader {
 public:
  // Stores the 32-bit value at bytes + offset; answers the bytes consumed (4).
  static int Get32(uint32_t* out, const uint8_t* bytes, uint16_t offset) {
    const uint8_t* p = bytes + offset;
    *out = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
    return 4;
  }

  // Stores the 16-bit value at bytes + offset; answers the bytes consumed (2).
  static int Get16(uint16_t* out, const uint8_t* bytes, uint16_t offset) {
    const uint8_t* p = bytes + offset;
    *out = static_cast<uint16_t>(p[0] | p[1] << 8);
    return 2;
  }
};
