// RebuildNet on generated sheets: rows of contacts joined by wires, from 100 to
// 5,000 components.
#include <benchmark/benchmark.h>

#include "commons/DiagnosticLog.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "testsupport/TestSymbolLibrary.h"

namespace {

// A sheet of `components` contacts in rows of 50, each joined to the next by a wire.
void FillSheet(SchemaEditor& sheet, int components) {
  sheet.SetNetTracking(false);
  for (int i = 0; i < components; ++i) {
    const int32_t x = 40 + 32 * (i % 50);
    const int32_t y = 40 + 32 * (i / 50);
    ComponentPlacement placement;
    placement.symbolName = "CONTACT";
    placement.rect = platform::Rect{x, y, x + 16, y + 16};
    sheet.PlaceComponent(placement, nullptr, nullptr);
    if (i % 50 != 49) sheet.AddWire({x + 16, y + 8}, {x + 32, y + 8}, 2, false, nullptr);
  }
  sheet.SetNetTracking(true);
}

void BM_RebuildNet(benchmark::State& state) {
  SetLogMessageHandler([](const LogMessageReport&) {});
  LibraryV200 library;
  qztest::BuildTestSymbolLibrary(library);
  SchemaEditor sheet;
  sheet.SetLibrary(&library);
  sheet.Init(30000);
  sheet.GetNodeManager().SetRails(0, 1800);
  FillSheet(sheet, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(sheet.GetNodeManager().RebuildNet(true));
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_RebuildNet)->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
