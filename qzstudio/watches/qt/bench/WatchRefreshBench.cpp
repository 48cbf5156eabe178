// The Watches pane with 100 watches of one section, all of whose values change at
// every poll of the live-control thread (every 100 ms): the user-interface thread's
// time per refresh (taking the texts, setting the cells, repainting the list).
// "period" is that time as a share of the 100 ms poll period.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/watches/qt/WatchWindow.h"
#include "qzstudio/watches/tests/WatchWindowFixtures.h"

namespace {

constexpr double kPollSeconds = 0.1;
constexpr int kWatches = 100;

void BM_RefreshOfAHundredWatches(benchmark::State& state) {
  SymbolV200 symbol;
  qztest::BuildCounterSymbol(symbol);
  WatchInfoManager info;
  qztest::FakeHost host;
  WatchWindow window(nullptr, "Watches", info, host);
  window.resize(300, 800);
  window.show();
  std::vector<std::unique_ptr<SchemaComponent>> blocks;
  for (uint16_t instance = 1; info.GetWatchManager().GetEntries().GetCount() < kWatches; ++instance) {
    blocks.push_back(qztest::PlaceBlock(symbol, instance, "%MW1000"));
    window.Model().AddComponentWatches(1, *blocks.back(), 0);
  }
  QCoreApplication::processEvents();
  int round = 0;
  for (auto _ : state) {
    {
      const auto lock = info.GetWatchManager().LockEntries();  // as the distribution holds it
      for (int row = 0; row < kWatches; ++row) window.Model().SetValueText(row, std::to_string(round * 1000 + row));
    }
    ++round;
    const auto start = std::chrono::steady_clock::now();
    QCoreApplication::processEvents();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["period"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPollSeconds,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["rows"] = static_cast<double>(window.Model().Rows().size());
}
BENCHMARK(BM_RefreshOfAHundredWatches)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
