// A fixed ring of slots with the refusal policy of the message and exchange queues.
//
// The slot table is allocated once, without throwing; a ring whose table could not
// be allocated reports itself not ready and its owner refuses every request. The
// queues store a "queue full" notice in the last free slot and refuse every further
// push until a slot is taken, so `Room` tells which of the three cases applies.
// Header-only: compiled into each library that keeps such a ring.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

namespace qzring {

// An owned, zero-terminated copy of a text; null when memory runs out.
inline std::unique_ptr<char[]> CopyText(std::string_view text) {
  std::unique_ptr<char[]> copy(new (std::nothrow) char[text.size() + 1]);
  if (!copy) return copy;
  std::memcpy(copy.get(), text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

enum class Room { Free, LastSlot, None };

template <class Slot>
class SlotRing {
 public:
  explicit SlotRing(uint16_t capacity) : slots_(new (std::nothrow) Slot[capacity]), capacity_(slots_ ? capacity : 0) {}

  bool Ready() const { return slots_ != nullptr; }
  uint16_t Count() const { return count_; }

  Room Space() const {
    if (count_ >= capacity_) return Room::None;
    return count_ + 1 == capacity_ ? Room::LastSlot : Room::Free;
  }

  // Stores `slot` behind the newest one; the caller has checked `Space`.
  void Put(Slot slot) {
    slots_[(read_ + count_) % capacity_] = std::move(slot);
    ++count_;
  }

  // Moves the oldest slot into `out`; false when the ring is empty.
  bool Take(Slot& out) {
    if (count_ == 0) return false;
    out = std::move(slots_[read_]);
    read_ = static_cast<uint16_t>((read_ + 1) % capacity_);
    --count_;
    return true;
  }

 private:
  std::unique_ptr<Slot[]> slots_;
  uint16_t capacity_;
  uint16_t read_ = 0;
  uint16_t count_ = 0;
};

// Result codes of a dump.
constexpr unsigned char kDumpDone = 0;
constexpr unsigned char kDumpCannotCreate = 5;

// Writes every line that `next_line` hands out (it fills a buffer of `size` bytes
// and answers false when nothing is left) into `file`, each followed by a line feed.
// The file is replaced; when it cannot be created nothing is taken. A failed write
// is reported as well, so that a dump never passes for complete when it is not.
template <std::size_t size, class NextLine>
unsigned char DumpLines(const char* file, NextLine next_line) {
  std::FILE* out = file ? std::fopen(file, "w") : nullptr;
  if (!out) return kDumpCannotCreate;
  char line[size];
  while (next_line(line)) {
    std::fputs(line, out);
    std::fputc('\n', out);
  }
  const bool written = std::ferror(out) == 0;
  return (std::fclose(out) == 0 && written) ? kDumpDone : kDumpCannotCreate;
}

}  // namespace qzring
