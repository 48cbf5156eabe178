// A fixed-size hash table of text keys with 16-bit slot indexes: a main area of
// buckets, an overflow area of 25% more slots holding colliding entries chained to
// their home bucket, and a sort stack listing the entries in insertion order that
// can be sorted by key.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HashTableEntry {
 public:
  enum Kind : uint16_t { kInteger = 1, kNumber = 3, kText = 4, kData = 5 };
  static constexpr uint16_t kNone = 0xFFFF;

  const char* GetKey() const { return key_.c_str(); }
  const char* GetText() const { return text_.c_str(); }
  const uint8_t* GetData() const { return data_.get(); }
  int32_t GetInteger() const { return integer_; }
  void SetInteger(int32_t value) { integer_ = value; }
  int32_t GetNumber() const { return number_; }
  uint16_t GetKind() const { return kind_; }
  uint16_t GetNext() const { return next_; }
  uint16_t GetPrev() const { return previous_; }
  uint16_t GetStackPosition() const { return stackPosition_; }

 private:
  friend class HashTable;

  uint16_t previous_ = kNone;
  uint16_t next_ = kNone;
  uint16_t stackPosition_ = 0;
  uint16_t kind_ = 0;
  std::string key_;
  std::string text_;
  int32_t number_ = 0;
  int32_t integer_ = 0;
  std::unique_ptr<uint8_t[]> data_;
};

class HashTable {
 public:
  static constexpr uint16_t kNone = HashTableEntry::kNone;
  static constexpr uint16_t kMaxBuckets = 32767;

  HashTable() = default;
  ~HashTable();
  HashTable(const HashTable&) = delete;
  HashTable& operator=(const HashTable&) = delete;

  // `buckets`, or 0 when it exceeds 32767, the slots (buckets and an overflow area of
  // `overflowPercent` of them) would pass 65534, or memory runs out.
  uint16_t Create(uint16_t buckets, uint16_t overflowPercent = 25);
  uint16_t Hash(const char* key) const;

  // Each answers false on success and true on failure. Duplicate keys are kept.
  bool AddInteger(const char* key, int32_t value);
  bool AddNumber(const char* key, int32_t value);
  bool AddText(const char* key, const char* text);
  bool AddData(const char* key, const void* data, uint16_t size);

  HashTableEntry* Find(const char* key) const;
  const uint8_t* FindData(const char* key) const;
  // Removes the first entry with `key`; nothing when there is none.
  void Remove(const char* key);
  // Removes the entry of a slot; false when the slot is empty.
  bool RemoveSlot(uint16_t slot);

  uint16_t GetCount() const { return count_; }
  // Sorts the entries by key (ascending byte order); the entry count, 0 on failure.
  uint16_t Sort();
  HashTableEntry* GetSorted(uint16_t position) const;
  HashTableEntry* GetSlot(uint16_t slot) const;
  // The slot of the entry at `position` of the insertion-order stack, or kNone.
  uint16_t GetStackSlot(uint16_t position) const { return position < count_ ? sortStack_[position] : kNone; }

  uint16_t GetBucketCount() const { return buckets_; }
  uint16_t GetOverflowSize() const { return overflowSize_; }
  uint16_t GetOverflowUsed() const { return overflowUsed_; }
  uint16_t GetFreeBuckets() const { return freeBuckets_; }

  // Deletes every entry and clears the indexes, keeping the arrays.
  void Clear();
  // Frees everything and zeroes the table.
  void Destroy();
  // Writes the statistics and layout text; 0, or 1 when the file cannot be written.
  int Dump(const char* fileName = "hashtabl.dmp") const;
  std::string DumpText() const;

 private:
  template <class Fill>
  bool Add(const char* key, uint16_t kind, Fill fill);
  bool Insert(std::unique_ptr<HashTableEntry> entry);
  int32_t FindSlot(const char* key) const;
  HashTableEntry* Slot(uint16_t slot) const { return slots_[slot].get(); }
  void MoveEntry(uint16_t from, uint16_t to);
  void CloseOverflowHole(uint16_t hole);
  void RemoveFromStack(uint16_t position);
  void AppendChainLines(std::string& out, uint16_t bucket, int& line, int& collisions) const;

  uint16_t buckets_ = 0;
  uint16_t slotCount_ = 0;
  uint16_t freeBuckets_ = 0;
  uint16_t overflowUsed_ = 0;
  uint16_t overflowSize_ = 0;
  uint16_t count_ = 0;
  std::vector<std::unique_ptr<HashTableEntry>> slots_;
  std::vector<uint16_t> sortStack_;
  std::vector<uint16_t> sorted_;
};
