/*
 * Keeps keyed entries in one slot array: home buckets come first, then overflow slots for
 * colliding keys, chained to their home bucket by slot numbers in both directions. The used
 * overflow slots stay contiguous, so an insertion takes the next one and a removal fills its hole
 * with the last. A parallel sort stack lists the used slots, and each entry remembers its position
 * there so that a move can correct it. Sort orders a copy of that stack for GetSorted. The table
 * holds nothing until Create succeeds.
 */
#include "commons/archive/HashTable.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "commons/archive/TextHash.h"
#include "commons/streams/ReplaceFile.h"
#include "platform/Format.h"

HashTable::~HashTable() { Destroy(); }

// Returns the bucket count, or 0 on failure. The old contents are dropped first, so they are lost
// even when the new size is refused.
uint16_t HashTable::Create(uint16_t buckets, uint16_t overflowPercent) {
  Destroy();
  // Rounded down: 100 buckets at 25 percent give 25 overflow slots, but 10 buckets at 5 percent
  // give none, and then every collision is refused.
  const uint32_t overflowSlots = uint32_t{buckets} * overflowPercent / 100;
  // Slot numbers must stay below kNone, which marks the end of a chain.
  if (buckets > kMaxBuckets || buckets + overflowSlots >= kNone) return 0;
  const auto overflow = static_cast<uint16_t>(overflowSlots);
  const auto slots = static_cast<uint16_t>(buckets + overflow);
  try {
    slots_.resize(slots);
    sortStack_.assign(slots, 0);
    sorted_.assign(slots, 0);
  } catch (const std::bad_alloc&) {
    Destroy();
    return 0;
  }
  buckets_ = buckets;
  overflowSize_ = overflow;
  slotCount_ = slots;
  freeBuckets_ = buckets;
  return buckets;
}

uint16_t HashTable::Hash(const char* key) const {
  return buckets_ == 0 ? 0 : static_cast<uint16_t>(TextHash(key) % buckets_);
}

// Returns true when the entry was not added: null or empty key, no room, or no memory. The entry
// is complete before Insert sees it, and a refused one is freed with its unique_ptr.
template <class Fill>
bool HashTable::Add(const char* key, uint16_t kind, Fill fill) {
  if (!key || !*key) return true;
  try {
    auto entry = std::make_unique<HashTableEntry>();
    entry->kind_ = kind;
    entry->key_ = key;
    fill(*entry);
    return Insert(std::move(entry));
  } catch (const std::bad_alloc&) {
    return true;
  }
}

bool HashTable::AddInteger(const char* key, int32_t value) {
  return Add(key, HashTableEntry::kInteger, [value](HashTableEntry& e) { e.integer_ = value; });
}

bool HashTable::AddNumber(const char* key, int32_t value) {
  return Add(key, HashTableEntry::kNumber, [value](HashTableEntry& e) { e.number_ = value; });
}

bool HashTable::AddText(const char* key, const char* text) {
  return Add(key, HashTableEntry::kText, [text](HashTableEntry& e) { e.text_ = text ? text : ""; });
}

bool HashTable::AddData(const char* key, const void* data, uint16_t size) {
  return Add(key, HashTableEntry::kData, [data, size](HashTableEntry& e) {
    // make_unique zero-fills the block, so null data leaves zeros, and size 0 still gets one byte.
    e.data_ = std::make_unique<uint8_t[]>(size == 0 ? 1 : size);
    if (data) std::memcpy(e.data_.get(), data, size);
  });
}

// Duplicate keys are not looked for. A second entry with the same key goes to the end of the
// chain, where FindSlot reaches it only after the first is removed.
bool HashTable::Insert(std::unique_ptr<HashTableEntry> entry) {
  // With no home bucket free, nothing is added even if overflow slots remain. This also stops an
  // uncreated table before slots_ is indexed.
  if (freeBuckets_ == 0) return true;
  const uint16_t home = Hash(entry->key_.c_str());
  uint16_t slot = home;
  uint16_t last = kNone;
  if (slots_[home]) {
    if (overflowUsed_ >= overflowSize_) return true;
    last = home;
    for (uint16_t steps = 0; Slot(last)->next_ != kNone; ++steps) {
      if (steps >= buckets_) return true;
      last = Slot(last)->next_;
    }
    // The first unused overflow slot: with 100 buckets and 2 overflow slots used (100 and 101),
    // this is 102.
    slot = static_cast<uint16_t>(buckets_ + overflowUsed_);
  }
  entry->previous_ = last;
  entry->next_ = kNone;
  if (last != kNone) {
    Slot(last)->next_ = slot;
    ++overflowUsed_;
  } else {
    --freeBuckets_;
  }
  entry->stackPosition_ = count_;
  sortStack_[count_++] = slot;
  slots_[slot] = std::move(entry);
  return false;
}

