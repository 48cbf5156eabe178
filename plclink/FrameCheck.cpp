/*
 * Folds bytes one at a time into a 16-bit check, a table-driven CRC or an inverted sum, where
 * Start must come before Add and Result can be read at any point without ending the run.
 */
#include "plclink/FrameCheck.h"

#include <array>

namespace plclink {
namespace {

// Entry i is what eight shifts make of byte i: 128 reaches 1 after seven and becomes 0x2811 on the
// eighth.
constexpr std::array<uint16_t, 256> MakeTable() {
  std::array<uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned v = i;
    for (int bit = 0; bit < 8; ++bit) v = (v & 1) ? (v >> 1) ^ 0x2811u : v >> 1;
    table[i] = static_cast<uint16_t>(v);
  }
  return table;
}

constexpr std::array<uint16_t, 256> kTable = MakeTable();
static_assert(kTable[1] == 0x123B && kTable[128] == 0x2811 && kTable[255] == 0x0E16);

}  // namespace

void FrameCheck::Start(char kind) {
  kind_ = kind;
  acc_ = kind == 'b' ? 0x7655 : 0;
}

void FrameCheck::Add(uint8_t byte) {
  if (kind_ == 'a') {
    acc_ = static_cast<uint16_t>((acc_ >> 8) ^ kTable[(acc_ ^ byte) & 0xFF]);
  } else if (kind_ == 'b') {
    acc_ = static_cast<uint16_t>(acc_ + byte);
  }
}

uint16_t FrameCheck::Result() const {
  if (kind_ == 'a') return acc_;
  if (kind_ == 'b') return static_cast<uint16_t>(~acc_);
  return 0;
}

uint16_t FrameCheck::TableEntry(uint8_t i) { return kTable[i]; }

uint16_t FrameCheck::Of(char kind, const uint8_t* bytes, std::size_t n) {
  FrameCheck check(kind);
  check.Add(bytes, n);
  return check.Result();
}

}  // namespace plclink
