// An output bit of the controller read over the link until it changes, each change
// placed as closely as the readings allow, however the host delays either side: its
// true moment lies between the sending of the last read that saw the old value and
// the answer of the first that saw the new one, and the controller's cycle count at
// it between the count read just before the one and the count read just after the
// other. A span between two changes is then judged by what it can at most have taken
// of the wall clock and at least of the controller's cycles: a host that starves the
// controller lengthens the one and shortens the other, never the reverse.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/IdeLinkClient.h"

// A change the program makes within a few seconds, looked for much longer: a busy
// host delays the link program and the test.
inline constexpr auto kChangeBound = std::chrono::seconds(30);

struct BitChange {
  using Clock = std::chrono::steady_clock;

  Clock::time_point lastOld;   // the last read that saw the old value was sent
  Clock::time_point firstNew;  // the first read that saw the new value was answered
  uint32_t cyclesBefore = 0;   // the count read just before the one
  uint32_t cyclesAfter = 0;    // the count read just after the other

  // The middle of its bounds, for figures.
  Clock::time_point Moment() const { return lastOld + (firstNew - lastOld) / 2; }
};

// The most of the wall clock the span from `from` to `to` can have taken.
std::chrono::milliseconds LongestBetween(const BitChange& from, const BitChange& to);
// The fewest of the controller's cycles the span from `from` to `to` can have taken.
int64_t FewestCyclesBetween(const BitChange& from, const BitChange& to);

class OutputBitWatch {
 public:
  using Clock = BitChange::Clock;

  OutputBitWatch(IdeLinkClient& client, uint16_t word, uint16_t bit) : client_(client), word_(word), bit_(bit) {}

  // Reads the bit, the value a change leaves; false when the link failed. Called
  // before the first change is looked for, and again when the bit may have changed
  // unseen.
  bool Read() { return Take(last_); }
  bool Value() const { return last_.value; }
  // Reads the bit until it differs from the value read last; false when the link
  // failed or it did not change within `bound`.
  bool NextChange(BitChange& change, Clock::duration bound);
  // `count` changes in turn, each looked for within `bound`; false when the link
  // failed or one did not come.
  bool NextChanges(std::vector<BitChange>& changes, std::size_t count, Clock::duration bound);

 private:
  struct Reading {
    uint32_t cyclesBefore = 0;
    Clock::time_point sent;
    Clock::time_point answered;
    bool value = false;
  };

  bool Take(Reading& reading);

  IdeLinkClient& client_;
  uint16_t word_;
  uint16_t bit_;
  Reading last_;
};
