// A short counted list of byte codes with a read position.
//
// The main frame's process queue keeps the codes of the processes to run next in
// one. The room for codes is fixed by the owner; appending past it is refused.
#pragma once

#include <cstdint>
#include <vector>

class ByteList {
 public:
  explicit ByteList(uint8_t room);

  // Count and read position 0.
  void Clear();

  // Read position 0.
  void Rewind();

  // Stores `code` after the last one; 1, or 0 when the list's room is used up.
  int Append(uint8_t code);

  // The code at the read position, which then advances; 0 at the end (the position stays).
  uint8_t ReadNext();

  // 1 when `code` is among the codes (its first index into `position` when given), else 0.
  int Contains(uint8_t code, int* position) const;

  uint8_t GetCount() const { return count_; }

 private:
  uint8_t count_ = 0;
  uint8_t read_ = 0;
  std::vector<uint8_t> codes_;
};
