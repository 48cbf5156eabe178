/*
 * Polls one bit and brackets each change between two neighbouring readings. Take stamps a reading,
 * and NextChange compares it with last_, which carries over from call to call, so successive
 * changes join without a gap.
 */
#include "tests/OutputBitWatch.h"

#include <thread>

namespace {

// The pause between two reads: the link is asked often enough to place a change
// within a few milliseconds, and no more.
constexpr auto kReadPause = std::chrono::milliseconds(5);

}  // namespace

std::chrono::milliseconds LongestBetween(const BitChange& from, const BitChange& to) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(to.firstNew - from.lastOld);
}

int64_t FewestCyclesBetween(const BitChange& from, const BitChange& to) {
  // Signed, because a change seen at the very next read starts from a count taken before
  // from.cyclesAfter: 109 - 110 gives -1 rather than wrapping.
  return static_cast<int64_t>(to.cyclesBefore) - static_cast<int64_t>(from.cyclesAfter);
}

bool OutputBitWatch::Take(Reading& reading) {
  // The count comes before the send time, so it cannot exceed the count when the word is read.
  if (!client_.Cycles(reading.cyclesBefore)) return false;
  reading.sent = Clock::now();
  const int word = client_.ReadWord(word_);
  reading.answered = Clock::now();
  if (word < 0) return false;
  reading.value = (word >> bit_) & 1;
  return true;
}

bool OutputBitWatch::NextChange(BitChange& change, Clock::duration bound) {
  const Clock::time_point deadline = Clock::now() + bound;
  for (;;) {
    Reading reading;
    if (!Take(reading)) return false;
    if (reading.value != last_.value) {
      change = {last_.sent, reading.answered, last_.cyclesBefore, 0};
      last_ = reading;
      return client_.Cycles(change.cyclesAfter);
    }
    last_ = reading;
    // Checked after a reading, so even a zero bound gets one.
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kReadPause);
  }
}

bool OutputBitWatch::NextChanges(std::vector<BitChange>& changes, std::size_t count, Clock::duration bound) {
  changes.assign(count, BitChange{});
  for (BitChange& change : changes) {
    if (!NextChange(change, bound)) return false;
  }
  return true;
}
