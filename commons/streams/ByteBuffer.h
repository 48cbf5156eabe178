// An owned heap block of at most 65535 bytes.
//
// Reply and table data of the build and online-control code live in such buffers,
// often through a holder pointer that CreateCopy fills and Delete clears.
#pragma once

#include <cstdint>

class ByteBuffer {
 public:
  ByteBuffer() = default;
  ~ByteBuffer();
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;

  // A new empty buffer on the heap, or null.
  static ByteBuffer* New();

  // Creates a buffer into `holder` holding a copy of `data` and returns its block;
  // null when the buffer or the copy cannot be made.
  static uint8_t* CreateCopy(ByteBuffer** holder, const void* data, uint16_t size);

  // Frees the held buffer with its block and clears the holder; 1.
  static int Delete(ByteBuffer** holder);

  // Keeps a copy of `size` bytes of `data`; 1, or 0 when the block cannot be made
  // (or there are no bytes to copy). A block held before is freed first.
  int Set(const void* data, uint16_t size);

  // Keeps an uninitialised block of `size` bytes; 1 or 0 (a block held before is freed first).
  int Allocate(uint16_t size);

  // Moves the block into one of `size` bytes, keeping as many leading bytes as both
  // sizes allow; 0 when there is no block, its size is 0 or the new block cannot be made.
  int Resize(uint16_t size);

  // Frees the block; 1.
  int Free();

  uint8_t* GetData() const { return block_; }
  uint16_t GetSize() const { return size_; }

 private:
  uint8_t* block_ = nullptr;
  uint16_t size_ = 0;
};
