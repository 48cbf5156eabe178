// BlockList: a small owning list of raw memory blocks from the C heap, for records
// of varying length. The pointer array grows by a fixed step (10).
#pragma once

#include <cstdint>

class BlockList {
 public:
  static constexpr int32_t kGrowth = 10;

  BlockList() = default;
  ~BlockList() { RemoveAll(); }
  BlockList(const BlockList&) = delete;
  BlockList& operator=(const BlockList&) = delete;

  // Appends a block allocated with malloc, which the list then owns: 0, or 1 when
  // the array cannot grow (the caller keeps the block then).
  int Add(void* block);
  // Appends a copy of size bytes and stores its index: 0, or 1 (list unchanged).
  int AddCopy(int* index, const void* data, unsigned size);
  int GetCount() const { return count_; }
  // The block at index, or null outside the range.
  void* Get(int index) const;
  // Frees the block and moves the later ones down; nothing outside the range. 0.
  int RemoveAt(int index);
  // Frees every block and the array.
  void RemoveAll();

 private:
  int Grow();

  int32_t capacity_ = 0;
  int32_t count_ = 0;
  void** blocks_ = nullptr;
  int32_t growth_ = kGrowth;
};
