// Executed instructions per contact and per coil of sheets the diagram compiler
// compiled, the call and the routine included (the counter "instructions"): a sheet
// of k and one of 2k elements, built like the IDE's build and run for the same cycles
// with the simulated controller's instruction counter on; the difference divided by
// k and by the cycles. Contacts stand in series on one rung; each coil has a rung of
// its own, so its figure includes the rung's power ("mov r0,#1").
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "fbdc/tests/LadderNetlists.h"
#include "tests/LadderProgram.h"
#include "testsupport/ControllerRun.h"
#include "testsupport/TempFile.h"
#include "testsupport/TestSymbolLibrary.h"

namespace {

constexpr int kElements = 16;
constexpr uint32_t kCycles = 4;

struct Program {
  qztest::TempFolder folder;
  qztest::ControllerRun run;
  bool ready = false;

  Program(LibraryV200& library, const std::string& blocks, uint16_t inputs, std::string& error) {
    ready = LadderProgram(library).Build(folder.path(), blocks, error) && run.Load(folder.path() + "ladder", error);
    run.Bios().SetWord(kLadderInputWord, inputs);
  }
};

void Measure(benchmark::State& state, const std::function<std::string(int)>& sheet, uint16_t inputs) {
  LibraryV200 library;
  qztest::BuildTestSymbolLibrary(library);
  std::string error;
  Program single(library, sheet(kElements), inputs, error);
  Program twice(library, sheet(2 * kElements), inputs, error);
  if (!single.ready || !twice.ready) return state.SkipWithError(error.c_str());
  const uint64_t difference = twice.run.CountInstructions(kCycles) - single.run.CountInstructions(kCycles);
  for (auto _ : state) benchmark::DoNotOptimize(twice.run.RunCycles(1));
  state.counters["instructions"] = static_cast<double>(difference) / (kElements * kCycles);
}

void ContactRung1(benchmark::State& state) { Measure(state, SeriesContacts, 0xFFFF); }
void ContactRung0(benchmark::State& state) { Measure(state, SeriesContacts, 0x0000); }
void CoilOnItsRung(benchmark::State& state) { Measure(state, CoilRungs, 0x0000); }
BENCHMARK(ContactRung1);
BENCHMARK(ContactRung0);
BENCHMARK(CoilOnItsRung);

}  // namespace