// Starts at the home bucket and follows next_, comparing keys exactly. The signed 32-bit result
// keeps -1 distinct from every 16-bit slot number.
int32_t HashTable::FindSlot(const char* key) const {
  if (count_ == 0 || !key) return -1;
  uint16_t slot = Hash(key);
  for (uint16_t steps = 0; slot != kNone && steps < slotCount_; ++steps) {
    const HashTableEntry* entry = Slot(slot);
    if (!entry) return -1;
    if (entry->key_ == key) return slot;
    slot = entry->next_;
  }
  return -1;
}

HashTableEntry* HashTable::Find(const char* key) const {
  const int32_t slot = FindSlot(key);
  return slot < 0 ? nullptr : Slot(static_cast<uint16_t>(slot));
}

const uint8_t* HashTable::FindData(const char* key) const {
  const HashTableEntry* entry = Find(key);
  return entry ? entry->GetData() : nullptr;
}

// Removing another entry can change an entry's slot number, but not its address, because only the
// owning pointer moves.
HashTableEntry* HashTable::GetSlot(uint16_t slot) const { return slot < slotCount_ ? Slot(slot) : nullptr; }

// Reflects the last Sort. Insertions and removals do not update sorted_, so Sort must run again
// after either.
HashTableEntry* HashTable::GetSorted(uint16_t position) const {
  return position < count_ && position < sorted_.size() ? GetSlot(sorted_[position]) : nullptr;
}

// Moves the entry of slot `from` into the empty slot `to`, relinking its chain
// neighbours and its sort-stack position.
void HashTable::MoveEntry(uint16_t from, uint16_t to) {
  slots_[to] = std::move(slots_[from]);
  HashTableEntry* entry = Slot(to);
  if (entry->previous_ != kNone) Slot(entry->previous_)->next_ = to;
  if (entry->next_ != kNone) Slot(entry->next_)->previous_ = to;
  sortStack_[entry->stackPosition_] = to;
}

// Fills the emptied overflow slot `hole` with the last used overflow slot.
void HashTable::CloseOverflowHole(uint16_t hole) {
  // With 10 buckets and 3 overflow slots used, the last is 12; closing hole 10 moves 12 there and
  // leaves 10 and 11 in use.
  const uint16_t last = static_cast<uint16_t>(buckets_ + overflowUsed_ - 1);
  if (hole != last) MoveEntry(last, hole);
  slots_[last].reset();
  --overflowUsed_;
}

// Takes the last sort-stack position's slot into the freed position.
void HashTable::RemoveFromStack(uint16_t position) {
  const uint16_t last = static_cast<uint16_t>(count_ - 1);
  if (position != last) {
    sortStack_[position] = sortStack_[last];
    // The moved slot's entry must learn its new position, or a later MoveEntry would overwrite the
    // wrong stack element.
    Slot(sortStack_[position])->stackPosition_ = position;
  }
  --count_;
}

void HashTable::Remove(const char* key) {
  const int32_t found = FindSlot(key);
  if (found >= 0) RemoveSlot(static_cast<uint16_t>(found));
}

bool HashTable::RemoveSlot(uint16_t slot) {
  if (!GetSlot(slot)) return false;
  const std::unique_ptr<HashTableEntry> removed = std::move(slots_[slot]);
  const uint16_t next = removed->next_;
  // The neighbours are joined before anything moves. Otherwise MoveEntry, following a link to the
  // removed slot, could make an entry its own successor.
  if (removed->previous_ != kNone) Slot(removed->previous_)->next_ = next;
  if (next != kNone) Slot(next)->previous_ = removed->previous_;
  RemoveFromStack(removed->stackPosition_);
  if (slot >= buckets_) {
    CloseOverflowHole(slot);
  } else if (next != kNone) {
    // A chain must start in its home bucket, so the first overflow entry moves up and its old slot
    // becomes the hole. The bucket stays occupied, hence freeBuckets_ is unchanged.
    MoveEntry(next, slot);
    CloseOverflowHole(next);
  } else {
    ++freeBuckets_;
  }
  return true;
}

