// Executed instructions per contact and per coil of sheets the diagram compiler
// compiled, the call and the routine included (the counter "instructions"): a sheet
// of k and one of 2k elements, built like the IDE's build and run for the same cycles
// with the simulated controller's instruction counter on; the difference divided by
// k and by the cycles. Contacts stand in series on one rung; each coil has a rung of
// its own, so its figure includes the rung's power ("mov r0,#1").
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "fbdc/netlist/NetlistText.h"
#include "fbdc/tests/LadderNetlists.h"
#include "tests/SheetProgram.h"
#include "testsupport/TestSymbolLibrary.h"

namespace {

constexpr int kElements = 16;
constexpr uint32_t kCycles = 4;

void Measure(benchmark::State& state, const std::function<std::string(int)>& sheet, uint16_t inputs) {
  LibraryV200 library;
  qztest::BuildTestSymbolLibrary(library);
  std::string error;
  const double perElement = InstructionsPerElement(
      library,
      [&sheet](SheetProgram& program, int count) {
        program.WriteNetlistText(NetlistHeader() + sheet(count) + "END\n", "Ladder");
        return program.CompileNetlist("Ladder", 1);
      },
      kElements, kCycles, inputs, error);
  if (!error.empty()) return state.SkipWithError(error.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(perElement);
  state.counters["instructions"] = perElement;
}

void ContactRung1(benchmark::State& state) { Measure(state, SeriesContacts, 0xFFFF); }
void ContactRung0(benchmark::State& state) { Measure(state, SeriesContacts, 0x0000); }
void CoilOnItsRung(benchmark::State& state) { Measure(state, CoilRungs, 0x0000); }
BENCHMARK(ContactRung1)->Iterations(1);
BENCHMARK(ContactRung0)->Iterations(1);
BENCHMARK(CoilOnItsRung)->Iterations(1);

}  // namespace
