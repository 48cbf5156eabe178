// A small byte ring that carries its capacity in its header; indices wrap at the
// capacity. A put on a full ring and a get on an empty one change nothing.
#pragma once

#include <cstdint>

namespace plclink {

class ByteRing {
 public:
  static constexpr uint16_t kStorage = 256;

  // Sets the capacity (at most the storage) and both indices; the count is left,
  // so a ring is reset before first use.
  int Init(uint16_t capacity);
  int Reset();
  // 1 stored, 0 full.
  int Put(uint8_t b);
  // The oldest byte, or 0 when empty.
  uint8_t Get();
  uint8_t Peek() const { return count_ == 0 ? 0 : bytes_[read_]; }
  uint16_t Count() const { return count_; }
  uint16_t ReadIndex() const { return read_; }

 private:
  uint16_t Next(uint16_t index) const { return static_cast<uint16_t>(index + 1 >= capacity_ ? 0 : index + 1); }

  uint16_t capacity_ = 0;
  uint16_t write_ = 0;
  uint16_t read_ = 0;
  uint16_t count_ = 0;
  uint8_t bytes_[kStorage] = {};
};

}  // namespace plclink
