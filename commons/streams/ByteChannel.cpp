/*
 * Moves bytes to and from a vector or a C stream, reporting a shortfall through the returned
 * count.
 */
#include "commons/streams/ByteChannel.h"

#include <algorithm>
#include <cstring>

std::size_t MemoryByteChannel::WriteBytes(const void* data, std::size_t count) {
  // The limit counts from the start of the block, not per call: at position 6 with limit 8, a
  // write of 5 stores 2. The comparison keeps the unsigned subtraction from wrapping.
  const std::size_t room = writeLimit_ > position_ ? writeLimit_ - position_ : 0;
  const std::size_t n = std::min(count, room);
  if (n == 0) return 0;
  // Grows only past the current end, so overwriting in the middle keeps the bytes behind it.
  if (bytes_.size() < position_ + n) bytes_.resize(position_ + n);
  std::memcpy(bytes_.data() + position_, data, n);
  position_ += n;
  return n;
}

std::size_t MemoryByteChannel::ReadBytes(void* data, std::size_t count) {
  const std::size_t left = bytes_.size() > position_ ? bytes_.size() - position_ : 0;
  const std::size_t n = std::min(count, left);
  if (n == 0) return 0;
  std::memcpy(data, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

std::size_t StdioByteChannel::WriteBytes(const void* data, std::size_t count) {
  if (!stream_ || count == 0) return 0;
  return std::fwrite(data, 1, count, stream_);
}

std::size_t StdioByteChannel::ReadBytes(void* data, std::size_t count) {
  if (!stream_ || count == 0) return 0;
  return std::fread(data, 1, count, stream_);
}
