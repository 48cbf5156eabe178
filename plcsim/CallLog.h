// The firmware's record of the calls it served: the last calls in full, in a ring
// of a set size, and how often each function number was called since the start.
// A session of hours keeps a fixed amount of memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plcsim {

struct BiosCallRecord {
  uint8_t function = 0;
  uint32_t arg1 = 0;
  uint32_t arg2 = 0;
  uint32_t result = 0;
};

class CallLog {
 public:
  static constexpr size_t kDefaultSize = 4096;

  // Keeps the last `size` calls from now on (0 keeps none); the counts stay.
  void SetSize(size_t size);
  size_t Size() const { return size_; }

  void Add(const BiosCallRecord& call);
  // The calls kept, oldest first.
  std::vector<BiosCallRecord> Recent() const;
  // Calls of `function` since the start or the last Clear, kept or not.
  uint64_t Count(uint8_t function) const { return counts_[function]; }
  void Clear();

 private:
  size_t size_ = kDefaultSize;
  std::vector<BiosCallRecord> ring_;
  size_t next_ = 0;  // where the next call goes once the ring is full
  std::array<uint64_t, 256> counts_{};
};

}  // namespace plcsim
