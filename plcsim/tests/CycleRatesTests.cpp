// The board's cycle statistics: rates over windows of a second or more while the
// program runs, the average among them.
#include <gtest/gtest.h>

#include "plcsim/CycleRates.h"

namespace plcsim {
namespace {

using std::chrono::milliseconds;

// Windows of different lengths and rates (a burst, a stall, the counter wrapping at
// 32 bits): the slowest and fastest windows, and an average over all the time that
// lies between them even where a long slow window outweighs a short fast one.
TEST(CycleRatesTest, TheAverageLiesBetweenTheSlowestAndTheFastestWindow) {
  struct Sample {
    int afterMs;      // since the sample before
    uint32_t cycles;  // done since the sample before
  };
  const struct {
    const char* name;
    uint32_t start;  // cycles done when the run starts
    std::vector<Sample> samples;
    uint32_t slowest, fastest, average;
  } kCases[] = {
      {"no window closed yet", 77, {{400, 100}, {500, 100}}, 0, 0, 0},
      {"one window of two samples", 77, {{400, 100}, {700, 200}}, 272, 272, 272},
      {"steady", 77, {{1000, 5000}, {1000, 5000}, {1000, 5000}}, 5000, 5000, 5000},
      {"a long slow window and a short fast one", 77, {{4000, 400}, {1000, 9000}}, 100, 9000, 1880},
      {"a stall", 77, {{1000, 800}, {2000, 0}, {1000, 1200}}, 0, 1200, 500},
      {"the counter wraps", 0xFFFFF000u, {{1000, 3000}, {1000, 3000}}, 3000, 3000, 3000},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CycleRates rates;
    platform::SteadyClock::time_point now{};
    uint32_t cycles = c.start;
    rates.Start(cycles, now);
    for (const Sample& s : c.samples) {
      now += milliseconds(s.afterMs);
      cycles += s.cycles;
      rates.Sample(cycles, now);
    }
    EXPECT_EQ(rates.Slowest(), c.slowest);
    EXPECT_EQ(rates.Fastest(), c.fastest);
    EXPECT_EQ(rates.Average(), c.average);
    EXPECT_LE(rates.Slowest(), rates.Average());
    EXPECT_LE(rates.Average(), rates.Fastest());
  }
}

// A new run forgets the last one's windows; samples before a start count nothing.
TEST(CycleRatesTest, ARunStartsTheStatisticsAnew) {
  CycleRates rates;
  platform::SteadyClock::time_point now{};
  rates.Sample(1000, now + milliseconds(2000));
  EXPECT_EQ(rates.Fastest(), 0u) << "not started";
  rates.Start(0, now);
  rates.Sample(9000, now += milliseconds(1000));
  EXPECT_EQ(rates.Fastest(), 9000u);
  rates.Start(9000, now += milliseconds(5000));
  EXPECT_EQ(rates.Fastest(), 0u);
  rates.Sample(9100, now += milliseconds(1000));
  EXPECT_EQ(rates.Slowest(), 100u);
  EXPECT_EQ(rates.Fastest(), 100u);
  EXPECT_EQ(rates.Average(), 100u);
}

}  // namespace
}  // namespace plcsim
