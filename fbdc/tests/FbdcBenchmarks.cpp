// Speed of the code generator's containers: keyed-list adds and finds, and p-code
// records collected and printed per second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "commons/KeyedList.h"
#include "fbdc/PcodeBuffer.h"

namespace {

struct Item {
  uint16_t id = 0;
};

std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("CINST_" + std::to_string(i));
  return names;
}

void KeyedListAdd(benchmark::State& state) {
  const auto names = Names(static_cast<int>(state.range(0)));
  KeyedList<Item> list;
  for (auto _ : state) {
    list.Create(8000);
    for (std::size_t i = 0; i < names.size(); ++i) list.Add(names[i].c_str(), static_cast<uint32_t>(i * 16));
    benchmark::DoNotOptimize(list.GetCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(KeyedListAdd)->Arg(1000)->Arg(6000);

void KeyedListFind(benchmark::State& state) {
  const auto names = Names(static_cast<int>(state.range(0)));
  KeyedList<Item> list;
  list.Create(8000);
  for (std::size_t i = 0; i < names.size(); ++i) list.Add(names[i].c_str(), static_cast<uint32_t>(i * 16));
  for (auto _ : state) {
    for (const std::string& name : names) benchmark::DoNotOptimize(list.FindText(name.c_str()));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(KeyedListFind)->Arg(1000)->Arg(6000);

// Records as the lowering makes them: one load by name for three code records.
void PcodeBufferRecords(benchmark::State& state) {
  PcodeBuffer buffer;
  buffer.SetPrinter([&buffer](PcodeRecord& r, int print) -> uint8_t {
    if (r.kind != kPcodeLoadNamed) return 4;
    if (!print) r.poolId = buffer.FindOrAddPoolName(r.operand.symbol.c_str(), 1, 0);
    return 4;
  });
  const auto names = Names(500);
  for (auto _ : state) {
    buffer.Reset();
    buffer.ResetPoolCounters();
    for (int64_t i = 0; i < state.range(0); ++i) {
      PcodeRecord& record = buffer.GetCurrent();
      record.Clear();
      record.kind = (i % 4 == 0) ? kPcodeLoadNamed : kPcodeCode;
      record.operand.symbol = names[static_cast<std::size_t>(i) % names.size()];
      const uint8_t size = buffer.Measure(record);
      buffer.AddPoolDistance(size);
      buffer.AddCurrent(size, true);
    }
    buffer.WriteAll();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PcodeBufferRecords)->Arg(10000)->Arg(100000);

}  // namespace
