// The process-wide state of the message centre: the 1600-line ring, the unbounded
// compiler-message queue and the counters they share, all under one mutex.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "commons/os/SlotRing.h"
#include "msgcenter/CompilerMessageItem.h"
#include "msgcenter/MessageCounters.h"

class MessageCenter {
 public:
  // Results of the ring.
  static constexpr unsigned char kDone = 0;
  static constexpr unsigned char kFull = 1;
  static constexpr unsigned char kRefused = 2;
  static constexpr unsigned char kNoRing = 4;
  // A ring line with its terminator.
  static constexpr std::size_t kLineSize = 512;

  // The one instance, set up at first use. Its ring table is allocated then; when
  // that fails every ring request answers kNoRing.
  static MessageCenter& Instance();

  unsigned char Push(const char* text, char kind, const char* tag, uint16_t code);
  // Takes the oldest line into `out` (kLineSize bytes) and its code into `code`
  // (when not null); false when the ring is empty or missing.
  bool Pop(char* out, uint16_t* code);
  bool RingReady() const { return ring_.Ready(); }
  uint16_t RingCount();
  unsigned char SetNormalize(unsigned char on);

  // Queues a copy of `item`; with `sheet` its sheet number and name go along.
  // False when the message is refused.
  bool Enqueue(const CompilerMessageItem& item, bool sheet);
  uint16_t QueueCount();
  CompilerMessageItem* First();
  void RemoveFirst();
  // Copies the oldest message into `out` and deletes it under one lock; false when
  // the queue is empty.
  bool TakeFirst(CompilerMessageItem& out);
  void ClearQueue();

  uint16_t CountOfKind(char kind);
  int16_t ErrorCount();
  int16_t PartialErrorCount();
  void ResetCounters();
  void ResetPartialCounter();

 private:
  struct RingSlot {
    std::unique_ptr<char[]> line;
    uint16_t code = 0;
    char kind = 0;
  };

  MessageCenter();
  unsigned char StoreLine(const char* text, char kind, const char* tag, uint16_t code);

  std::mutex mutex_;
  qzring::SlotRing<RingSlot> ring_;
  std::deque<std::unique_ptr<CompilerMessageItem>> queue_;
  MessageCounters counters_;
  bool normalize_ = true;
};
