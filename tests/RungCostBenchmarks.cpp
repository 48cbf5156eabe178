// Executed instructions per contact and per coil on the simulated controller, the
// call and the routine included (the counter "instructions"): two programs in the
// diagram compiler's shape, one rung of k and one of 2k elements, run for the same
// cycles with the instruction counter on; the difference divided by k and by the
// cycles. The time is the host's for one emulated cycle of the larger program.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tests/IoWords.h"
#include "tests/RungSheet.h"
#include "testsupport/ControllerRun.h"
#include "testsupport/TempFile.h"

namespace {

constexpr uint32_t kElements = 16;
constexpr uint32_t kCycles = 4;

struct Case {
  const char* name;
  const char* routine;
  bool contact;
  uint16_t inputs;  // the input word: the contacts' bits, or the contact's before the coils
};

const Case kCases[] = {
    {"NO contact, rung 1", "input_no", true, 0xFFFF},  {"NO contact, rung 0", "input_no", true, 0x0000},
    {"NC contact, rung 1", "input_nc", true, 0x0000},  {"NC contact, rung 0", "input_nc", true, 0xFFFF},
    {"coil, rung 1", "output", false, 0xFFFF},         {"coil, rung 0", "output", false, 0x0000},
    {"relay, rung 1", "relay", false, 0xFFFF},         {"inverted coil, rung 1", "output_i", false, 0xFFFF},
    {"set coil, rung 1", "output_s", false, 0xFFFF},   {"set coil, rung 0", "output_s", false, 0x0000},
    {"reset coil, rung 1", "output_r", false, 0xFFFF}, {"reset coil, rung 0", "output_r", false, 0x0000},
};

// One rung of `count` elements of the case (contacts on %IX0.k, coils on %QX80.k),
// coils after a contact on %IX0.0, then a coil.
RungSheet Sheet(const Case& c, uint32_t count) {
  std::vector<RungElement> contacts;
  std::vector<RungElement> coils;
  if (!c.contact) contacts.push_back({"input_no", kInputs, 0});
  std::vector<RungElement>& measured = c.contact ? contacts : coils;
  for (uint32_t k = 0; k < count; ++k) measured.push_back({c.routine, c.contact ? kInputs : kOutputs, k % 16});
  coils.push_back({"output", kOutputs + 1, 0});
  RungSheet sheet;
  sheet.AddRung(contacts, coils);
  return sheet;
}

struct Program {
  qztest::TempFolder folder;
  qztest::ControllerRun run;
  bool ready = false;

  Program(const Case& c, uint32_t count, std::string& error) {
    ready = Sheet(c, count).Build(folder.path(), error) && run.Load(folder.path() + "rungs", error);
    run.Bios().SetWord(kInputs, c.inputs);
  }
};

void Measure(benchmark::State& state, const Case& c) {
  std::string error;
  Program single(c, kElements, error);
  Program twice(c, 2 * kElements, error);
  if (!single.ready || !twice.ready) return state.SkipWithError(error.c_str());
  const uint64_t difference = twice.run.CountInstructions(kCycles) - single.run.CountInstructions(kCycles);
  for (auto _ : state) benchmark::DoNotOptimize(twice.run.RunCycles(1));
  state.counters["instructions"] = static_cast<double>(difference) / (kElements * kCycles);
}

int Register() {
  for (const Case& c : kCases)
    benchmark::RegisterBenchmark(c.name, [&c](benchmark::State& state) { Measure(state, c); });
  return 0;
}

const int registered = Register();

}  // namespace
