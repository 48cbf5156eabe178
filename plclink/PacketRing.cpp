/*
 * Keeps packets in equal slots of one block, with their lengths in a parallel array. Put fills the
 * slot at the write index, Get empties the one at the read index, and both work under the mutex
 * with the shared fill count. Create must succeed before either does anything.
 */
#include "plclink/PacketRing.h"

#include <cstring>
#include <new>

namespace plclink {

bool PacketRing::Create(uint16_t slots, uint16_t slotSize) {
  std::lock_guard lock(mutex_);
  storage_.reset(new (std::nothrow) uint8_t[std::size_t{slots} * slotSize]);
  lengths_.reset(new (std::nothrow) uint16_t[slots]());
  // Zero slots can still allocate, so they are tested apart; the index steps divide by the slot
  // count.
  if (!storage_ || !lengths_ || slots == 0) {
    storage_.reset();
    lengths_.reset();
    return false;
  }
  slots_ = slots;
  slotSize_ = slotSize;
  used_ = write_ = read_ = 0;
  return true;
}

void PacketRing::Destroy() {
  std::lock_guard lock(mutex_);
  storage_.reset();
  lengths_.reset();
  slots_ = slotSize_ = used_ = write_ = read_ = 0;
}

int PacketRing::Put(const uint8_t* data, std::size_t n) {
  std::lock_guard lock(mutex_);
  // Both indexes are equal in an empty and in a full ring; only the fill count tells the two
  // apart.
  if (!storage_ || used_ >= slots_ || n > slotSize_) return 0;
  std::memcpy(storage_.get() + std::size_t{write_} * slotSize_, data, n);
  lengths_[write_] = static_cast<uint16_t>(n);
  write_ = static_cast<uint16_t>((write_ + 1) % slots_);
  ++used_;
  return 1;
}

bool PacketRing::Get(uint8_t* out, std::size_t& length, std::size_t capacity) {
  std::lock_guard lock(mutex_);
  length = 0;
  if (!storage_ || used_ == 0) return false;
  const std::size_t n = lengths_[read_];
  const bool fits = n <= capacity;
  if (fits) {
    std::memcpy(out, storage_.get() + std::size_t{read_} * slotSize_, n);
    length = n;
  } else {
    std::memset(out, 0xFF, capacity);
  }
  // The slot is released even when the packet did not fit, so that it cannot block those behind
  // it.
  read_ = static_cast<uint16_t>((read_ + 1) % slots_);
  --used_;
  return fits;
}

uint16_t PacketRing::Count() {
  std::lock_guard<std::mutex> lock(mutex_);
  return used_;
}

}  // namespace plclink
