/*
 * Runs bytes through a 256-entry table built at compile time, either against a file-level running
 * value or against one that the caller passes in.
 */
#include "commons/archive/Crc32.h"

#include <array>

namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();
static_assert(kTable[1] == 0x77073096u && kTable[255] == 0x2D02EF8Du);

uint32_t running = 0xFFFFFFFFu;

}  // namespace

void Crc32Init() { running = 0xFFFFFFFFu; }

uint32_t Crc32Update(uint8_t byte) {
  const uint32_t shifted = static_cast<uint32_t>(static_cast<int32_t>(running) >> 8);
  running = shifted ^ kTable[(running ^ byte) & 0xFFu];
  return running;
}

// The parameter hides the file-level running value, so a call here does not disturb a Crc32Update
// sequence in progress.
uint32_t Crc32Reflected(uint32_t running, const uint8_t* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) running = (running >> 8) ^ kTable[(running ^ bytes[i]) & 0xFFu];
  return running;
}
