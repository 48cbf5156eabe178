// The simulated controller's time against the wall clock: a sheet with an on-delay
// timer of T#2S, built like the IDE's build makes it, downloaded over the controller
// link to the simulated controller's link program, run, its input forced through the
// link and its output read through it until the timer answers. The timer takes its
// two seconds, and the program's cycle runs at a steady rate that the cycle
// statistics tell as it is. The blinker sample keeps its second on and off after the
// host held the link program.
//
// A host that gives the link program too little of a core makes its program late:
// the controller loses the time it was held, as a board that was halted does. So a
// span is judged early by the most it can have taken of the wall clock, and late by
// the fewest of the controller's own cycles (one each CyclePacer::kPeriod while it
// runs) it can have taken (OutputBitWatch); the wall-clock figures on a quiet host
// are the benchmarks' (LinkTimeBenchmarks.cpp).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "data/SampleSheets.h"
#include "plcsim/CyclePacer.h"
#include "tests/IoWords.h"
#include "tests/LinkedController.h"
#include "tests/OnDelaySheet.h"
#include "tests/OutputBitWatch.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::duration_cast;
using std::chrono::milliseconds;

constexpr auto kCycle = plcsim::CyclePacer::kPeriod;

// The controller's own time of `cycles` cycles.
milliseconds CycleTime(int64_t cycles) { return duration_cast<milliseconds>(cycles * kCycle); }

// Reads the cycles done until the run's first has ended; false when the link failed
// or none ended within kChangeBound.
bool CyclesBegun(IdeLinkClient& client, uint32_t& cycles) {
  const Clock::time_point deadline = Clock::now() + kChangeBound;
  while (client.Cycles(cycles)) {
    if (cycles > 0) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(milliseconds(5));
  }
  return false;
}

class LinkTimeRun : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(controller_.Start()) << controller_.Why(); }

  LinkedController controller_{PLCSIM_LINK, QZ_STDLIB_SLX};
};

// The input forced on, the output read until it comes on. The timer takes its preset
// within 15 %: not less of the wall clock, not more of the controller's cycles. The
// cycles meanwhile run at a steady rate far below what the host could run, and the
// average rate told is the one counted over the run: the controller measures from the
// run's first cycle to a reading of its statistics a second or more after the last
// reading that closed its window, which lie between the requests' sending and answers.
TEST_F(LinkTimeRun, AnOnDelayTakesItsPresetOfTheWallClock) {
  ASSERT_TRUE(controller_.Download(OnDelaySheet())) << controller_.Why();
  IdeLinkClient& client = controller_.Client();
  const Clock::time_point runAsked = Clock::now();
  ASSERT_EQ(client.Send(PlcCommand::kRun), 0);
  OutputBitWatch lamp(client, kOutputs, 0);
  ASSERT_TRUE(lamp.Read());
  ASSERT_FALSE(lamp.Value()) << "off while its input is";
  uint32_t cyclesForcing = 0, cyclesForced = 0;
  ASSERT_TRUE(CyclesBegun(client, cyclesForcing)) << "the run's cycles never began";
  const Clock::time_point begunSeen = Clock::now();

  const Clock::time_point forcing = Clock::now();
  ASSERT_EQ(client.WriteWord(kInputs, 1), 0);
  const Clock::time_point forced = Clock::now();
  ASSERT_TRUE(client.Cycles(cyclesForced));
  BitChange on;
  ASSERT_TRUE(lamp.NextChange(on, kChangeBound)) << "the timer never answered";
  const Clock::time_point lastRead = Clock::now();
  const auto atLeast = duration_cast<milliseconds>(on.lastOld - forced);
  const auto atMost = duration_cast<milliseconds>(on.firstNew - forcing);
  const int64_t fewestCycles = static_cast<int64_t>(on.cyclesBefore) - cyclesForced;
  std::printf("T#2S answered after %lld to %lld ms of the wall clock, %lld cycles or more\n",
              static_cast<long long>(atLeast.count()), static_cast<long long>(atMost.count()),
              static_cast<long long>(fewestCycles));
  EXPECT_GE(atMost, kOnDelayPreset * 85 / 100) << "the timer answered early";
  EXPECT_LE(CycleTime(fewestCycles), kOnDelayPreset * 115 / 100)
      << "the timer answered late by the controller's cycles";

  std::this_thread::sleep_until(lastRead + std::chrono::seconds(1));
  const Clock::time_point lastAsked = Clock::now();
  uint32_t cycles = 0, average = 0;
  ASSERT_TRUE(client.CycleFigures(cycles, average));
  const Clock::time_point lastAnswered = Clock::now();
  const double longest = std::chrono::duration<double>(lastAnswered - runAsked).count();
  const double shortest = std::chrono::duration<double>(lastAsked - begunSeen).count();
  std::printf("%u cycles a second told, %.0f to %.0f counted\n", average, cycles / longest, cycles / shortest);
  EXPECT_LE(cycles / longest, 1000.0) << "the cycle runs as fast as the host can run it";
  EXPECT_GE(average + 1, cycles / longest);
  EXPECT_LE(average, cycles / shortest);
  EXPECT_EQ(client.WriteWord(kInputs, 0), 0);
  EXPECT_EQ(client.Send(PlcCommand::kStop), 0);
}

