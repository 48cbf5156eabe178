// The transmit frame buffer (1,024 bytes) and the encoder that builds one frame in
// it: each byte put is added to the check; the check goes last, low byte first,
// without being checked itself. A byte that would make the buffer hold 1,024 bytes
// or more is refused with an internal error report.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plclink/FrameCheck.h"

namespace plclink {

class FrameEncoder {
 public:
  static constexpr std::size_t kCapacity = 1024;

  // Empties the buffer and starts the check by `kind`.
  void Begin(char kind);
  // 1 when stored; 0 when the buffer is full (the 1,024th byte is stored but reported).
  int PutByte(uint8_t b);
  void PutWord(uint16_t v);
  void PutLong(uint32_t v);
  void PutBytes(const uint8_t* bytes, std::size_t n);
  // Appends the check, low byte first.
  void PutCheck();
  // Begins a short frame: start byte, type, length byte and station.
  void ShortHeader(char kind, uint8_t type, uint8_t length, uint16_t station);

  const uint8_t* Data() const { return buffer_; }
  std::size_t Size() const { return length_; }

 private:
  int AddRaw(uint8_t b);

  uint8_t buffer_[kCapacity] = {};
  std::size_t length_ = 0;
  FrameCheck check_;
};

}  // namespace plclink
