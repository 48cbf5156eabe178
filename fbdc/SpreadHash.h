// Multiplicative hashing for the compiler's small open-addressed tables: a key times
// 2^64 divided by the golden ratio spreads its bits over the product's high bits.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr uint64_t kSpreadMultiplier = 0x9E3779B97F4A7C15u;

// The first slot of `key` in a table of 2^`bits` slots: the product's top bits.
constexpr std::size_t SpreadSlot(uint64_t key, int bits) {
  return static_cast<std::size_t>((key * kSpreadMultiplier) >> (64 - bits));
}
