// Speed of the compiler's trace files: trace lines formatted and written per second,
// a sheet's tree traces written again over the last compilation's, and the network
// dump of a loaded ladder sheet.
#include <benchmark/benchmark.h>

#include <string>

#include "fbdc/CompilerState.h"
#include "fbdc/driver/CompilerTables.h"
#include "fbdc/driver/TraceFiles.h"
#include "fbdc/netlist/NetDump.h"
#include "fbdc/netlist/NetlistReader.h"
#include "fbdc/netlist/NetlistText.h"
#include "fbdc/tests/LadderNetlists.h"
#include "testsupport/TempFile.h"
#include "testsupport/TestSymbolLibrary.h"

namespace {

// The trace files of a compilation in a temporary folder.
class TraceFolder {
 public:
  TraceFolder() {
    CompilerState& state = GetCompilerState();
    state.traceFlags = kTraceFiles;
    state.netlistPath = folder_.path() + "sheet.net";
    state.listingDir = folder_.path();
  }
  ~TraceFolder() {
    trace::CloseTraceFiles();
    GetCompilerState().traceFlags = 0;
  }
  TraceFolder(const TraceFolder&) = delete;
  TraceFolder& operator=(const TraceFolder&) = delete;

 private:
  qztest::TempFolder folder_;
};

// Lines of the shapes the analysis writes into the running trace.
void TraceLines(benchmark::State& state) {
  TraceFolder folder;
  trace::OpenTraceFiles();
  int n = 0;
  for (auto _ : state) {
    DiagTrace<"Processing node %d link %d session %d\n">(2, n, 1, 7);
    DiagTrace<"Component [%s] (REF=<%s>) at %d,%d\n">(3, "CONTACT", "IX0.1", n, 40);
    DiagTraceNoCount<"%s\n">(1, "50% done");
    ++n;
  }
  trace::CloseTraceFiles();
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(TraceLines);

// `range(0)` tree sessions of 20 lines per compilation, each compilation writing its
// node files over the last one's: tree traces per second, the processor time of every
// thread counted.
void TreeTraces(benchmark::State& state) {
  TraceFolder folder;
  for (auto _ : state) {
    trace::OpenTraceFiles();
    for (int session = 0; session < state.range(0); ++session) {
      trace::OpenTreeTrace(session * 4 + 1);
      for (int line = 0; line < 20; ++line) DiagTrace<"Processing node %d link %d\n">(1, session, line);
      trace::CloseTreeTrace();
    }
    trace::CloseTraceFiles();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TreeTraces)->Arg(100)->Arg(1000)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// The dump text of a ladder sheet of `range(0)` components: components per second.
void NetDump(benchmark::State& state) {
  LibraryV200 library;
  qztest::BuildTestSymbolLibrary(library);
  GetCompilerState().boundLibrary = &library;
  InitCompilerTables();
  LoadNetlistText(NetlistHeader() + LadderRungs(static_cast<int>(state.range(0))) + "END\n");
  for (auto _ : state) benchmark::DoNotOptimize(NetDumpText());
  ReleaseCompilerTables();
  GetCompilerState().boundLibrary = nullptr;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(NetDump)->Arg(1000)->Arg(3600)->Unit(benchmark::kMillisecond);

}  // namespace