// Orders slot numbers by key, with letter case significant; the entries themselves stay put.
// Returns the number sorted, or 0 if memory runs out.
uint16_t HashTable::Sort() {
  try {
    if (sorted_.size() < count_) sorted_.resize(slotCount_);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  std::copy_n(sortStack_.begin(), count_, sorted_.begin());
  std::sort(sorted_.begin(), sorted_.begin() + count_,
            [this](uint16_t a, uint16_t b) { return Slot(a)->key_ < Slot(b)->key_; });
  return count_;
}

// Frees the entries but keeps the array sizes, so the table can be filled again without Create,
// unlike after Destroy.
void HashTable::Clear() {
  for (auto& slot : slots_) slot.reset();
  std::fill(sortStack_.begin(), sortStack_.end(), 0);
  std::fill(sorted_.begin(), sorted_.end(), 0);
  freeBuckets_ = buckets_;
  overflowUsed_ = 0;
  count_ = 0;
}

void HashTable::Destroy() {
  slots_.clear();
  sortStack_.clear();
  sorted_.clear();
  buckets_ = slotCount_ = freeBuckets_ = overflowUsed_ = overflowSize_ = count_ = 0;
}

// The bucket must be occupied. line and collisions run on across calls.
void HashTable::AppendChainLines(std::string& out, uint16_t bucket, int& line, int& collisions) const {
  const HashTableEntry* home = Slot(bucket);
  out += platform::Format("(%03d) Entry %4d Key=<%-24s> (%4d/%4d) StackPos= %d\n", line++, bucket, home->key_,
                          home->previous_, home->next_, home->stackPosition_);
  uint16_t slot = home->next_;
  for (uint16_t steps = 0; slot != kNone && Slot(slot) && steps < slotCount_; ++steps) {
    const HashTableEntry* entry = Slot(slot);
    out += platform::Format("(%03d)\t\t Collision %4d Key=<%-24s> (%4d/%4d) StackPos= %d\n", line++, slot, entry->key_,
                            entry->previous_, entry->next_, entry->stackPosition_);
    ++collisions;
    slot = entry->next_;
  }
}

std::string HashTable::DumpText() const {
  // Percentage of entries sitting in their home bucket: 8 entries with 2 in overflow give 75.
  const int usage = count_ == 0 ? 0 : (count_ - overflowUsed_) * 100 / count_;
  std::string out = "----- Statisticals -----\n";
  out += platform::Format("Table size              : %d\n", buckets_);
  out += platform::Format("Used entries            : %d\n", count_);
  out += platform::Format("Main table usage        : %d\n", buckets_ - freeBuckets_);
  out += platform::Format("Free entries            : %d\n", freeBuckets_);
  out += platform::Format("Overflow table size     : %d\n", overflowSize_);
  out += platform::Format("Overflow table used     : %d\n", overflowUsed_);
  out += platform::Format("Hash table usage factor : %d%%\n", usage);
  if (buckets_ != 0) {
    out += "----- Hash Table -----\n";
    int line = 0;
    int collisions = 0;
    for (uint16_t bucket = 0; bucket < buckets_; ++bucket) {
      if (Slot(bucket)) AppendChainLines(out, bucket, line, collisions);
    }
    out += "----- Overflow Table -----\n";
    int overflowLines = 0;
    for (uint16_t slot = buckets_; slot < slotCount_; ++slot) {
      if (!Slot(slot)) continue;
      out += platform::Format("Key=<%s> at pos %d related to sort stack %d\n", Slot(slot)->key_, slot,
                              Slot(slot)->stackPosition_);
      ++overflowLines;
    }
    // The three counts come from the chains, the slot array and overflowUsed_; they agree while
    // every overflow entry is linked to a bucket.
    out += platform::Format("----- End of overflow table %d/%d/%d -----\n", collisions, overflowLines, overflowUsed_);
    out += "----- Sort Stack -----\n";
    for (uint16_t position = 0; position < count_; ++position) {
      const HashTableEntry* entry = Slot(sortStack_[position]);
      out += platform::Format("Stack pos %3d Rel.Stack %3d Key=<%s>\n", position, entry->stackPosition_, entry->key_);
    }
  }
  out += "----- End -----\n";
  return out;
}

// Returns 0 on success and 1 on failure.
int HashTable::Dump(const char* fileName) const { return ReplaceFileContents(fileName, DumpText()) ? 0 : 1; }
