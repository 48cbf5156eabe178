/*
 * Keeps bytes in a fixed ring guarded by a mutex. The oldest byte is at read_, and the write
 * position is derived as read_ plus count_, modulo kSize. A successful put wakes the waiter, if
 * one was given, and a refused call reports its error only after the lock is released.
 */
#include "plclink/CharQueue.h"

#include <algorithm>
#include <cstring>

#include "plclink/InternalError.h"
#include "plclink/TimeBase.h"

namespace plclink {

void CharQueue::Notify() {
  if (wake_) wake_->Wake();
}

int CharQueue::Put(uint8_t b) {
  {
    std::lock_guard lock(mutex_);
    if (count_ < kSize) {
      ring_[(read_ + count_) % kSize] = b;
      ++count_;
      Notify();
      return 1;
    }
  }
  PLCLINK_INTERNAL_ERROR();
  return 0;
}

int CharQueue::PutBlock(const uint8_t* bytes, std::size_t n) {
  {
    std::lock_guard lock(mutex_);
    // A block is stored whole or not at all, and it must leave one place free, whereas Put may use
    // the last one.
    if (count_ + n < kSize) {
      for (std::size_t i = 0; i < n; ++i) ring_[(read_ + count_ + i) % kSize] = bytes[i];
      count_ += n;
      Notify();
      return 1;
    }
  }
  PLCLINK_INTERNAL_ERROR();
  return 0;
}

std::size_t CharQueue::Get(uint8_t* out, std::size_t capacity) {
  std::lock_guard lock(mutex_);
  // An empty queue simply gives 0 here, while Peek and Drop report an error.
  const std::size_t n = std::min(capacity, count_);
  for (std::size_t i = 0; i < n; ++i) out[i] = ring_[(read_ + i) % kSize];
  read_ = (read_ + n) % kSize;
  count_ -= n;
  return n;
}

uint8_t CharQueue::Peek() {
  {
    std::lock_guard lock(mutex_);
    if (count_ > 0) return ring_[read_];
  }
  PLCLINK_INTERNAL_ERROR();
  return 0;
}

bool CharQueue::Drop() {
  {
    std::lock_guard lock(mutex_);
    if (count_ > 0) {
      read_ = (read_ + 1) % kSize;
      --count_;
      return true;
    }
  }
  PLCLINK_INTERNAL_ERROR();
  return false;
}

std::size_t CharQueue::Count() {
  std::lock_guard lock(mutex_);
  return count_;
}

void CharQueue::Clear() {
  std::lock_guard lock(mutex_);
  std::memset(ring_, 0, sizeof ring_);
  read_ = 0;
  count_ = 0;
}

}  // namespace plclink
