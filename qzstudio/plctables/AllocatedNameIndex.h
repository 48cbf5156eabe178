// The names the word-table allocation placed, with their addresses: at most 30000
// entries in insertion order, indexed by a text key and by a 16-bit number key. An
// entry whose key finds no room in its index is dropped.
#pragma once

#include <cstdint>
#include <vector>

#include "commons/archive/KeyIndexTable.h"
#include "commons/text/kQC_String.h"

struct AllocatedNameEntry {
  kQC_String tagName;
  kQC_String address;
};

class AllocatedNameIndex {
 public:
  static constexpr uint32_t kCapacity = 30000;
  // Index positions are 16-bit and stop below 32000: 25600 buckets and an overflow
  // area of a quarter of them.
  static constexpr uint32_t kBuckets = 25600;
  static constexpr uint32_t kOverflow = kBuckets / 4;

  // Empties the store and makes both indexes again; 1, or 0 when they cannot be made.
  int Create();
  void Destroy();
  // 1 when the entry was kept.
  int Add(const char* textKey, uint16_t numberKey, const char* tagName, const char* address);
  std::size_t GetCount() const { return entries_.size(); }
  const AllocatedNameEntry& Get(std::size_t index) const { return entries_[index]; }
  // The entry numbers ordered by tag name without regard to case.
  std::vector<uint16_t> SortedByName() const;

 private:
  std::vector<AllocatedNameEntry> entries_;
  KeyIndexTable byText_;
  KeyIndexTable byNumber_;
};
