// Standard-library sheets through the netlist writer and the diagram compiler
// (programs, not tests):
//   SheetCompile/N  the compiler's time on the netlist of a sheet of N components
//       (rungs of eight contacts, a rising-edge block and a coil) and, as "ratio",
//       over the time arm-none-eabi-as takes for its output (goal: at most 0.1,
//       linear in N). N stops at
//       3,000: the compiler's tables hold 4,000 components and 8,000 nodes, which
//       a sheet of 5,000 passes with its rails and nets.
//   Contact/..., Coil/...  executed instructions per contact and per coil on the
//       simulated controller, call and routine included (counter "instructions";
//       goals 12 and 16): programs of k and 2k contacts in series before a coil, or
//       of k and 2k coils on the rail, the difference divided by k and the cycles.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "data/SampleSheets.h"
#include "platform/Format.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "tests/SheetProgram.h"
#include "testsupport/ArmTools.h"

namespace {

constexpr int32_t kRungHeight = 24;
constexpr int32_t kContactPitch = 24;

LibraryV200& Library() {
  static const std::unique_ptr<LibraryV200> library = [] {
    auto loaded = std::make_unique<LibraryV200>();
    loaded->Load(QZ_STDLIB_SLX, 0, 0);
    return loaded;
  }();
  return *library;
}

// A rung at `row`: contacts in series from the left rail (`inverted`: normally
// closed), `edge` a rising-edge block after them, then a coil.
void AddRung(SampleSheet& sheet, int row, int contacts, bool edge, bool inverted) {
  const int32_t y = kRungHeight * (row + 1);
  int previous = -1;
  auto add = [&](const std::string& symbol, const std::string& reference, int32_t x, const char* in) {
    sheet.parts.push_back({symbol, reference, x, y});
    const int part = static_cast<int>(sheet.parts.size()) - 1;
    if (previous >= 0)
      sheet.wires.push_back({previous, sheet.parts[previous].symbol == "R_TRIG" ? "Q" : "OUT", part, in, 0});
    previous = part;
  };
  for (int c = 0; c < contacts; ++c)
    add(inverted ? "NCINPUT" : "INPUT", platform::Format("%%IX0.%d", c % 16), kContactPitch * c, "IN");
  int32_t x = kContactPitch * contacts;
  if (edge) {
    add("R_TRIG", platform::Format("E%d", row + 1), x, "CLK");
    x += 48;
  }
  add("OUTPUT", platform::Format("%%QX80.%d", row % 16), x, "IN");
}

// A sheet of about `components` components in rungs of ten.
SampleSheet CompileSheet(int components) {
  SampleSheet sheet{"Bench", {}, {}};
  for (int row = 0; static_cast<int>(sheet.parts.size()) < components; ++row) AddRung(sheet, row, 8, true, row % 2);
  return sheet;
}

void SheetCompile(benchmark::State& state) {
  const SampleSheet description = CompileSheet(static_cast<int>(state.range(0)));
  SchemaEditor sheet;
  if (!SampleSheets::Build(description, Library(), sheet)) return state.SkipWithError("the sheet was not built");
  SheetProgram program(Library(), "Kestrel");
  if (!program.WriteNetlist(sheet, description.name)) return state.SkipWithError(program.Messages().c_str());
  double compiled = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!program.CompileNetlist(description.name, 1)) return state.SkipWithError(program.Messages().c_str());
    compiled += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double assembled = qztest::AssemblerSeconds(program.SheetFiles().front(), 3);
  if (assembled < 0) return state.SkipWithError("the sheet did not assemble");
  state.counters["as_ms"] = assembled * 1000;
  state.counters["ratio"] = compiled / static_cast<double>(state.iterations()) / assembled;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(description.parts.size()));
}
BENCHMARK(SheetCompile)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Rungs of k and 2k contacts in series stay left of the right rail (x = 640).
constexpr int kElements = 10;
constexpr uint32_t kCycles = 4;

struct CostCase {
  const char* name;
  bool coils;       // k coils on the rail, else a rung of k contacts
  bool inverted;    // normally-closed contacts
  uint16_t inputs;  // the word of %IX0.k
};

const CostCase kCostCases[] = {{"Contact/NO, rung 1", false, false, 0xFFFF},
                               {"Contact/NO, rung 0", false, false, 0x0000},
                               {"Contact/NC, rung 1", false, true, 0x0000},
                               {"Coil/on the rail", true, false, 0x0000}};

SampleSheet CostSheet(const CostCase& c, int count) {
  SampleSheet sheet{"Cost", {}, {}};
  if (!c.coils) {
    AddRung(sheet, 0, count, false, c.inverted);
    return sheet;
  }
  for (int row = 0; row < count; ++row) AddRung(sheet, row, 0, false, false);
  return sheet;
}

void Cost(benchmark::State& state, const CostCase& c) {
  std::string error;
  const double perElement = InstructionsPerElement(
      Library(),
      [&c](SheetProgram& program, int count) {
        SchemaEditor sheet;
        const SampleSheet description = CostSheet(c, count);
        return SampleSheets::Build(description, Library(), sheet) && program.Compile(sheet, description.name, 1);
      },
      kElements, kCycles, c.inputs, error);
  if (!error.empty()) return state.SkipWithError(error.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(perElement);
  state.counters["instructions"] = perElement;
}

const int registered = [] {
  for (const CostCase& c : kCostCases)
    benchmark::RegisterBenchmark(c.name, [&c](benchmark::State& state) { Cost(state, c); })->Iterations(1);
  return 0;
}();

}  // namespace
