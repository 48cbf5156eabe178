/*
 * Keeps text and numeric keys in one chained hash table. Insert hashes the key to a bucket, Place
 * picks that bucket or the next overflow position, and the new entry joins the end of the bucket's
 * chain, which Find follows from the front. Entries are packed in insertion order, and taken_
 * leads from a position to its entry. Entries are not removed singly; Clear and Destroy drop them
 * all.
 */
#include "commons/archive/KeyIndexTable.h"

#include <cstring>

#include "commons/archive/TextHash.h"

namespace {

constexpr uint32_t kMaxBuckets = 32000;

}  // namespace

KeyIndexTable::~KeyIndexTable() { Destroy(); }

// The overflow limit is tested by subtraction so that a huge value cannot wrap round: 24000
// buckets allow 8000 overflow positions, the highest being 31999.
int KeyIndexTable::Create(uint32_t buckets, uint32_t overflow) {
  if (buckets_ != 0 && buckets == buckets_ && overflow == overflow_) return Clear();
  Destroy();
  // Positions are 16-bit and 32000 is the "none" mark: every position must stay below it.
  if (buckets == 0 || buckets > kMaxBuckets || overflow > kMaxBuckets - buckets) return 0;
  taken_.assign(buckets + overflow, 0);
  entries_.reserve(buckets + overflow);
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

// Only the low 16 bits count, and each run of 16 values shares a bucket: with 100 buckets, 1616 to
// 1631 all give 101 and so bucket 1.
uint16_t KeyIndexTable::HashValue(int32_t value) const {
  if (buckets_ == 0) return 0;
  return static_cast<uint16_t>(static_cast<uint16_t>(value) / 16 % buckets_);
}

// The position a new entry of `bucket` takes (kKeyIndexNone when full) and, for an
// overflow position, the last entry of the bucket's chain in `last`, which the bucket's
// first entry keeps.
uint16_t KeyIndexTable::Place(uint16_t bucket, uint16_t* last) const {
  *last = kKeyIndexNone;
  if (taken_[bucket] == 0) return bucket;
  if (overflowInUse_ >= overflow_) return kKeyIndexNone;
  *last = At(bucket).last_;
  // Overflow positions are handed out in order, so the count in use gives the next one: 8 buckets
  // with 2 overflow positions in use give position 10.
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
  KeyIndexEntry& entry = entries_.emplace_back();  // within the room made at creation
  entry.position_ = position;
  entry.kind_ = kind;
  if (kind == kKeyKindText) {
    // An empty text takes up a position, but FindName will not match it.
    entry.hasText_ = text[0] != '\0';
    entry.text_ = text;
  } else {
    entry.value_ = value;
  }
  // The size after the append is the entry number plus one, which keeps 0 for empty. This must
  // come before At(bucket), which reads this very value when the bucket itself was free.
  taken_[position] = static_cast<uint16_t>(entries_.size());
  At(bucket).last_ = position;
  if (position == bucket) {
    --freeBuckets_;
    ++bucketsInUse_;
  } else {
    At(last).next_ = position;
    entry.previous_ = last;
    ++overflowInUse_;
  }
  return position;
}

template <class Match>
KeyIndexEntry* KeyIndexTable::Find(uint16_t bucket, Match match) const {
  if (taken_.empty()) return nullptr;
  uint16_t at = bucket;
  for (uint32_t steps = 0; at != kKeyIndexNone && steps < positions_; ++steps) {
    if (taken_[at] == 0) return nullptr;
    KeyIndexEntry& entry = At(at);
    if (match(entry)) return &entry;
    at = entry.next_;
  }
  return nullptr;
}

KeyIndexEntry* KeyIndexTable::FindName(const char* text) const {
  if (text == nullptr) return nullptr;
  // Text and numeric entries can share a chain, so the kind is tested before the key.
  return Find(HashName(text), [text](const KeyIndexEntry& e) {
    return e.kind_ == kKeyKindText && e.hasText_ && std::strcmp(e.text_.c_str(), text) == 0;
  });
}

KeyIndexEntry* KeyIndexTable::FindValue(int32_t value) const {
  return Find(HashValue(value),
              [value](const KeyIndexEntry& e) { return e.kind_ == kKeyKindValue && e.value_ == value; });
}

KeyIndexEntry* KeyIndexTable::GetEntry(uint16_t position) const {
  return position < taken_.size() && taken_[position] != 0 ? &At(position) : nullptr;
}

int KeyIndexTable::Clear() {
  // Resets only the positions in use, so it must run before the entries are dropped.
  for (const KeyIndexEntry& entry : entries_) taken_[entry.position_] = 0;
  entries_.clear();
  bucketsInUse_ = 0;
  overflowInUse_ = 0;
  freeBuckets_ = buckets_;
  return 1;
}

int KeyIndexTable::Destroy() {
  taken_ = {};
  entries_ = {};
  bucketsInUse_ = buckets_ = positions_ = freeBuckets_ = overflowInUse_ = overflow_ = 0;
  return 0;
}
