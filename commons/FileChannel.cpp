/*
 * Forwards byte transfers to the platform file, turning its negative failure result into a count
 * of 0.
 */
#include "commons/FileChannel.h"

std::size_t FileChannel::WriteBytes(const void* data, std::size_t count) {
  const int64_t n = file_.Write(data, count);
  return n < 0 ? 0 : static_cast<std::size_t>(n);
}

std::size_t FileChannel::ReadBytes(void* data, std::size_t count) {
  const int64_t n = file_.Read(data, count);
  return n < 0 ? 0 : static_cast<std::size_t>(n);
}
