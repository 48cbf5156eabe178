/*
 * Keeps an owning array of C-heap blocks. Add and AddCopy both go through Grow, which makes room
 * before count_ moves, so a failed allocation leaves the list as it was. Removal closes the gap,
 * so the blocks in use fill slots 0 to count_ - 1.
 */
#include "commons/vars/BlockList.h"

#include <cstdlib>
#include <cstring>

int BlockList::Grow() {
  if (count_ < capacity_) return 0;
  const int32_t capacity = capacity_ + growth_;
  auto** blocks = static_cast<void**>(std::calloc(static_cast<std::size_t>(capacity), sizeof(void*)));
  if (!blocks) return 1;
  if (blocks_) std::memcpy(blocks, blocks_, static_cast<std::size_t>(count_) * sizeof(void*));
  std::free(blocks_);
  blocks_ = blocks;
  capacity_ = capacity;
  return 0;
}

int BlockList::Add(void* block) {
  if (Grow() != 0) return 1;
  blocks_[count_++] = block;
  return 0;
}

int BlockList::AddCopy(int* index, const void* data, unsigned size) {
  // A size of 0 still asks for one byte, because malloc(0) may answer null and would then look
  // like a failure.
  void* block = std::malloc(size > 0 ? size : 1);
  if (!block) return 1;
  if (size > 0) std::memcpy(block, data, size);
  if (Add(block) != 0) {
    std::free(block);
    return 1;
  }
  if (index) *index = count_ - 1;
  return 0;
}

void* BlockList::Get(int index) const { return index >= 0 && index < count_ ? blocks_[index] : nullptr; }

int BlockList::RemoveAt(int index) {
  if (index < 0 || index >= count_) return 0;
  std::free(blocks_[index]);
  // With 5 blocks and index 1, the 3 later pointers move down and slot 4 is cleared.
  std::memmove(blocks_ + index, blocks_ + index + 1, static_cast<std::size_t>(count_ - index - 1) * sizeof(void*));
  blocks_[--count_] = nullptr;
  return 0;
}

void BlockList::RemoveAll() {
  for (int32_t i = 0; i < count_; ++i) std::free(blocks_[i]);
  std::free(blocks_);
  blocks_ = nullptr;
  capacity_ = 0;
  count_ = 0;
}
