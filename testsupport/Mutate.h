// Small random edits of a byte sequence for the mutated-input loops of the readers:
// bit flips, random bytes, boundary bytes (the values length and escape fields react
// to), random 16-bit words, insertions, deletions and truncation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

namespace qztest {

// Applies 1 to maxEdits edits to `bytes`; the result keeps at least one byte.
template <class Seq>
void MutateBytes(Seq& bytes, std::mt19937& rng, int maxEdits = 4) {
  using Byte = typename Seq::value_type;
  static const uint8_t kBoundary[] = {0x00, 0x01, 0x7F, 0x80, 0xFB, 0xFC, 0xFE, 0xFF};
  const int edits = 1 + static_cast<int>(rng() % static_cast<unsigned>(maxEdits));
  for (int e = 0; e < edits; ++e) {
    if (bytes.empty()) bytes.push_back(static_cast<Byte>(rng()));
    const std::size_t at = rng() % bytes.size();
    switch (rng() % 7) {
      case 0: bytes[at] = static_cast<Byte>(bytes[at] ^ (1u << (rng() % 8))); break;
      case 1: bytes[at] = static_cast<Byte>(rng()); break;
      case 2: bytes[at] = static_cast<Byte>(kBoundary[rng() % sizeof kBoundary]); break;
      case 3:
        if (at + 1 < bytes.size()) {
          const uint32_t word = rng();
          bytes[at] = static_cast<Byte>(word);
          bytes[at + 1] = static_cast<Byte>(word >> 8);
        }
        break;
      case 4: bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<Byte>(rng())); break;
      case 5: bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at)); break;
      default: bytes.resize(at); break;
    }
  }
  if (bytes.empty()) bytes.push_back(static_cast<Byte>(rng()));
}

// A mutated copy of `bytes`.
template <class Seq>
Seq Mutated(Seq bytes, std::mt19937& rng, int maxEdits = 4) {
  MutateBytes(bytes, rng, maxEdits);
  return bytes;
}

}  // namespace qztest
