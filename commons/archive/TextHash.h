// The text hash of the foundation's hashed tables (HashTable, KeyIndexTable and the
// keyed lists built on it): a 16-bit sum of the bytes taken as signed 8-bit numbers,
// doubled after the bytes at positions 0, 4, 8 and so on. A table takes it modulo its
// bucket count.
#pragma once

#include <cstddef>
#include <cstdint>

inline uint16_t TextHash(const char* text) {
  uint16_t sum = 0;
  for (std::size_t i = 0; text[i] != '\0'; ++i) {
    sum = static_cast<uint16_t>(sum + static_cast<int8_t>(text[i]));
    if (i % 4 == 0) sum = static_cast<uint16_t>(sum * 2);
  }
  return sum;
}
