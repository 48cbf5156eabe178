// One page down in a 10,000-row, 14-column grid, scroll and repaint, against the
// 16.7 ms of one frame at 60 Hz ("frames" is the time as a share of a frame).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "platform/DrawTextFormat.h"
#include "platform/Format.h"
#include "qzstudio/controls/grid/qt/CGridCtrl.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;

void BM_PageDown(benchmark::State& state) {
  CGridCtrl grid(nullptr, 10000, 14, 1, 1);
  grid.resize(1024, 640);
  for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
    for (int32_t col = 0; col < grid.GetColumnCount(); ++col) {
      grid.SetItemText(row, col, platform::Format("Var%d_%d", row, col));
      grid.SetItemFormat(row, col, platform::DT_SINGLELINE | platform::DT_VCENTER);
    }
  }
  grid.show();
  QApplication::processEvents();
  QImage frame(grid.viewport()->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    if (grid.GetScrollPos32(GridScrollBar::kVertical) >= grid.GetScrollMax(GridScrollBar::kVertical) - 2000) {
      state.PauseTiming();
      grid.OnVScroll(SB_TOP);
      state.ResumeTiming();
    }
    grid.OnVScroll(SB_PAGEDOWN);
    grid.viewport()->render(&frame);
    benchmark::DoNotOptimize(frame.constBits());
  }
  state.counters["frames"] =
      benchmark::Counter(state.iterations() * kFrameSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PageDown)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
