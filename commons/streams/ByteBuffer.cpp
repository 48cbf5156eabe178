/*
 * Owns one new[] block with its 16-bit size; Set goes through Allocate, which frees the old block
 * first, while Resize frees it only after copying.
 */
#include "commons/streams/ByteBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

ByteBuffer::~ByteBuffer() { Free(); }

ByteBuffer* ByteBuffer::New() { return new (std::nothrow) ByteBuffer; }

uint8_t* ByteBuffer::CreateCopy(ByteBuffer** holder, const void* data, uint16_t size) {
  *holder = New();
  // When only the copy fails, the new buffer stays in the holder, empty, and still needs Delete.
  if (*holder == nullptr || !(*holder)->Set(data, size)) return nullptr;
  return (*holder)->GetData();
}

int ByteBuffer::Delete(ByteBuffer** holder) {
  delete *holder;
  *holder = nullptr;
  return 1;
}

int ByteBuffer::Allocate(uint16_t size) {
  Free();
  block_ = new (std::nothrow) uint8_t[size == 0 ? 1 : size];
  if (block_ == nullptr) return 0;
  size_ = size;
  return 1;
}

int ByteBuffer::Set(const void* data, uint16_t size) {
  // Checked before Allocate, so a refused call leaves the held block as it was.
  if (data == nullptr && size != 0) return 0;
  if (!Allocate(size)) return 0;
  if (size != 0) std::memcpy(block_, data, size);
  return 1;
}

int ByteBuffer::Resize(uint16_t size) {
  if (block_ == nullptr || size_ == 0) return 0;
  uint8_t* moved = new (std::nothrow) uint8_t[size == 0 ? 1 : size];
  if (moved == nullptr) return 0;
  // Going from 10 bytes to 4 copies 4; going from 4 to 10 also copies 4 and leaves the other 6
  // uninitialised.
  std::memcpy(moved, block_, std::min(size, size_));
  delete[] block_;
  block_ = moved;
  size_ = size;
  return 1;
}

int ByteBuffer::Free() {
  delete[] block_;
  block_ = nullptr;
  size_ = 0;
  return 1;
}
