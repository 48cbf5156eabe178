/*
 * Wraps a HashTable so that failed creations, insertions and removals are reported through
 * RaiseError and returned as codes. An insertion first asks CheckRoom whether the key can be
 * placed, then the virtual hook, and only then touches the table, so a refusal leaves it
 * unchanged. Removal turns a key into a slot and ends in RemoveAt. The dump only reads the table,
 * through its slots, chains and insertion stack.
 */
#include "commons/archive/HashTableV3.h"

#include "commons/streams/RaiseError.h"
#include "commons/streams/ReplaceFile.h"
#include "platform/Format.h"

namespace {

constexpr const char* kHashTableSource = "hashtbv3";

std::string SlotText(uint16_t slot) { return slot == HashTableV3::kNone ? std::string(" * ") : std::to_string(slot); }

}  // namespace

uint16_t HashTableV3::Raise(uint16_t code, int line) {
  RaiseError(code, 0, 0, kHashTableSource, line, nullptr);
  return code;
}

uint16_t HashTableV3::Create(uint16_t buckets) {
  if (buckets == 0 || table_.Create(buckets, overflowPercent_) == 0) return Raise(kCreateFailed, __LINE__);
  return 0;
}

// The error that storing `key` would meet, or 0.
uint16_t HashTableV3::CheckRoom(const char* key) const {
  // With no free bucket the table counts as full even if overflow slots remain. This also catches
  // a table not yet created, before Hash is asked for a slot.
  if (table_.GetFreeBuckets() == 0) return kTableFull;
  uint16_t slot = table_.Hash(key);
  if (!table_.GetSlot(slot)) return 0;
  if (table_.GetOverflowUsed() >= table_.GetOverflowSize()) return kTableFull;
  // Gives up after as many links as there are buckets: with 4 buckets, a fifth link gives
  // kChainTooLong. The limit also ends the walk if the links ever form a loop.
  for (uint32_t steps = 0; table_.GetSlot(slot)->GetNext() != kNone; ++steps) {
    if (steps >= table_.GetBucketCount()) return kChainTooLong;
    slot = table_.GetSlot(slot)->GetNext();
  }
  return 0;
}

uint16_t HashTableV3::Insert(const char* key, uint16_t type, const int32_t* value) {
  if (!key || !*key) return Raise(kNoMemory, __LINE__);
  if (const uint16_t error = CheckRoom(key)) return Raise(error, __LINE__);
  if (OnInsert(key, type) != 0) return Raise(kRefused, __LINE__);
  // The type only decides whether the value is kept; the entry goes in through AddInteger whatever
  // the type.
  const int32_t data = type == kInteger && value ? *value : 0;
  if (table_.AddInteger(key, data)) return Raise(kNoMemory, __LINE__);
  return 0;
}

uint16_t HashTableV3::Remove(const char* key) {
  const HashTableEntry* entry = table_.Find(key);
  if (!entry) return Raise(kKeyNotFound, __LINE__);
  // An entry does not record its slot, only its stack position, so the stack gives the slot.
  return RemoveAt(table_.GetStackSlot(entry->GetStackPosition()));
}

uint16_t HashTableV3::RemoveAt(uint16_t slot) {
  // An empty table accepts any slot without an error; kEmptySlot is raised only while entries
  // remain.
  if (table_.GetCount() == 0) return 0;
  return table_.RemoveSlot(slot) ? 0 : Raise(kEmptySlot, __LINE__);
}

// The bucket must hold an entry, since it is read without a test. `line` runs on across buckets,
// and `chained` counts only the entries after the first.
std::string HashTableV3::ChainLines(uint16_t bucket, int& line, int& chained) const {
  const HashTableEntry* entry = table_.GetSlot(bucket);
  std::string out = platform::Format("(%03d) [%c] Entry %4d Key=<%-24s> (%s/%s)\n", line++, 'P', bucket,
                                     entry->GetKey(), SlotText(entry->GetPrev()), SlotText(entry->GetNext()));
  for (uint16_t slot = entry->GetNext(); slot != kNone && table_.GetSlot(slot); slot = entry->GetNext()) {
    entry = table_.GetSlot(slot);
    out += platform::Format("(%03d)    [%c]    %4d Key=<%-24s> (%s/%s)\n", line++, 'S', slot, entry->GetKey(),
                            SlotText(entry->GetPrev()), SlotText(entry->GetNext()));
    ++chained;
  }
  return out;
}

std::string HashTableV3::DumpText() const {
  const uint16_t buckets = table_.GetBucketCount();
  std::string out = "----- Statisticals -----\n";
  out += platform::Format("Table size              : %d\n", buckets);
  out += platform::Format("Main table usage        : %d\n", buckets - table_.GetFreeBuckets());
  out += platform::Format("Free entries            : %d\n", table_.GetFreeBuckets());
  out += platform::Format("Overflow table size     : %d\n", table_.GetOverflowSize());
  out += platform::Format("Overflow table used     : %d\n", table_.GetOverflowUsed());
  int chained = 0;
  if (buckets != 0) {
    out += "----- Hash Table -----\n";
    int line = 0;
    for (uint16_t bucket = 0; bucket < buckets; ++bucket) {
      if (table_.GetSlot(bucket)) out += ChainLines(bucket, line, chained);
    }
  }
  out += "----- Overflow Table -----\n";
  int overflowLines = 0;
  const uint32_t slots = uint32_t{buckets} + table_.GetOverflowSize();
  for (uint32_t slot = buckets; slot < slots; ++slot) {
    const HashTableEntry* entry = table_.GetSlot(static_cast<uint16_t>(slot));
    if (!entry) continue;
    out += platform::Format("Key=<%s> at pos %d\n", entry->GetKey(), slot);
    ++overflowLines;
  }
  // Counts the overflow entries in three ways, by chains, by slots and by the table's own counter,
  // so a difference points to a broken link or count.
  out += platform::Format("----- End of overflow table %d/%d/%d -----\n", chained, overflowLines,
                          table_.GetOverflowUsed());
  out += "----- Sort Stack -----\n";
  for (uint16_t position = 0; position < table_.GetCount(); ++position) {
    const HashTableEntry* entry = table_.GetSlot(table_.GetStackSlot(position));
    // Remove depends on these two positions being equal.
    out += platform::Format("Stack pos %3d Rel.Stack %3d Key=<%s>\n", position, entry->GetStackPosition(),
                            entry->GetKey());
  }
  out += "----- End -----\n";
  return out;
}

int HashTableV3::Dump(const char* fileName) const {
  return fileName && ReplaceFileContents(fileName, DumpText()) ? 0 : 1;
}
