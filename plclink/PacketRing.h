// A locked ring of whole packets: the frames the command thread hands to the UDP
// frame worker. A packet longer than a slot, or one put into a full ring, is
// refused; a packet longer than the reader's area is dropped and reported as
// missing (the area is filled with 0xFF).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace plclink {

class PacketRing {
 public:
  // False when the storage cannot be allocated.
  bool Create(uint16_t slots, uint16_t slotSize);
  void Destroy();

  int Put(const uint8_t* data, std::size_t n);
  bool Get(uint8_t* out, std::size_t& length, std::size_t capacity);
  // Packets waiting.
  uint16_t Count();

 private:
  std::mutex mutex_;
  std::unique_ptr<uint8_t[]> storage_;
  std::unique_ptr<uint16_t[]> lengths_;
  uint16_t slots_ = 0;
  uint16_t slotSize_ = 0;
  uint16_t used_ = 0;
  uint16_t write_ = 0;
  uint16_t read_ = 0;
};

}  // namespace plclink
