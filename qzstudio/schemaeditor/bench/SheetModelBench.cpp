// The sheet model on generated sheets of 100 to 5,000 components (rows of contacts
// joined by wires): RebuildNet, saving and loading the sheet file, WriteNetlist.
#include <benchmark/benchmark.h>

#include "commons/streams/DiagnosticLog.h"
#include "commons/streams/kQC_Stream.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "testsupport/TempFile.h"
#include "testsupport/TestSymbolLibrary.h"

namespace {

// A sheet of `components` contacts in rows of 50, each joined to the next by a wire.
void FillSheet(SchemaEditor& sheet, int components) {
  // Tracking is off for the whole fill and back on at the end, so the sheet is handed over with it
  // enabled.
  sheet.SetNetTracking(false);
  for (int i = 0; i < components; ++i) {
    // Contacts sit 32 units apart: i = 51 is column 1 of row 1, so x and y are both 72 and the
    // rect ends at 88, 88.
    const int32_t x = 40 + 32 * (i % 50);
    const int32_t y = 40 + 32 * (i / 50);
    ComponentPlacement placement;
    placement.symbolName = "CONTACT";
    placement.rect = platform::Rect{x, y, x + 16, y + 16};
    sheet.PlaceComponent(placement, nullptr, nullptr);
    // The wire bridges the 16-unit gap at half height, from this contact's right edge to the next
    // one's left edge. Column 49 ends its row and gets none.
    if (i % 50 != 49) sheet.AddWire({x + 16, y + 8}, {x + 32, y + 8}, 2, false, nullptr);
  }
  sheet.SetNetTracking(true);
}

// The sheet is given the library's address, so the library is declared first: members are
// destroyed in reverse order and it outlives the sheet.
struct GeneratedSheet {
  explicit GeneratedSheet(int components) {
    // Log reports are dropped, and the empty handler stays installed after this object is gone.
    SetLogMessageHandler([](const LogMessageReport&) {});
    qztest::BuildTestSymbolLibrary(library);
    sheet.SetLibrary(&library);
    sheet.Init(30000);
    sheet.GetNodeManager().SetRails(0, 1800);
    FillSheet(sheet, components);
  }
  LibraryV200 library;
  SchemaEditor sheet;
};

void BM_RebuildNet(benchmark::State& state) {
  GeneratedSheet g(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(g.sheet.GetNodeManager().RebuildNet(true));
  state.SetComplexityN(state.range(0));
}

void BM_SaveSheet(benchmark::State& state) {
  GeneratedSheet g(static_cast<int>(state.range(0)));
  qztest::TempFile file("bench.dfb");
  for (auto _ : state) benchmark::DoNotOptimize(g.sheet.SaveSheetFile(file.c_str()));
  state.SetComplexityN(state.range(0));
}

void BM_LoadSheet(benchmark::State& state) {
  GeneratedSheet g(static_cast<int>(state.range(0)));
  qztest::TempFile file("bench.dfb");
  // Saved once, outside the timing. The loop then times opening the file as well as reading it,
  // into the same `loaded` sheet on each pass.
  g.sheet.SaveSheetFile(file.c_str());
  SchemaEditor loaded;
  loaded.SetLibrary(&g.library);
  for (auto _ : state) {
    kQC_Stream stream;
    stream.Open(file.c_str(), kQC_Stream::kRead);
    benchmark::DoNotOptimize(loaded.SerializeSheetFile(stream, true));
  }
  state.SetComplexityN(state.range(0));
}

void BM_WriteNetlist(benchmark::State& state) {
  GeneratedSheet g(static_cast<int>(state.range(0)));
  qztest::TempFile file("bench.net");
  for (auto _ : state) {
    // The net update is inside the loop, so its time counts together with the writing.
    g.sheet.GetNodeManager().DoIncrementalNet();
    benchmark::DoNotOptimize(g.sheet.WriteNetlist(file.c_str()));
  }
  state.SetComplexityN(state.range(0));
}

void SheetSizes(benchmark::internal::Benchmark* b) {
  for (int components : {100, 500, 1000, 2000, 5000}) b->Arg(components);
  b->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_RebuildNet)->Apply(SheetSizes);
BENCHMARK(BM_SaveSheet)->Apply(SheetSizes);
BENCHMARK(BM_LoadSheet)->Apply(SheetSizes);
BENCHMARK(BM_WriteNetlist)->Apply(SheetSizes);

}  // namespace

BENCHMARK_MAIN();
