// plcsim against raw unicorn on the same busy code, the simulator's memory over a
// million cycles, and the link's server while a cycle never ends. Run by hand; the
// figures go into the closing notes as ratios of one run.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unicorn/unicorn.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "plcsim/LinkServer.h"
#include "plcsim/Simulator.h"
#include "plcsim/tests/LinkClient.h"
#include "plcsim/tests/TestPrograms.h"

namespace {

using namespace plcsim;

constexpr uint16_t kBusyLoops = 20000;
constexpr uint32_t kTrap = FirmwareLayout::kReturnTrap;

// The busy routine alone on a bare engine: no hooks, no budget, no firmware.
class RawEngine {
 public:
  RawEngine() {
    uc_open(UC_ARCH_ARM, UC_MODE_THUMB, &uc_);
    uc_ctl_set_cpu_model(uc_, UC_CPU_ARM_CORTEX_M3);
    uc_mem_map(uc_, FirmwareLayout::kRomStart, FirmwareLayout::kRomSize, UC_PROT_READ | UC_PROT_EXEC);
    uc_mem_map(uc_, FirmwareLayout::kRamStart, FirmwareLayout::kRamSize, UC_PROT_READ | UC_PROT_WRITE);
    uc_mem_map(uc_, 0x50000, 0x20000, UC_PROT_READ | UC_PROT_EXEC);
    const HexImage image = testprograms::BusyCycle(kBusyLoops);
    const HexSegment& code = image.segments.front();
    uc_mem_write(uc_, code.address, code.bytes.data(), code.bytes.size());
    const uint16_t branchToSelf = 0xE7FE;
    uc_mem_write(uc_, kTrap, &branchToSelf, sizeof branchToSelf);
  }
  ~RawEngine() { uc_close(uc_); }

  // One cycle's work: the busy routine called once.
  bool Cycle() {
    uint32_t sp = FirmwareLayout::kStackTop;
    uint32_t lr = kTrap | 1u;
    uc_reg_write(uc_, UC_ARM_REG_SP, &sp);
    uc_reg_write(uc_, UC_ARM_REG_LR, &lr);
    return uc_emu_start(uc_, testprograms::kBusyEntry | 1u, kTrap, 0, 0) == UC_ERR_OK;
  }

 private:
  uc_engine* uc_ = nullptr;
};

constexpr int kCyclesPerIteration = 10;

void SetInstructions(benchmark::State& state) {
  state.counters["instructions"] = benchmark::Counter(
      static_cast<double>(state.iterations() * kCyclesPerIteration * kBusyLoops * testprograms::kBusyLoopInstructions),
      benchmark::Counter::kIsRate);
}

void BM_RawUnicornBusyCycle(benchmark::State& state) {
  RawEngine engine;
  for (auto _ : state) {
    for (int i = 0; i < kCyclesPerIteration; ++i) {
      if (!engine.Cycle()) state.SkipWithError("the busy routine failed");
    }
  }
  SetInstructions(state);
}

// range(0): the instruction limit of a cycle (0: no guard).
void BM_PlcsimBusyCycle(benchmark::State& state) {
  Simulator sim;
  std::string error;
  if (!sim.Load(testprograms::BusyCycle(kBusyLoops), error)) state.SkipWithError(error.c_str());
  for (auto _ : state) {
    if (sim.Run(kCyclesPerIteration, static_cast<uint64_t>(state.range(0))).outcome != RunReport::Stopped)
      state.SkipWithError("the program did not run its cycles");
  }
  SetInstructions(state);
}

// The resident set in KiB.
double ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6));
  }
  return 0;
}

