// The link controller's time base: the cycle's steady schedule and the system tick
// on the steady clock, at exact times.
#include <gtest/gtest.h>

#include <vector>

#include "plcsim/CyclePacer.h"
#include "plcsim/SystemTick.h"

namespace plcsim {
namespace {

using std::chrono::milliseconds;
using time_point = platform::SteadyClock::time_point;

// Cycles that end at these times after the start: when each next one starts. A late
// wake-up keeps the schedule; a cycle more than a period behind starts it again.
TEST(CyclePacerTest, CyclesKeepASteadyScheduleUnlessFarBehind) {
  const struct {
    const char* name;
    std::vector<int> endsMs;
    std::vector<int> nextMs;
  } kCases[] = {
      {"short cycles wait for their time", {1, 11, 21}, {10, 20, 30}},
      {"late wake-ups do not add up", {1, 12, 23, 31}, {10, 20, 30, 40}},
      {"a cycle less than a period late is followed at once", {1, 28, 31}, {10, 20, 30}},
      {"a cycle a period late still keeps the schedule", {1, 30, 31}, {10, 20, 30}},
      {"a cycle more than a period late starts the schedule again", {1, 31, 42, 51}, {10, 31, 41, 51}},
      {"a long stall is not made up", {1, 5000, 5001}, {10, 5000, 5010}},
      {"cycles longer than a period run one after the other", {25, 50, 75, 100}, {25, 50, 75, 100}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const time_point start{milliseconds(123)};
    CyclePacer pacer;
    pacer.Start(start);
    std::vector<int> next;
    for (int end : c.endsMs)
      next.push_back(static_cast<int>((pacer.Next(start + milliseconds(end)) - start) / milliseconds(1)));
    EXPECT_EQ(next, c.nextMs);
  }
}

// The counter each cycle sees, cycles starting at these times after the program's
// start with the counter at 0xFFFE: one step each 50 ms, never more than one a cycle;
// the steps of a cycle up to 100 ms late are made up by the next ones, those of a
// longer stall dropped: the counter moves one step then and counts on a step each
// 50 ms, never faster than the clock.
TEST(SystemTickTest, TheCounterFollowsTheClockOneStepACycle) {
  const struct {
    const char* name;
    std::vector<int> startsMs;
    std::vector<uint16_t> counters;
  } kCases[] = {
      {"a step each 50 ms", {10, 40, 49, 50, 60, 99, 100, 150}, {0xFFFE, 0xFFFE, 0xFFFE, 0xFFFF, 0xFFFF, 0xFFFF, 0, 1}},
      {"slow cycles see every step", {30, 60, 90, 120, 150, 180}, {0xFFFE, 0xFFFF, 0xFFFF, 0, 1, 1}},
      {"a cycle a little late: its steps are made up", {10, 160, 170, 180, 200, 240}, {0xFFFE, 0xFFFF, 0, 1, 2, 2}},
      {"a stall's steps are dropped", {10, 260, 270, 299, 300, 349, 350}, {0xFFFE, 0xFFFF, 0xFFFF, 0xFFFF, 0, 0, 1}},
      {"a long stall's too", {10, 5000, 5010, 5049, 5050, 5100}, {0xFFFE, 0xFFFF, 0xFFFF, 0xFFFF, 0, 1}},
      {"cycles that outlast the tick count one step each", {80, 160, 240, 320, 400, 480}, {0xFFFF, 0, 1, 2, 3, 4}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const time_point start{milliseconds(77)};
    SystemTick tick;
    tick.Start(0xFFFE, start);
    std::vector<uint16_t> counters;
    for (int at : c.startsMs) counters.push_back(tick.Next(start + milliseconds(at)));
    EXPECT_EQ(counters, c.counters);
  }
}

// A new start counts from its own time and counter.
TEST(SystemTickTest, ARunStartsFromItsOwnTimeAndCounter) {
  SystemTick tick;
  const time_point first{};
  tick.Start(7, first);
  EXPECT_EQ(tick.Next(first + milliseconds(50)), 8);
  const time_point second = first + milliseconds(1010);
  tick.Start(100, second);
  EXPECT_EQ(tick.Next(second + milliseconds(10)), 100);
  EXPECT_EQ(tick.Next(second + milliseconds(50)), 101);
}

}  // namespace
}  // namespace plcsim
