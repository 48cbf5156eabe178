// The byte media that serialised texts and records travel through.
//
// `ByteChannel` stands for an open file handle (or any other medium that moves
// bytes one way or the other); the string class and the streams read and write
// through it. `StdioByteChannel` lends a C stream to it; `MemoryByteChannel` keeps
// the bytes in memory, for records built in memory and for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

class ByteChannel {
 public:
  virtual ~ByteChannel() = default;

  // Writes count bytes; returns the number written (fewer after a failure).
  virtual std::size_t WriteBytes(const void* data, std::size_t count) = 0;

  // Reads up to count bytes; returns the number read (fewer at the end or after a failure).
  virtual std::size_t ReadBytes(void* data, std::size_t count) = 0;
};

// A C stream (std::FILE*) as a byte channel; the stream stays the caller's.
class StdioByteChannel : public ByteChannel {
 public:
  explicit StdioByteChannel(std::FILE* stream) : stream_(stream) {}

  std::size_t WriteBytes(const void* data, std::size_t count) override;
  std::size_t ReadBytes(void* data, std::size_t count) override;

 private:
  std::FILE* stream_;
};

// A growable byte block with one position for reading and writing.
// A write limit, when set, makes writes beyond it short (a full medium).
class MemoryByteChannel : public ByteChannel {
 public:
  MemoryByteChannel() = default;
  explicit MemoryByteChannel(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  std::size_t WriteBytes(const void* data, std::size_t count) override;
  std::size_t ReadBytes(void* data, std::size_t count) override;

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::size_t Position() const { return position_; }
  void Rewind() { position_ = 0; }
  void SetWriteLimit(std::size_t limit) { writeLimit_ = limit; }

 private:
  std::vector<uint8_t> bytes_;
  std::size_t position_ = 0;
  std::size_t writeLimit_ = SIZE_MAX;
};
