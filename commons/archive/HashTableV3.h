// HashTableV3: the compilers' text-keyed table: the foundation's HashTable (buckets,
// an overflow area, a stack of the entries in insertion order, sorting) with
// numbered error reports, an insertion hook for derived tables and its own dump.
//
// Every failure is raised as an internal error (source "hashtbv3") and returned:
// 5800 the table cannot be made, 5802 the main table or the overflow area is full,
// 5803 an entry cannot be stored, 5804 a chain would grow longer than the table has
// buckets, 5805 an empty slot was to be removed, 5806 a key to remove is not there,
// 5807 the insertion hook refused the entry.
#pragma once

#include <cstdint>
#include <string>

#include "commons/archive/HashTable.h"

class HashTableV3 {
 public:
  static constexpr uint16_t kNone = HashTable::kNone;
  enum Error : uint16_t {
    kCreateFailed = 5800,
    kTableFull = 5802,
    kNoMemory = 5803,
    kChainTooLong = 5804,
    kEmptySlot = 5805,
    kKeyNotFound = 5806,
    kRefused = 5807,
  };
  enum Type : uint16_t { kInteger = 1 };

  HashTableV3() = default;
  virtual ~HashTableV3() = default;
  HashTableV3(const HashTableV3&) = delete;
  HashTableV3& operator=(const HashTableV3&) = delete;

  // The size of the overflow area in percent of the buckets (25 unless set); it takes
  // effect at the next Create.
  void SetOverflowPercent(uint8_t percent) { overflowPercent_ = percent; }
  uint16_t Create(uint16_t buckets);

  // Stores `key`; type 1 keeps *value as the entry's data, other types keep 0.
  uint16_t Insert(const char* key, uint16_t type, const int32_t* value);
  uint16_t AddInteger(const char* key, int32_t value) { return Insert(key, kInteger, &value); }

  HashTableEntry* Find(const char* key) const { return table_.Find(key); }
  uint16_t Remove(const char* key);
  uint16_t RemoveAt(uint16_t slot);

  uint16_t Sort() { return table_.Sort(); }
  HashTableEntry* GetSorted(uint16_t position) const { return table_.GetSorted(position); }
  HashTableEntry* GetSlot(uint16_t slot) const { return table_.GetSlot(slot); }
  uint16_t GetCount() const { return table_.GetCount(); }

  // 0, or 1 when the file cannot be written.
  int Dump(const char* fileName) const;
  std::string DumpText() const;
  void Destroy() { table_.Destroy(); }

 protected:
  // Called for every entry about to be stored; nonzero refuses it (5807).
  virtual int OnInsert(const char* /*key*/, uint16_t /*type*/) { return 0; }
  // A second hook of the same form, for derived tables; the table never calls it.
  virtual int OnInsertSecond(const char* /*key*/, uint16_t /*type*/) { return 0; }

 private:
  uint16_t CheckRoom(const char* key) const;
  static uint16_t Raise(uint16_t code, int line);
  std::string ChainLines(uint16_t bucket, int& line, int& chained) const;

  HashTable table_;
  uint8_t overflowPercent_ = 25;
};
