// Damages of a kept entry of the object cache, as a disk or a stray write makes them:
// four bytes flipped in the middle of an output, an output emptied with the rest of
// the entry as it was, the entry cut short. An output is found as the last place of
// its bytes in the entry, right after the line of its length in decimal.
#pragma once

#include <string>

namespace buildtest {

enum class Damage { kFlipped, kEmptied, kTruncated };

inline const char* DamageName(Damage damage) {
  switch (damage) {
    case Damage::kFlipped: return "flipped";
    case Damage::kEmptied: return "emptied";
    case Damage::kTruncated: return "truncated";
  }
  return "";
}

// `entry` with the damage done to the output whose bytes are `output` (at least four
// bytes; the entry as it was when they are not in it).
inline std::string Damaged(std::string entry, const std::string& output, Damage damage) {
  const std::size_t at = entry.rfind(output);
  if (damage == Damage::kTruncated) return entry.substr(0, entry.size() / 2);
  if (at == std::string::npos || at <= std::to_string(output.size()).size() || output.size() < 4) return entry;
  if (damage == Damage::kFlipped) {
    for (std::size_t i = at + output.size() / 2 - 2; i < at + output.size() / 2 + 2; ++i) entry[i] ^= '\xFF';
    return entry;
  }
  const std::size_t line = at - std::to_string(output.size()).size() - 1;
  return entry.replace(line, at + output.size() - line, "0\n");
}

}  // namespace buildtest
