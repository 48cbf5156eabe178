/*
 * Keeps a malloc'd block and its 16-bit size in step, and moves the pair through a ByteChannel as
 * two size bytes followed by the data. Copying and assignment go through CopyFrom into Set, which
 * gets its memory from Reserve; Append builds its own larger block instead. Reading empties the
 * block first, then decodes the size, reserves and fills. Throughout, an empty block holds no
 * memory: size 0 goes with a null pointer.
 */
#include "commons/streams/ByteBlock.h"

#include <cstdlib>
#include <cstring>

#include "commons/streams/ByteChannel.h"

ByteBlock::~ByteBlock() { Free(); }

ByteBlock::ByteBlock(const ByteBlock& other) { CopyFrom(other); }

ByteBlock& ByteBlock::operator=(const ByteBlock& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

int ByteBlock::Free() {
  std::free(data_);
  data_ = nullptr;
  size_ = 0;
  return 0;
}

bool ByteBlock::Reserve(unsigned short n) {
  // Compares with the current size, as no separate capacity is kept: after Set shrinks a block
  // from 100 bytes to 10, Reserve(50) allocates anew.
  if (n > size_) {
    Free();
    data_ = static_cast<unsigned char*>(std::malloc(n));
    if (!data_) return false;
    size_ = n;
    return true;
  }
  if (!data_ && n != 0) {
    data_ = static_cast<unsigned char*>(std::malloc(n));
    if (!data_) return false;
  }
  return true;
}

bool ByteBlock::Set(const unsigned char* bytes, int n) {
  if (n < 0 || n > kMaxSize || (n > 0 && !bytes)) return false;
  const auto at = reinterpret_cast<std::uintptr_t>(bytes);
  const auto own = reinterpret_cast<std::uintptr_t>(data_);
  // The source lies inside this block, so Reserve could free it before it is copied. The temporary
  // owns no bytes yet, so its own Set cannot take this branch again.
  if (data_ && at >= own && at < own + size_) {
    // Setting a block from its own bytes: keep them while the copy is made.
    ByteBlock copy;
    return copy.Set(bytes, n) && CopyFrom(copy);
  }
  if (!Reserve(static_cast<unsigned short>(n))) return false;
  if (n > 0) std::memcpy(data_, bytes, static_cast<std::size_t>(n));
  // Reserve keeps the old size when n is smaller, so the size is set here: 4 bytes put into a
  // block of 10 give size 4.
  size_ = static_cast<unsigned short>(n);
  if (size_ == 0) Free();
  return true;
}

bool ByteBlock::CopyFrom(const ByteBlock& other) {
  if (this == &other) return true;
  return Set(other.data_, other.size_);
}

bool ByteBlock::Append(const unsigned char* bytes, int n) {
  if (n < 0 || size_ + n > kMaxSize) return false;
  if (n == 0) return true;
  const std::size_t total = static_cast<std::size_t>(size_) + static_cast<std::size_t>(n);
  auto* grown = static_cast<unsigned char*>(std::malloc(total));
  if (!grown) return false;
  if (size_ > 0) std::memcpy(grown, data_, size_);
  if (bytes) std::memcpy(grown + size_, bytes, static_cast<std::size_t>(n));
  // The old block goes only after both copies, so `bytes` may point into it and a failed malloc
  // leaves it intact.
  std::free(data_);
  data_ = grown;
  size_ = static_cast<unsigned short>(total);
  return true;
}

void ByteBlock::EncodeSize(unsigned char out[2]) const {
  // Size 300 is 0x012C and is stored as 2C 01.
  out[0] = static_cast<unsigned char>(size_ & 0xFF);
  out[1] = static_cast<unsigned char>(size_ >> 8);
}

unsigned short ByteBlock::DecodeSize(const unsigned char in[2]) {
  return static_cast<unsigned short>(in[0] | (in[1] << 8));
}

bool ByteBlock::WriteToHandle(ByteChannel* handle) const {
  unsigned char size[2];
  EncodeSize(size);
  return handle && handle->WriteBytes(size, 2) == 2 && WriteRawToHandle(handle);
}

bool ByteBlock::WriteRawToHandle(ByteChannel* handle) const {
  // An empty block succeeds without a call, since there is no data pointer to pass.
  return handle && (size_ == 0 || handle->WriteBytes(data_, size_) == size_);
}

bool ByteBlock::ReadFromHandle(ByteChannel* handle, int64_t available) {
  // Besides clearing the block for the failure paths, this makes Reserve set the size to exactly
  // n; a longer old block would otherwise keep its size.
  Free();
  unsigned char size[2];
  if (!handle || handle->ReadBytes(size, 2) != 2) return false;
  const unsigned short n = DecodeSize(size);
  // `available` includes the two size bytes just read: with 10 available, n may be at most 8.
  if (available >= 0 && n > available - 2) return false;
  if (!Reserve(n)) return false;
  if (size_ > 0 && handle->ReadBytes(data_, size_) != size_) {
    Free();
    return false;
  }
  return true;
}

bool ByteBlock::WriteToFile(std::FILE* stream) const {
  StdioByteChannel channel(stream);
  return WriteToHandle(&channel);
}

bool ByteBlock::ReadFromFile(std::FILE* stream) {
  StdioByteChannel channel(stream);
  return ReadFromHandle(&channel);
}
