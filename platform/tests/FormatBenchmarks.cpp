// Speed of the type-safe printf on the formats the compiler's printer, the traces and
// the dumps use most: a register line, a message with a place, a hexadecimal word,
// and a real (which still goes through the C library).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "platform/Format.h"

namespace {

void BM_FormatRegisterLine(benchmark::State& state) {
  std::string out;
  int r = 0;
  for (auto _ : state) {
    out.clear();
    const platform::FormatArg args[] = {r & 7, "counter_value"};
    platform::AppendFormatArgs(out, "  ldr r%d, =%s\n", args);
    benchmark::DoNotOptimize(out.data());
    ++r;
  }
}
BENCHMARK(BM_FormatRegisterLine);

void BM_FormatMessageAtPlace(benchmark::State& state) {
  const std::string name = "R_TRIG";
  int x = 0;
  for (auto _ : state) {
    std::string text = platform::Format("%s %s at %d,%d", "unconnected input of", name, x, 120 - x);
    benchmark::DoNotOptimize(text.data());
    x = (x + 1) & 63;
  }
}
BENCHMARK(BM_FormatMessageAtPlace);

void BM_FormatHexWord(benchmark::State& state) {
  uint32_t word = 0xBEEF;
  for (auto _ : state) {
    std::string text = platform::Format("%08X", word);
    benchmark::DoNotOptimize(text.data());
    word = word * 1664525u + 1013904223u;
  }
}
BENCHMARK(BM_FormatHexWord);

void BM_FormatReal(benchmark::State& state) {
  double v = 0.5;
  for (auto _ : state) {
    std::string text = platform::Format("%.3f", v);
    benchmark::DoNotOptimize(text.data());
    v += 1.25;
  }
}
BENCHMARK(BM_FormatReal);

}  // namespace
