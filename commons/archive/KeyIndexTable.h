// Maps a text key or a numeric key to an entry that carries a 16-bit slot number
// chosen by the table's user.
//
// Fixed bucket count and overflow area, both chosen at creation; positions are
// 16-bit and kKeyIndexNone (32000) means "no entry" everywhere: an empty chain link,
// a full table, a failed insertion. Keys are not checked for duplicates.
//
// The entries lie one after another in the order they were inserted, in room made for
// all positions at creation (so an entry never moves); each position holds only the
// number of its entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint16_t kKeyIndexNone = 32000;
inline constexpr char kKeyKindText = 'S';
inline constexpr char kKeyKindValue = 'V';

class KeyIndexEntry {
 public:
  void SetSlot(uint16_t slot) { slot_ = slot; }
  uint16_t GetSlot() const { return slot_; }
  char GetKind() const { return kind_; }
  int32_t GetValue() const { return value_; }
  // The text key; null for numeric keys and for an empty text.
  const char* GetText() const { return hasText_ ? text_.c_str() : nullptr; }
  uint16_t GetPrevious() const { return previous_; }
  uint16_t GetNext() const { return next_; }

 private:
  friend class KeyIndexTable;

  uint16_t previous_ = kKeyIndexNone;
  uint16_t next_ = kKeyIndexNone;
  uint16_t position_ = 0;
  char kind_ = 0;
  bool hasText_ = false;
  std::string text_;
  int32_t value_ = 0;
  uint16_t slot_ = 0;
  uint16_t last_ = kKeyIndexNone;  // in a bucket's first entry: the last entry of its chain
};

class KeyIndexTable {
 public:
  KeyIndexTable() = default;
  ~KeyIndexTable();
  KeyIndexTable(const KeyIndexTable&) = delete;
  KeyIndexTable& operator=(const KeyIndexTable&) = delete;

  // `buckets` hash buckets (1 to 32000) and `overflow` overflow positions, all empty;
  // 1, or 0 when the sizes are refused (the table is then unusable). Every position
  // stays below 32000, so buckets + overflow is at most 32000. A table made again with
  // the sizes it has is emptied and keeps its room.
  int Create(uint32_t buckets, uint32_t overflow);

  // The position of a new entry with kind kKeyKindText (`text`) or kKeyKindValue
  // (`value`), or kKeyIndexNone.
  uint16_t Insert(char kind, const char* text, int32_t value);

  // The first entry with that key along its chain, or null.
  KeyIndexEntry* FindName(const char* text) const;
  KeyIndexEntry* FindValue(int32_t value) const;

  // The entry at `position`, or null when the position is empty or out of range.
  KeyIndexEntry* GetEntry(uint16_t position) const;

  // Deletes every entry and keeps the sizes; 1.
  int Clear();

  // Deletes every entry and the array: back to the constructed state; 0.
  int Destroy();

  uint16_t HashName(const char* text) const;
  uint16_t HashValue(int32_t value) const;

  uint16_t GetBucketsInUse() const { return bucketsInUse_; }
  uint16_t GetOverflowInUse() const { return overflowInUse_; }

 private:
  // The entry at a position that holds one.
  KeyIndexEntry& At(uint16_t position) const { return entries_[taken_[position] - 1]; }
  uint16_t Place(uint16_t bucket, uint16_t* last) const;
  template <class Match>
  KeyIndexEntry* Find(uint16_t bucket, Match match) const;

  uint16_t bucketsInUse_ = 0;
  uint16_t buckets_ = 0;
  uint16_t positions_ = 0;
  uint16_t freeBuckets_ = 0;
  uint16_t overflowInUse_ = 0;
  uint16_t overflow_ = 0;
  // Per position: 1 + the number of its entry, or 0 when the position is empty.
  std::vector<uint16_t> taken_;
  // The entries, as the table's pointers to them: a table read through a const reference
  // still hands out entries whose slot the caller sets.
  mutable std::vector<KeyIndexEntry> entries_;
};
