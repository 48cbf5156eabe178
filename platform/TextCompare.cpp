/*
 * Compares two zero-terminated strings byte by byte, folding A to Z only; neither pointer may be
 * null.
 */
#include "platform/TextCompare.h"

namespace platform {

namespace {

unsigned char Lower(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

}  // namespace

int CompareNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const unsigned char x = Lower(*a);
    const unsigned char y = Lower(*b);
    // A text that ends first meets its zero against a larger byte, so "ab" sorts before "ABC".
    if (x != y || x == 0) return x - y;
  }
}

}  // namespace platform
