// Compile time of generated scripts of 1,000 to 10,000 lines, compiled in-process the
// way the IDE's build calls the compiler, against the plain GNU assembler on the file
// they produce, in one run; and the heap the compilation holds at most.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>

#include "briobasic/sources/CompilerDriver.h"
#include "briobasic/tests/GeneratedScript.h"
#include "msgcenter/msgcenter.h"
#include "testsupport/ArmTools.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

// Every allocation of this program is counted: the bytes in use and their highest
// mark since the last reset.
namespace {

std::atomic<int64_t> heapInUse{0};
std::atomic<int64_t> heapHigh{0};

void* CountedAlloc(std::size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  const int64_t now = heapInUse += static_cast<int64_t>(malloc_usable_size(p));
  int64_t high = heapHigh.load(std::memory_order_relaxed);
  while (now > high && !heapHigh.compare_exchange_weak(high, now)) {
  }
  return p;
}

void CountedFree(void* p) noexcept {
  if (p == nullptr) return;
  heapInUse -= static_cast<int64_t>(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

void* operator new(std::size_t n) { return CountedAlloc(n); }
void* operator new[](std::size_t n) { return CountedAlloc(n); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

struct Compiled {
  qztest::TempFolder folder;
  std::string script;
  explicit Compiled(int64_t lines) : script(folder.path() + "bench.bas") {
    qztest::WriteWholeFile(script, qztest::GeneratedScript(lines));
  }
};

double ProcessSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// One compilation per iteration, with the command line of the build's first script.
// Counters: the compile's wall-clock and processor time, the same per script line,
// the assembler's on the output (mean of 5 runs), the ratios of the two, the heap the
// compilation held at most above what was in use before it, and the process's
// resident high mark.
void CompileScript(benchmark::State& state) {
  Compiled compiled(state.range(0));
  const std::string line = compiled.script + " -d1";
  double wall = 0;
  double cpu = 0;
  int64_t heapPeak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CompilerMessageClear();
    heapHigh = heapInUse.load();
    const int64_t before = heapInUse.load();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessSeconds();
    benchmark::DoNotOptimize(brio::CompileFromCommandLine(line.c_str()));
    cpu += ProcessSeconds() - cpuStart;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    heapPeak = std::max(heapPeak, heapHigh.load() - before);
  }
  if (CompilerGetErrorCount() != 0) return state.SkipWithError("the script has errors");
  const qztest::ToolSeconds as = qztest::AssemblerTimes(compiled.folder.path() + "bench.asm", 5);
  if (as.wall < 0) return state.SkipWithError("the output does not assemble");
  const auto runs = static_cast<double>(state.iterations());
  const auto lines = static_cast<double>(state.range(0));
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["compile_ms"] = wall / runs * 1e3;
  state.counters["compile_cpu_ms"] = cpu / runs * 1e3;
  state.counters["cpu_us_per_line"] = cpu / runs / lines * 1e6;
  state.counters["as_ms"] = as.wall * 1e3;
  state.counters["as_cpu_ms"] = as.cpu * 1e3;
  state.counters["as_cpu_us_per_line"] = as.cpu / lines * 1e6;
  state.counters["ratio"] = wall / runs / as.wall;
  state.counters["cpu_ratio"] = cpu / runs / as.cpu;
  state.counters["heap_peak_MiB"] = static_cast<double>(heapPeak) / kMiB;
  state.counters["maxrss_MiB"] = static_cast<double>(usage.ru_maxrss) * 1024 / kMiB;
  state.counters["asm_KiB"] =
      static_cast<double>(qztest::ReadWholeFile(compiled.folder.path() + "bench.asm").size()) / 1024;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CompileScript)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole road of the IDE's build on the output: preprocessing, then the assembler
// with its listing.
void AssembleOutput(benchmark::State& state) {
  Compiled compiled(state.range(0));
  brio::CompileFromCommandLine(compiled.script.c_str());
  for (auto _ : state) {
    std::string messages;
    if (!qztest::AssembleFile(compiled.folder.path() + "bench.asm", messages)) state.SkipWithError("as failed");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AssembleOutput)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
