// A locked byte ring of 16,384 bytes between the command thread and a transport.
// Single bytes fill it completely; a block may fill it to 16,383 bytes at most and
// is refused whole otherwise. Refusals and reads of an empty queue are reported as
// internal errors. Every put wakes the link's waits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace plclink {

class TimeBase;

class CharQueue {
 public:
  static constexpr std::size_t kSize = 16384;

  explicit CharQueue(TimeBase* wake = nullptr) : wake_(wake) {}
  CharQueue(const CharQueue&) = delete;
  CharQueue& operator=(const CharQueue&) = delete;

  int Put(uint8_t b);
  int PutBlock(const uint8_t* bytes, std::size_t n);
  // Moves the oldest bytes, at most `capacity`; the number moved.
  std::size_t Get(uint8_t* out, std::size_t capacity);
  // The oldest byte, left in place; 0 when empty.
  uint8_t Peek();
  bool Drop();
  std::size_t Count();
  void Clear();

 private:
  void Notify();

  std::mutex mutex_;
  uint8_t ring_[kSize] = {};
  std::size_t read_ = 0;
  std::size_t count_ = 0;
  TimeBase* wake_;
};

}  // namespace plclink
