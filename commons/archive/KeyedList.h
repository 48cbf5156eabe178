// KeyedList<T>: an owning array of items of one record type, found by a text key or
// by a 32-bit number key through two hashed indexes.
//
// The list holds at most `capacity` items, one after another in room made for them all
// at creation, and each keeps its index and its place for its lifetime.
// Both indexes have `capacity` buckets and an overflow area of 25% of it. The number
// index hashes the number divided by 16, so items that all carry the same number
// fit only 1 + overflow times; callers without a natural number key pass their
// running index times 16, which gives every item a bucket of its own. Keys are not
// checked for duplicates: a second item with an equal key is found after the first.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "commons/archive/KeyIndexTable.h"

// The compilers call the foundation's key index a hash index.
using HashIndex = KeyIndexTable;
using HashIndexEntry = KeyIndexEntry;

template <class T>
class KeyedList {
 public:
  static constexpr uint16_t kNone = kKeyIndexNone;
  static constexpr uint16_t kOverflowPercent = 25;

  KeyedList() = default;
  KeyedList(const KeyedList&) = delete;
  KeyedList& operator=(const KeyedList&) = delete;

  // 1, or 0 when a size is refused or memory runs out (the list is then uncreated). A
  // list made again with the capacity it has is emptied (Empty) and keeps its room.
  int Create(uint16_t capacity) {
    if (capacity_ != 0 && capacity == capacity_) {
      Empty();
      return 1;
    }
    Clear();
    const uint32_t overflow = uint32_t{capacity} * kOverflowPercent / 100;
    try {
      if (!byText_.Create(capacity, overflow) || !byValue_.Create(capacity, overflow)) {
        Clear();
        return 0;
      }
      items_.reserve(capacity);
    } catch (const std::bad_alloc&) {
      Clear();
      return 0;
    }
    capacity_ = capacity;
    return 1;
  }

  // A new default item, keyed by `text` (none: no text key) and `value`, with its
  // index in `index`; null when the list is full or an index refuses a key.
  T* Add(const char* text, uint32_t value, uint16_t* index = nullptr) {
    if (count_ >= capacity_) return nullptr;
    KeyIndexEntry* byText = text ? Index(byText_, byText_.Insert(kKeyKindText, text, 0)) : nullptr;
    if (text && !byText) return nullptr;
    KeyIndexEntry* byValue = Index(byValue_, byValue_.Insert(kKeyKindValue, nullptr, static_cast<int32_t>(value)));
    if (!byValue) {
      // The text key already indexed points nowhere, so lookups pass over it.
      if (byText) byText->SetSlot(kNone);
      return nullptr;
    }
    if (byText) byText->SetSlot(count_);
    byValue->SetSlot(count_);
    T& item = items_.emplace_back();  // within the room made at creation
    if (index) *index = count_;
    ++count_;
    return &item;
  }

  // The item of the first live entry with that key, or null.
  const T* FindText(const char* text) const {
    if (!text || capacity_ == 0) return nullptr;
    return FindAlong(byText_, byText_.HashName(text), [text](const KeyIndexEntry& e) {
      return e.GetKind() == kKeyKindText && e.GetText() && std::strcmp(e.GetText(), text) == 0;
    });
  }
  const T* FindValue(uint32_t value) const {
    if (capacity_ == 0) return nullptr;
    const auto key = static_cast<int32_t>(value);
    return FindAlong(byValue_, byValue_.HashValue(key),
                     [key](const KeyIndexEntry& e) { return e.GetKind() == kKeyKindValue && e.GetValue() == key; });
  }

  T* GetAt(uint16_t index) { return index < count_ ? &items_[index] : nullptr; }
  const T* GetAt(uint16_t index) const { return index < count_ ? &items_[index] : nullptr; }
  uint16_t GetCount() const { return count_; }
  uint16_t GetCapacity() const { return capacity_; }

  // Drops every item and key; the capacity stays and the next item gets index 0.
  void Empty() {
    byText_.Clear();
    byValue_.Clear();
    items_.clear();
    count_ = 0;
  }

  // Back to the constructed state: every Add fails until the next Create.
  void Clear() {
    byText_.Destroy();
    byValue_.Destroy();
    items_.clear();
    items_.shrink_to_fit();
    capacity_ = 0;
    count_ = 0;
  }

 private:
  static KeyIndexEntry* Index(const HashIndex& index, uint16_t slot) {
    return slot == kNone ? nullptr : index.GetEntry(slot);
  }

  template <class Match>
  const T* FindAlong(const HashIndex& index, uint16_t slot, Match match) const {
    for (uint32_t steps = 0; slot != kNone && steps <= uint32_t{capacity_} * 2; ++steps) {
      const KeyIndexEntry* entry = index.GetEntry(slot);
      if (!entry) return nullptr;
      if (entry->GetSlot() != kNone && match(*entry)) return GetAt(entry->GetSlot());
      slot = entry->GetNext();
    }
    return nullptr;
  }

  HashIndex byText_;
  HashIndex byValue_;
  std::vector<T> items_;
  uint16_t capacity_ = 0;
  uint16_t count_ = 0;
};
