/*
 * Holds the latest progress record and a ring of short texts in one process-wide object, through
 * which a build and its user interface exchange them. The exported C functions deal with null
 * pointers and then call that object. A new progress record replaces the old one, whereas texts
 * queue up and leave oldest first.
 */
#include "xchgqueue/xchgqueue.h"

#include <cstring>
#include <mutex>
#include <string_view>

#include "commons/os/SlotRing.h"

namespace {

constexpr uint16_t kRingSlots = 200;
constexpr std::size_t kLineOverhead = 32;  // room a text keeps free in a 128-byte line
constexpr std::size_t kLineSize = 128;     // the caller's pop buffer
constexpr char kRingFull[] = "Exchange data manager queue full";

constexpr unsigned char kDone = 0;
constexpr unsigned char kFull = 1;
constexpr unsigned char kRefused = 2;
constexpr unsigned char kNoRing = 4;

using TextSlot = std::unique_ptr<char[]>;

// The process-wide state; the build thread writes it while the UI thread reads it,
// so every access runs under one mutex.
class ExchangeQueue {
 public:
  void SetProgression(const tagCOMPILINGPROGRESSION& record) {
    std::lock_guard lock(mutex_);
    progression_ = record;
  }

  void GetProgression(tagCOMPILINGPROGRESSION& record) {
    std::lock_guard lock(mutex_);
    record = progression_;
  }

  unsigned char Push(std::string_view text) {
    std::lock_guard lock(mutex_);
    if (!ring_.Ready()) return kNoRing;
    // The last free slot is kept for the notice: with 199 texts stored, the next push stores
    // kRingFull instead of its own text and still answers kFull. Further pushes change nothing
    // until a pop makes room.
    switch (ring_.Space()) {
      case qzring::Room::None: return kFull;
      case qzring::Room::LastSlot: Store(kRingFull); return kFull;
      case qzring::Room::Free: return Store(text);
    }
    return kFull;
  }

  // An empty ring leaves `out` as it was and still answers kDone. Otherwise the buffer has to hold
  // the text and its zero, at most 96 bytes given the limit in Store.
  unsigned char Pop(char* out) {
    std::lock_guard lock(mutex_);
    if (!ring_.Ready()) return kNoRing;
    TextSlot text;
    if (ring_.Take(text)) std::strcpy(out, text.get());
    return kDone;
  }

  uint16_t Count() {
    std::lock_guard lock(mutex_);
    return ring_.Count();
  }

  // Hands out the oldest text; false when the ring is empty.
  bool TakeLine(char (&out)[kLineSize]) {
    std::lock_guard lock(mutex_);
    TextSlot text;
    if (!ring_.Take(text)) return false;
    std::strcpy(out, text.get());
    return true;
  }

 private:
  // Called with mutex_ held and must not lock it again, as std::mutex is not recursive. The
  // longest text accepted has 95 characters; the notice, with 32, fits.
  unsigned char Store(std::string_view text) {
    if (text.size() + kLineOverhead >= kLineSize) return kRefused;
    TextSlot copy = qzring::CopyText(text);
    if (!copy) return kRefused;
    ring_.Put(std::move(copy));
    return kDone;
  }

  std::mutex mutex_;
  tagCOMPILINGPROGRESSION progression_{};
  qzring::SlotRing<TextSlot> ring_{kRingSlots};
};

ExchangeQueue& Queue() {
  // Built on first use, and C++ guarantees that threads arriving together get the same finished
  // object.
  static ExchangeQueue queue;
  return queue;
}

}  // namespace

extern "C" {

unsigned char DLL_Exchange_SetCompilingProgression(const tagCOMPILINGPROGRESSION* record) {
  if (!record) return 0;
  Queue().SetProgression(*record);
  return 1;
}

unsigned char DLL_Exchange_GetCompilingProgression(tagCOMPILINGPROGRESSION* record) {
  if (!record) return 0;
  Queue().GetProgression(*record);
  return 1;
}

unsigned char DLL_ExchangePush(const char* text) {
  // Null has to be caught here, since turning it into a string_view would read its length.
  if (!text) return kRefused;
  return Queue().Push(text);
}

unsigned char DLL_ExchangePop(char* out) {
  if (!out) return kDone;
  return Queue().Pop(out);
}

unsigned short DLL_ExchangeCheck() { return Queue().Count(); }

unsigned char DLL_ExchangeDump(const char* file) {
  // Each line is taken under its own lock, so other threads can push or pop while a dump runs.
  return qzring::DumpLines<kLineSize>(file, [](char(&line)[kLineSize]) { return Queue().TakeLine(line); });
}
}
