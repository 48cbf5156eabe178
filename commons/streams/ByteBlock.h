// An owned byte block of at most 65535 bytes.
//
// Stored as its size, 16 bits little-endian (low byte first), followed by the bytes;
// an empty block is the two bytes 00 00.
#pragma once

#include <cstdint>
#include <cstdio>

class ByteChannel;

class ByteBlock {
 public:
  static constexpr int kMaxSize = 0xFFFF;

  ByteBlock() = default;
  ~ByteBlock();
  ByteBlock(const ByteBlock& other);
  ByteBlock& operator=(const ByteBlock& other);

  // Drops the bytes; the block is empty. Answers 0.
  int Free();

  unsigned char* GetData() { return data_; }
  const unsigned char* GetData() const { return data_; }
  // The same bytes, for callers that read them as a record.
  void* GetRawData() { return data_; }
  int GetSize() const { return size_; }

  // Makes room for `n` bytes. A larger request replaces the bytes (their contents
  // are then undefined) and sets the size to n; a smaller one keeps bytes and size.
  // False when memory runs out (the block is then empty).
  bool Reserve(unsigned short n);
  // The block becomes a copy of the bytes given: size n. False for a negative or too
  // large count, missing bytes, or no memory.
  bool Set(const unsigned char* bytes, int n);
  bool CopyFrom(const ByteBlock& other);
  // Adds n bytes behind the current ones (uninitialised when `bytes` is null).
  // False, with the block unchanged, when the total would pass 65535 or memory runs out.
  bool Append(const unsigned char* bytes, int n);

  // The stored form on a file handle. The writers answer false when a byte could not
  // be written; the reader answers false and leaves the block empty when the stored
  // size cannot be read in full, or is more than `available`, the bytes the handle
  // can still deliver (-1: unknown). A null handle fails.
  bool WriteToHandle(ByteChannel* handle) const;
  bool WriteRawToHandle(ByteChannel* handle) const;
  bool ReadFromHandle(ByteChannel* handle, int64_t available = -1);

  // The same stored form on a C stream.
  bool WriteToFile(std::FILE* stream) const;
  bool ReadFromFile(std::FILE* stream);

  // The two size bytes of the stored form, and the size they give.
  void EncodeSize(unsigned char out[2]) const;
  static unsigned short DecodeSize(const unsigned char in[2]);

 private:
  unsigned char* data_ = nullptr;
  unsigned short size_ = 0;
};
