// The controller's side of the link's binary frames: its own check, a byte-fed
// parser of request frames (the block frame kBlock carries its block number outside
// its length) and the builder of reply frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plcsim {

using Bytes = std::vector<uint8_t>;

struct LinkFrame {
  uint8_t type = 0;
  uint16_t station = 0;
  uint16_t block = 0;  // frames::kBlock only
  Bytes data;
};

// The frame check of kind 'a' (CRC-16, constant 0x2811, bit by bit) or 'b' (the
// complement of 0x7655 plus every byte); 0 for any other kind.
uint16_t LinkCheck(char kind, const uint8_t* bytes, std::size_t n);

class LinkFrameParser {
 public:
  static constexpr std::size_t kMaxData = 4096;

  void SetKind(char kind) { kind_ = kind; }
  // True when `b` completed a frame with a right check (in `out`). Frames with a
  // wrong check are dropped and counted.
  bool Feed(uint8_t b, LinkFrame& out);
  uint32_t Rejected() const { return rejected_; }
  // True while a frame is under way.
  bool Busy() const { return !pending_.empty(); }
  // Drops a frame under way.
  void Reset() { pending_.clear(); }

 private:
  // The whole frame's length once its header is in, else 0.
  std::size_t FrameLength() const;

  Bytes pending_;
  char kind_ = 'a';
  uint32_t rejected_ = 0;
};

// A reply frame: short form up to 254 data bytes, long form beyond.
Bytes BuildFrame(char kind, uint8_t type, uint16_t station, const Bytes& data);

}  // namespace plcsim
