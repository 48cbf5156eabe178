// NameTable<R>: owned records of one type keyed by their name, in the slots of a
// hash index (fixed buckets plus an overflow area of 25%).
//
// A record lives in the slot its index entry took: a free bucket, or the next
// overflow slot behind its bucket's chain. Names are not checked for duplicates; a
// lookup finds the first record of a name (exact, case-sensitive). Once every bucket
// is taken no record is added, even while the overflow area has room.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "commons/archive/KeyedList.h"

namespace brio {

inline constexpr uint16_t kNoSlot = kKeyIndexNone;

template <class R>
class NameTable {
 public:
  static constexpr uint32_t kMaxBuckets = 32000;

  NameTable() = default;
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;

  // 0 made (empty, whatever it held before), 1 failed (the table is then unusable).
  int Create(uint32_t buckets) {
    if (buckets > kMaxBuckets) return 1;
    Destroy();
    const uint32_t overflow = buckets * 25 / 100;
    try {
      if (!index_.Create(buckets, overflow)) return 1;
      records_.resize(buckets + overflow);
    } catch (const std::bad_alloc&) {
      Destroy();
      return 1;
    }
    buckets_ = static_cast<uint16_t>(buckets);
    overflowSize_ = static_cast<uint16_t>(overflow);
    return 0;
  }

  // A new empty record keyed by `name`, with its slot in `slot`; null when refused.
  R* Insert(const char* name, uint16_t* slot = nullptr) {
    if (slot) *slot = 0;
    if (buckets_ == 0) return nullptr;
    auto record = std::unique_ptr<R>(new (std::nothrow) R());
    if (!record) return nullptr;
    const uint16_t at = index_.Insert(kKeyKindText, name ? name : "", 0);
    if (at == kNoSlot) return nullptr;
    index_.GetEntry(at)->SetSlot(at);
    records_[at] = std::move(record);
    if (slot) *slot = at;
    return records_[at].get();
  }

  R* Find(const char* name) const {
    const HashIndexEntry* entry = buckets_ ? index_.FindName(name ? name : "") : nullptr;
    return entry ? records_[entry->GetSlot()].get() : nullptr;
  }

  // The record in `slot` and its chain neighbours (kNoSlot for none).
  R* GetAt(uint16_t slot) const { return slot < records_.size() ? records_[slot].get() : nullptr; }
  uint16_t GetPrevious(uint16_t slot) const { return Link(slot, &HashIndexEntry::GetPrevious); }
  uint16_t GetNext(uint16_t slot) const { return Link(slot, &HashIndexEntry::GetNext); }

  // Frees every record and the slots: no bucket is left until the next Create.
  void Destroy() {
    index_.Destroy();
    records_.clear();
    records_.shrink_to_fit();
    buckets_ = 0;
    overflowSize_ = 0;
  }

  uint16_t GetBucketCount() const { return buckets_; }
  uint16_t GetOverflowSize() const { return overflowSize_; }
  uint16_t GetBucketsInUse() const { return index_.GetBucketsInUse(); }
  uint16_t GetOverflowInUse() const { return index_.GetOverflowInUse(); }
  uint16_t Hash(const char* name) const { return index_.HashName(name); }

 private:
  uint16_t Link(uint16_t slot, uint16_t (HashIndexEntry::*get)() const) const {
    const HashIndexEntry* entry = index_.GetEntry(slot);
    return entry ? (entry->*get)() : kNoSlot;
  }

  HashIndex index_;
  std::vector<std::unique_ptr<R>> records_;
  uint16_t buckets_ = 0;
  uint16_t overflowSize_ = 0;
};

}  // namespace brio
