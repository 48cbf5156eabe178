/*
 * Turns the link's byte stream into request frames and reply data into frame bytes. The parser
 * gathers bytes from a start byte on, works out the frame's length from its header, and hands out
 * a frame only when its check matches. Builder and parser share the check function, so both ends
 * must use the same kind.
 */
#include "plcsim/LinkFrames.h"

#include "plclink/FrameTypes.h"

namespace plcsim {

uint16_t LinkCheck(char kind, const uint8_t* bytes, std::size_t n) {
  if (kind == 'b') {
    uint16_t sum = 0x7655;
    for (std::size_t i = 0; i < n; ++i) sum = static_cast<uint16_t>(sum + bytes[i]);
    // With no bytes the result is 0x89AA; a single byte 0x01 makes it 0x89A9.
    return static_cast<uint16_t>(~sum);
  }
  if (kind != 'a') return 0;
  uint16_t acc = 0;
  for (std::size_t i = 0; i < n; ++i) {
    acc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit)
      acc = (acc & 1) ? static_cast<uint16_t>((acc >> 1) ^ 0x2811) : static_cast<uint16_t>(acc >> 1);
  }
  return acc;
}

std::size_t LinkFrameParser::FrameLength() const {
  if (pending_.size() < 3) return 0;
  std::size_t header = 5, length = pending_[2];
  if (length == frames::kLongLength) {
    if (pending_.size() < 5) return 0;
    length = pending_[3] | (pending_[4] << 8);
    header = 7;
  }
  if (length > kMaxData) return SIZE_MAX;
  // Block number and check lie outside the length: 4 data bytes make 11 bytes in short form, 13
  // for a block frame.
  return header + (pending_[1] == frames::kBlock ? 2 : 0) + length + 2;
}

bool LinkFrameParser::Feed(uint8_t b, LinkFrame& out) {
  // Bytes between frames are skipped without counting as rejected.
  if (pending_.empty() && b != frames::kStart) return false;
  pending_.push_back(b);
  const std::size_t total = FrameLength();
  // Dropped as soon as the length is known, so a garbled length cannot swallow the frames behind
  // it.
  if (total == SIZE_MAX) {
    pending_.clear();
    ++rejected_;
    return false;
  }
  if (total == 0 || pending_.size() < total) return false;
  const uint16_t check = static_cast<uint16_t>(pending_[total - 2] | (pending_[total - 1] << 8));
  const bool ok = LinkCheck(kind_, pending_.data(), total - 2) == check;
  if (ok) {
    std::size_t at = pending_[2] == frames::kLongLength ? 5 : 3;
    out.type = pending_[1];
    out.station = static_cast<uint16_t>(pending_[at] | (pending_[at + 1] << 8));
    at += 2;
    out.block = 0;
    if (out.type == frames::kBlock) {
      out.block = static_cast<uint16_t>(pending_[at] | (pending_[at + 1] << 8));
      at += 2;
    }
    out.data.assign(pending_.begin() + static_cast<std::ptrdiff_t>(at), pending_.end() - 2);
  } else {
    ++rejected_;
  }
  // Cleared after a wrong check too: its bytes are not searched for another start.
  pending_.clear();
  return ok;
}

// Writes no block number, so a kBlock frame built here would not parse.
Bytes BuildFrame(char kind, uint8_t type, uint16_t station, const Bytes& data) {
  Bytes f = {frames::kStart, type};
  if (data.size() > frames::kMaxShortData) {
    f.push_back(frames::kLongLength);
    f.push_back(static_cast<uint8_t>(data.size()));
    f.push_back(static_cast<uint8_t>(data.size() >> 8));
  } else {
    f.push_back(static_cast<uint8_t>(data.size()));
  }
  f.push_back(static_cast<uint8_t>(station));
  f.push_back(static_cast<uint8_t>(station >> 8));
  f.insert(f.end(), data.begin(), data.end());
  const uint16_t check = LinkCheck(kind, f.data(), f.size());
  f.push_back(static_cast<uint8_t>(check));
  f.push_back(static_cast<uint8_t>(check >> 8));
  return f;
}

}  // namespace plcsim