// The blinker's half-periods last 21 or 22 ticks of 50 ms, of which the controller
// makes up to 100 ms up after a late cycle.
constexpr auto kShortestHalfPeriod = milliseconds(900);
constexpr auto kLongestHalfPeriod = milliseconds(1200);
constexpr auto kHold = std::chrono::seconds(3);
// Where in a half-period the host holds the controller, and how early it may begin.
constexpr auto kHoldFrom = milliseconds(800);
constexpr auto kHoldFromAtLeast = milliseconds(700);
constexpr int kHoldAttempts = 5;

// Holds the link program for kHold late in the half-period that began at `begun`: a
// timer started afterwards would run short by the most if the missed time were made
// up. A host that runs the test too late to hold it there (the half-period may have
// ended meanwhile) has it held again in the next; false when no hold came in time or
// the link failed.
bool HoldLateInAHalfPeriod(LinkedController& controller, OutputBitWatch& lamp, BitChange begun) {
  for (int attempt = 0; attempt < kHoldAttempts; ++attempt) {
    std::this_thread::sleep_until(begun.firstNew + kHoldFrom);
    Clock::time_point stopping, stopped;
    if (!controller.Hold(kHold, stopping, stopped)) return false;
    if (stopping - begun.firstNew >= kHoldFromAtLeast && stopped - begun.lastOld < kShortestHalfPeriod) return true;
    if (!lamp.Read() || !lamp.NextChange(begun, kChangeBound)) return false;
  }
  return false;
}

// The blinker sample (a second on, a second off) on the link program, whose process
// the host holds for 3 s late in a half-period: the missed time is lost, not made up,
// so the half-periods after it take their second as those before it did, neither
// less of the wall clock nor more of the controller's cycles.
TEST_F(LinkTimeRun, TheBlinkerKeepsItsSecondAfterTheHostHeldTheController) {
  const SampleSheet* blinker = SampleSheets::Find("blinker");
  ASSERT_NE(blinker, nullptr);
  ASSERT_TRUE(controller_.Download(*blinker)) << controller_.Why();
  IdeLinkClient& client = controller_.Client();
  ASSERT_EQ(client.Send(PlcCommand::kRun), 0);
  ASSERT_EQ(client.WriteWord(kInputs, 1), 0);
  OutputBitWatch lamp(client, kOutputs, 0);
  ASSERT_TRUE(lamp.Read()) << "the link failed";

  std::vector<BitChange> before, after;
  ASSERT_TRUE(lamp.NextChanges(before, 3, kChangeBound)) << "the lamp stopped blinking";
  ASSERT_TRUE(HoldLateInAHalfPeriod(controller_, lamp, before.back()))
      << "the host never ran the test in time to hold the controller late in a half-period";
  // The first change ends the half-period the host held; the next two follow it.
  ASSERT_TRUE(lamp.NextChanges(after, 3, kChangeBound)) << "the lamp stopped blinking";
  for (const std::vector<BitChange>* side : {&before, &after}) {
    const std::vector<BitChange>& seen = *side;
    for (std::size_t i = 1; i < seen.size(); ++i) {
      const milliseconds longest = LongestBetween(seen[i - 1], seen[i]);
      const int64_t fewest = FewestCyclesBetween(seen[i - 1], seen[i]);
      std::printf("a half-period %s the hold: %lld ms, at most %lld of the wall clock and %lld cycles or more\n",
                  side == &before ? "before" : "after",
                  static_cast<long long>(duration_cast<milliseconds>(seen[i].Moment() - seen[i - 1].Moment()).count()),
                  static_cast<long long>(longest.count()), static_cast<long long>(fewest));
      EXPECT_GE(longest, kShortestHalfPeriod) << "the half-period ran short";
      EXPECT_LE(CycleTime(fewest), kLongestHalfPeriod) << "the half-period ran long by the controller's cycles";
    }
  }
  EXPECT_EQ(client.WriteWord(kInputs, 0), 0);
  EXPECT_EQ(client.Send(PlcCommand::kStop), 0);
}

}  // namespace
