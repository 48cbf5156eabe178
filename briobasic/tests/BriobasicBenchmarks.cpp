// Compile time of generated scripts of 1,000 to 10,000 lines, against the time the
// GNU assembler (with the IDE's preprocessing and listing) takes on the output.
#include <benchmark/benchmark.h>

#include <string>

#include "briobasic/sources/CompilerDriver.h"
#include "msgcenter/msgcenter.h"
#include "platform/Format.h"
#include "testsupport/ArmTools.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

constexpr int kGroups = 5;
constexpr int kLinesPerProcedure = 6 + 9 * kGroups;

// Procedures of groups of an assignment, an IF/ELSE and a FOR, with a call of the
// procedure before, then an entry point.
std::string Script(int64_t lines) {
  std::string text;
  const int64_t procedures = lines / kLinesPerProcedure;
  for (int64_t p = 0; p < procedures; ++p) {
    text += platform::Format("sub P%d(a as Integer, b as Integer) as Integer\n  dim s as Integer, i as Integer\n", p);
    for (int g = 0; g < kGroups; ++g) {
      text +=
          "  s = a + b * 3\n  if (s > 10) then\n    s = s - 1\n  else\n    s = s + 2\n  end if\n"
          "  for i = 1 to b\n    s = s + i * 2\n  next i\n";
    }
    text += p > 0 ? platform::Format("  s = s + P%d(s, 2)\n", p - 1) : std::string("  s = s + 1\n");
    text += "  return s\nend sub\n\n";
  }
  return text + "entrypoint\n  dim k as Integer\n  k = P0(1, 2)\nend entrypoint\n";
}

struct Compiled {
  qztest::TempFolder folder;
  std::string script;
  explicit Compiled(int64_t lines) : script(folder.path() + "bench.bas") {
    qztest::WriteWholeFile(script, Script(lines));
  }
};

void CompileScript(benchmark::State& state) {
  Compiled compiled(state.range(0));
  for (auto _ : state) {
    CompilerMessageClear();
    benchmark::DoNotOptimize(brio::CompileFromCommandLine(compiled.script.c_str()));
  }
  if (CompilerGetErrorCount() != 0) state.SkipWithError("the script has errors");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["asm_bytes"] = static_cast<double>(qztest::ReadWholeFile(compiled.folder.path() + "bench.asm").size());
}
BENCHMARK(CompileScript)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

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