// A small program for a million cycles: the resident set after the first ten
// thousand and after all of them.
void BM_PlcsimMemoryOverAMillionCycles(benchmark::State& state) {
  Simulator sim;
  std::string error;
  if (!sim.Load(testprograms::BusyCycle(1), error)) state.SkipWithError(error.c_str());
  double warm = 0;
  double end = 0;
  for (auto _ : state) {
    sim.Run(10'000);
    warm = ResidentKiB();
    sim.Run(990'000);
    end = ResidentKiB();
  }
  state.counters["rss_kib_after_1e4"] = warm;
  state.counters["rss_kib_after_1e6"] = end;
  state.counters["growth_kib"] = end - warm;
  state.counters["calls_counted"] = static_cast<double>(sim.Bios().CallCount(kBiosHouseHolding));
}

// The link's server with the program whose first cycle never ends, downloaded and run.
class NeverEndingRun {
 public:
  NeverEndingRun() {
    ready_ = server_.ListenUdp("127.0.0.1", 0);
    server_.Start();
    client_.emplace(server_.UdpPort());
    ready_ = ready_ && client_->Download(testlink::LinkImage(testprograms::NeverEndingCycle()));
  }
  bool Ready() const { return ready_; }
  testlink::LinkClient& Client() { return *client_; }
  // The program started again, once the watchdog has stopped it.
  bool Restart() { return Client().RunStop('R') == 'R'; }

 private:
  Simulator sim_;
  LinkServer server_{sim_};
  std::optional<testlink::LinkClient> client_;
  bool ready_ = false;
};

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The process's processor time.
Clock::duration ProcessorTime() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// From Run to the status that tells the watchdog stopped the program: the time the
// watchdog takes on a loop of four instructions (plus at most a slice before the
// answer), and the processor time the server took meanwhile and in the second after.
void BM_WatchdogStopsACycleThatNeverEnds(benchmark::State& state) {
  NeverEndingRun run;
  if (!run.Ready()) state.SkipWithError("the program was not stored");
  double runningCpu = 0, stoppedCpu = 0;
  for (auto _ : state) {
    const Clock::duration cpu = ProcessorTime();
    const Clock::time_point start = Clock::now();
    if (!run.Restart()) state.SkipWithError("Run was not answered");
    while (run.Client().Status().first == 'R') std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const Clock::time_point stopped = Clock::now();
    runningCpu = Milliseconds(ProcessorTime() - cpu) / Milliseconds(stopped - start);
    state.PauseTiming();
    const Clock::duration idle = ProcessorTime();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    stoppedCpu = Milliseconds(ProcessorTime() - idle) / 1000;
    state.ResumeTiming();
  }
  state.counters["cores_while_running"] = runningCpu;
  state.counters["cores_once_stopped"] = stoppedCpu;
}

// A status asked while the cycle runs, as the IDE asks one every 100 ms: the round
// trip, its mean and its longest. Asked again at once, a request would be read with
// the one before it in the same pause.
void BM_StatusRoundTripWhileACycleNeverEnds(benchmark::State& state) {
  NeverEndingRun run;
  if (!run.Ready() || !run.Restart()) state.SkipWithError("the program does not run");
  double longest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(7));
    state.ResumeTiming();
    const Clock::time_point asked = Clock::now();
    const char runState = run.Client().Status().first;
    longest = std::max(longest, Milliseconds(Clock::now() - asked));
    if (runState == 'R') continue;
    state.PauseTiming();
    if (runState != 'S' || !run.Restart()) state.SkipWithError("the status or Run was not answered");
    state.ResumeTiming();
  }
  state.counters["longest_ms"] = longest;
}

// The least time of the repetitions: on a busy machine the others measure the load.
double Least(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

}  // namespace

BENCHMARK(BM_RawUnicornBusyCycle)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);
BENCHMARK(BM_PlcsimBusyCycle)
    ->Arg(Simulator::kCycleWatchdog)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Least);
BENCHMARK(BM_PlcsimMemoryOverAMillionCycles)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WatchdogStopsACycleThatNeverEnds)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatusRoundTripWhileACycleNeverEnds)->Iterations(300)->Unit(benchmark::kMillisecond);
