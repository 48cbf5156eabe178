#include "commons/archive/KeyIndexTable.h"

#include <cstring>
#include <new>

#include "commons/archive/TextHash.h"

namespace {

constexpr uint32_t kMaxBuckets = 32000;

}  // namespace

KeyIndexTable::~KeyIndexTable() { Destroy(); }

int KeyIndexTable::Create(uint32_t buckets, uint32_t overflow) {
  Destroy();
  // Positions are 16-bit and 32000 is the "none" mark: every position must stay below it.
  if (buckets == 0 || buckets > kMaxBuckets || overflow > kMaxBuckets - buckets) return 0;
  entries_.assign(buckets + overflow, nullptr);
  buckets_ = static_cast<uint16_t>(buckets);
  overflow_ = static_cast<uint16_t>(overflow);
  positions_ = static_cast<uint16_t>(buckets + overflow);
  freeBuckets_ = buckets_;
  return 1;
}

uint16_t KeyIndexTable::HashName(const char* text) const {
  if (buckets_ == 0) return 0;
  return TextHash(text) % buckets_;
}

uint16_t KeyIndexTable::HashValue(int32_t value) const {
  if (buckets_ == 0) return 0;
  return static_cast<uint16_t>(static_cast<uint16_t>(value) / 16 % buckets_);
}

// The last entry of the chain from `bucket`; kKeyIndexNone when the links run longer
// than the table has positions (a broken chain).
uint16_t KeyIndexTable::LastOfChain(uint16_t bucket) const {
  uint16_t at = bucket;
  for (uint32_t steps = 0; steps < positions_; ++steps) {
    const uint16_t next = entries_[at]->next_;
    if (next == kKeyIndexNone) return at;
    at = next;
  }
  return kKeyIndexNone;
}

// The position a new entry of `bucket` takes (kKeyIndexNone when full) and, for an
// overflow position, the last entry of the bucket's chain in `last`.
uint16_t KeyIndexTable::Place(uint16_t bucket, uint16_t* last) const {
  *last = kKeyIndexNone;
  if (entries_[bucket] == nullptr) return bucket;
  if (overflowInUse_ >= overflow_) return kKeyIndexNone;
  *last = LastOfChain(bucket);
  if (*last == kKeyIndexNone) return kKeyIndexNone;
  return static_cast<uint16_t>(buckets_ + overflowInUse_);
}

uint16_t KeyIndexTable::Insert(char kind, const char* text, int32_t value) {
  if (freeBuckets_ == 0) return kKeyIndexNone;
  if (kind != kKeyKindText && kind != kKeyKindValue) return kKeyIndexNone;
  if (kind == kKeyKindText && text == nullptr) return kKeyIndexNone;
  const uint16_t bucket = kind == kKeyKindText ? HashName(text) : HashValue(value);
  uint16_t last;
  const uint16_t position = Place(bucket, &last);
  if (position == kKeyIndexNone) return kKeyIndexNone;
  auto* entry = new (std::nothrow) KeyIndexEntry;
  if (entry == nullptr) return kKeyIndexNone;
  entry->kind_ = kind;
  if (kind == kKeyKindText) {
    entry->hasText_ = text[0] != '\0';
    entry->text_ = text;
  } else {
    entry->value_ = value;
  }
  if (position == bucket) {
    --freeBuckets_;
    ++bucketsInUse_;
  } else {
    entries_[last]->next_ = position;
    entry->previous_ = last;
    ++overflowInUse_;
  }
  entries_[position] = entry;
  return position;
}

template <class Match>
KeyIndexEntry* KeyIndexTable::Find(uint16_t bucket, Match match) const {
  if (entries_.empty()) return nullptr;
  uint16_t at = bucket;
  for (uint32_t steps = 0; at != kKeyIndexNone && steps < positions_; ++steps) {
    KeyIndexEntry* entry = entries_[at];
    if (entry == nullptr) return nullptr;
    if (match(*entry)) return entry;
    at = entry->next_;
  }
  return nullptr;
}

KeyIndexEntry* KeyIndexTable::FindName(const char* text) const {
  if (text == nullptr) return nullptr;
  return Find(HashName(text), [text](const KeyIndexEntry& e) {
    return e.kind_ == kKeyKindText && e.hasText_ && std::strcmp(e.text_.c_str(), text) == 0;
  });
}

KeyIndexEntry* KeyIndexTable::FindValue(int32_t value) const {
  return Find(HashValue(value),
              [value](const KeyIndexEntry& e) { return e.kind_ == kKeyKindValue && e.value_ == value; });
}

KeyIndexEntry* KeyIndexTable::GetEntry(uint16_t position) const {
  return position < entries_.size() ? entries_[position] : nullptr;
}

int KeyIndexTable::Clear() {
  for (KeyIndexEntry*& entry : entries_) {
    delete entry;
    entry = nullptr;
  }
  bucketsInUse_ = 0;
  overflowInUse_ = 0;
  freeBuckets_ = buckets_;
  return 1;
}

int KeyIndexTable::Destroy() {
  Clear();
  entries_.clear();
  entries_.shrink_to_fit();
  bucketsInUse_ = buckets_ = positions_ = freeBuckets_ = overflowInUse_ = overflow_ = 0;
  return 0;
}
