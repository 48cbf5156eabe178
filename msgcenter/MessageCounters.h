// The message counters shared by the ring and the compiler-message queue: plain
// messages, warnings, errors and partial errors (errors since the last partial
// reset). Counts never drop below 0 and stop at 32767, so that both the unsigned
// and the signed readers always see the true sign.
#pragma once

#include <cstdint>

class MessageCounters {
 public:
  // A message of `kind` was stored / taken back out.
  void Count(char kind);
  void Uncount(char kind);

  uint16_t Errors() const { return errors_; }
  uint16_t PartialErrors() const { return partial_; }
  // The count that a kind letter asks for; 0 for a kind that is not counted.
  uint16_t OfKind(char kind) const;

  void Reset();  // plain, warnings and errors
  void ResetPartial();
  void ResetAll();

 private:
  // Steps the counts that a message of `kind` changes.
  void Apply(char kind, void (*step)(uint16_t&));
  static void Raise(uint16_t& count);
  static void Lower(uint16_t& count);

  uint16_t plain_ = 0;
  uint16_t warnings_ = 0;
  uint16_t errors_ = 0;
  uint16_t partial_ = 0;
};
