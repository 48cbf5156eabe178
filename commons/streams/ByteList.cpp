/*
 * Appends codes into a vector sized once by the constructor, and reads them back through a
 * separate position.
 */
#include "commons/streams/ByteList.h"

ByteList::ByteList(uint8_t room) : codes_(room, 0) {}

void ByteList::Clear() {
  count_ = 0;
  read_ = 0;
}

void ByteList::Rewind() { read_ = 0; }

int ByteList::Append(uint8_t code) {
  // The room is at most 255, so this check also keeps the 8-bit count from wrapping.
  if (count_ >= codes_.size()) return 0;
  codes_[count_++] = code;
  return 1;
}

uint8_t ByteList::ReadNext() {
  if (read_ >= count_) return 0;
  return codes_[read_++];
}

int ByteList::Contains(uint8_t code, int* position) const {
  for (int i = 0; i < count_; ++i) {
    if (codes_[i] != code) continue;
    if (position != nullptr) *position = i;
    return 1;
  }
  return 0;
}
