// TextKeyIndexTable: the hashed index of text keys behind a library's component
// table. It is the key index table in a text-only form: a bucket count n chosen at
// creation with an overflow area of a quarter of it, and an entry that carries three
// values for the table's user.
#pragma once

#include <cstdint>
#include <vector>

#include "commons/archive/KeyIndexTable.h"
#include "symengine/symengine_api.h"

class SYMENGINE_API TextKeyIndexTable {
 public:
  // The values an entry carries for the table's user; 0 until the user sets them.
  struct Entry {
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    uint16_t value3 = 0;
  };

  TextKeyIndexTable() = default;
  TextKeyIndexTable(const TextKeyIndexTable&) = delete;
  TextKeyIndexTable& operator=(const TextKeyIndexTable&) = delete;

  // n buckets and n * 25 / 100 overflow positions, all empty. 0 on success; 1 when
  // the positions would not fit below 32000 or memory runs out (the table then has
  // no positions and refuses every insertion).
  int Create(unsigned short n);
  // A new entry for the key, or null when the table refuses it; `position`, when
  // given, receives 0 and then the entry's position. Keys are not checked for
  // duplicates; an empty or null key makes an entry that no lookup finds.
  Entry* Insert(const char* text, unsigned short* position);
  // The entry with that key nearest its bucket, or null.
  Entry* FindName(const char* text);
  const Entry* FindName(const char* text) const;
  // Deletes every entry and the positions; 0.
  int Destroy();

  uint16_t GetBucketsInUse() const { return table_.GetBucketsInUse(); }
  uint16_t GetOverflowInUse() const { return table_.GetOverflowInUse(); }

 private:
  KeyIndexTable table_;
  std::vector<Entry> entries_;  // by position
};
