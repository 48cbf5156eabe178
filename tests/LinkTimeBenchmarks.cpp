// The simulated controller's time of the wall clock over the controller link
// (programs, not tests; run on a quiet host, the figures go into the closing notes):
//   OnDelayOfTheWallClock  the milliseconds from forcing the input of an on-delay of
//       T#2S on to its output read on (counter "ms", goal 2,000 within 15 %).
//   BlinkerHalfPeriod  the blinker sample's half-periods (a second on, a second off)
//       before and after the host held the link program 3 s late in one (counters
//       "before_ms" and "after_ms", their means, and "farthest_ms", the half-period
//       farthest from a second; goal: 1,000 within 20 %).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "data/SampleSheets.h"
#include "tests/IoWords.h"
#include "tests/LinkedController.h"
#include "tests/OnDelaySheet.h"
#include "tests/OutputBitWatch.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

double MsBetween(const BitChange& from, const BitChange& to) {
  return std::chrono::duration<double, std::milli>(to.Moment() - from.Moment()).count();
}

void OnDelayOfTheWallClock(benchmark::State& state) {
  LinkedController controller(PLCSIM_LINK, QZ_STDLIB_SLX);
  if (!controller.Start() || !controller.Download(OnDelaySheet())) return state.SkipWithError(controller.Why().c_str());
  IdeLinkClient& client = controller.Client();
  OutputBitWatch lamp(client, kOutputs, 0);
  if (client.Send(PlcCommand::kRun) != 0 || !lamp.Read()) return state.SkipWithError("the link failed");
  double ms = 0;
  for (auto _ : state) {
    const Clock::time_point forcing = Clock::now();
    BitChange on, off;
    if (client.WriteWord(kInputs, 1) != 0) return state.SkipWithError("the link failed");
    const Clock::time_point forced = Clock::now();
    if (!lamp.NextChange(on, kChangeBound)) return state.SkipWithError("the timer never answered");
    ms += std::chrono::duration<double, std::milli>(on.Moment() - (forcing + (forced - forcing) / 2)).count();
    if (client.WriteWord(kInputs, 0) != 0 || !lamp.NextChange(off, kChangeBound))
      return state.SkipWithError("the timer did not reset");
  }
  state.counters["ms"] = ms / static_cast<double>(state.iterations());
}
BENCHMARK(OnDelayOfTheWallClock)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kHalfPeriods = 4;

void BlinkerHalfPeriod(benchmark::State& state) {
  LinkedController controller(PLCSIM_LINK, QZ_STDLIB_SLX);
  const SampleSheet* blinker = SampleSheets::Find("blinker");
  if (blinker == nullptr) return state.SkipWithError("no blinker sample");
  if (!controller.Start() || !controller.Download(*blinker)) return state.SkipWithError(controller.Why().c_str());
  IdeLinkClient& client = controller.Client();
  OutputBitWatch lamp(client, kOutputs, 0);
  if (client.Send(PlcCommand::kRun) != 0 || client.WriteWord(kInputs, 1) != 0 || !lamp.Read())
    return state.SkipWithError("the link failed");
  // The mean of kHalfPeriods half-periods from the next change on.
  double farthest = 0;
  const auto halfPeriods = [&](double& mean) {
    std::vector<BitChange> seen;
    if (!lamp.NextChanges(seen, kHalfPeriods + 1, kChangeBound)) return false;
    mean = 0;
    for (int i = 1; i <= kHalfPeriods; ++i) {
      const double ms = MsBetween(seen[i - 1], seen[i]);
      farthest = std::max(farthest, std::abs(ms - 1000));
      mean += ms / kHalfPeriods;
    }
    return true;
  };
  for (auto _ : state) {
    double before = 0, after = 0;
    BitChange begun;
    if (!halfPeriods(before) || !lamp.NextChange(begun, kChangeBound)) return state.SkipWithError("the lamp stopped");
    std::this_thread::sleep_until(begun.firstNew + milliseconds(800));
    Clock::time_point stopping, stopped;
    if (!controller.Hold(std::chrono::seconds(3), stopping, stopped))
      return state.SkipWithError(controller.Why().c_str());
    // The first change ends the half-period held.
    BitChange held;
    if (!lamp.NextChange(held, kChangeBound) || !halfPeriods(after)) return state.SkipWithError("the lamp stopped");
    state.counters["before_ms"] = before;
    state.counters["after_ms"] = after;
  }
  state.counters["farthest_ms"] = farthest;
}
BENCHMARK(BlinkerHalfPeriod)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
