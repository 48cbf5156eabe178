// The 16-bit check of a frame, by the link's check kind: 'a' a CRC-16 (least
// significant bit first, constant 0x2811, register starting at 0), 'b' the one's
// complement of 0x7655 plus every byte; any other kind checks nothing (always 0).
#pragma once

#include <cstddef>
#include <cstdint>

namespace plclink {

class FrameCheck {
 public:
  explicit FrameCheck(char kind = 'a') { Start(kind); }

  void Start(char kind);
  void Add(uint8_t byte);
  void Add(const uint8_t* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) Add(bytes[i]);
  }
  uint16_t Result() const;

  // Entry i of the CRC table.
  static uint16_t TableEntry(uint8_t i);
  // The check of `n` bytes by `kind`.
  static uint16_t Of(char kind, const uint8_t* bytes, std::size_t n);

 private:
  char kind_ = 'a';
  uint16_t acc_ = 0;
};

}  // namespace plclink
