/*
 * Stores name and address pairs in insertion order beside two key indexes, one by text and one by
 * number. Create empties the store and makes both indexes, so it has to come before Add. An entry
 * is appended only after both index inserts have succeeded.
 */
#include "qzstudio/plctables/AllocatedNameIndex.h"

#include <algorithm>

#include "platform/TextCompare.h"

int AllocatedNameIndex::Create() {
  Destroy();
  return byText_.Create(kBuckets, kOverflow) != 0 && byNumber_.Create(kBuckets, kOverflow) != 0 ? 1 : 0;
}

void AllocatedNameIndex::Destroy() {
  entries_.clear();
  byText_.Destroy();
  byNumber_.Destroy();
}

int AllocatedNameIndex::Add(const char* textKey, uint16_t numberKey, const char* tagName, const char* address) {
  if (entries_.size() >= kCapacity) return 0;
  if (byText_.Insert(kKeyKindText, textKey, 0) == kKeyIndexNone) return 0;
  if (byNumber_.Insert(kKeyKindValue, nullptr, numberKey) == kKeyIndexNone) return 0;
  entries_.push_back({tagName, address});
  return 1;
}

std::vector<uint16_t> AllocatedNameIndex::SortedByName() const {
  std::vector<uint16_t> order(entries_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint16_t>(i);
  // The sort is stable, so names that differ only in case keep their insertion order.
  std::stable_sort(order.begin(), order.end(), [this](uint16_t a, uint16_t b) {
    return platform::CompareNoCase(entries_[a].tagName.GetSafeString(), entries_[b].tagName.GetSafeString()) < 0;
  });
  return order;
}
