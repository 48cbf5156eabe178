/*
 * Keeps the count apart from the two indices, because equal indices can mean either an empty or a
 * full ring.
 */
#include "plclink/ByteRing.h"

#include <algorithm>

namespace plclink {

int ByteRing::Init(uint16_t capacity) {
  // A request for 300 is reduced to 256.
  capacity_ = std::min(capacity, kStorage);
  write_ = read_ = 0;
  return 1;
}

int ByteRing::Reset() {
  write_ = read_ = count_ = 0;
  return 1;
}

int ByteRing::Put(uint8_t b) {
  if (count_ >= capacity_) return 0;
  bytes_[write_] = b;
  write_ = Next(write_);
  ++count_;
  return 1;
}

uint8_t ByteRing::Get() {
  if (count_ == 0) return 0;
  const uint8_t b = bytes_[read_];
  read_ = Next(read_);
  --count_;
  return b;
}

}  // namespace plclink
