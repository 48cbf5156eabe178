/*
 * Maps a message kind to the counts it changes and steps them within 0 to 32767. Count and Uncount
 * share the mapping in Apply, so both touch the same counts; there is no lock here, so callers
 * must serialise their calls.
 */
#include "msgcenter/MessageCounters.h"

namespace {

constexpr uint16_t kCountLimit = 32767;

bool IsPlain(char kind) { return kind == 'B' || kind == 'M'; }

}  // namespace

void MessageCounters::Raise(uint16_t& count) {
  if (count < kCountLimit) ++count;
}

void MessageCounters::Lower(uint16_t& count) {
  // A count may have been reset while its line was still stored; 0 minus 1 would wrap to 65535.
  if (count > 0) --count;
}

void MessageCounters::Apply(char kind, void (*step)(uint16_t&)) {
  if (IsPlain(kind)) return step(plain_);
  if (kind == 'W') return step(warnings_);
  if (kind != 'E') return;
  step(errors_);
  step(partial_);
}

void MessageCounters::Count(char kind) { Apply(kind, Raise); }

void MessageCounters::Uncount(char kind) { Apply(kind, Lower); }

uint16_t MessageCounters::OfKind(char kind) const {
  if (IsPlain(kind)) return plain_;
  if (kind == 'W') return warnings_;
  if (kind == 'E') return errors_;
  return 0;
}

void MessageCounters::Reset() {
  plain_ = 0;
  warnings_ = 0;
  errors_ = 0;
}

void MessageCounters::ResetPartial() { partial_ = 0; }

void MessageCounters::ResetAll() {
  Reset();
  ResetPartial();
}
