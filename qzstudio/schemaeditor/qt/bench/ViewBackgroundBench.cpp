// The background of a full-HD sheet view at the densest grid the view draws (dots
// 4 pixels apart: grid step 8 at zoom 0.5): paper, frame, zone labels, dots, centre
// marker and border composed off-screen, as every repaint of the sheet editor does.
// "frame" is the time of one composition as a share of a 60 Hz frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "qzstudio/schemaeditor/qt/kQC_ClientView.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

class BackgroundView : public kQC_ClientView {
 public:
  BackgroundView() : kQC_ClientView(4000, 20000) {
    Painting().SetGridStep(8);
    Geometry().SetSnapStep(8);
  }

  void ComposeBackground() {
    OffscreenDC memory(*this);
    DrawClientBackground(memory);
  }

 protected:
  void OnDraw(platform::MappedDeviceContext&) override {}
};

void BM_BackgroundAtTheDensestGrid(benchmark::State& state) {
  BackgroundView view;
  view.resize(1920, 1080);
  view.show();
  view.SetZoom(0.5f, false);
  QCoreApplication::processEvents();
  view.CenterOnPoint(platform::Point{2000, 5000}, true);
  for (auto _ : state) view.ComposeBackground();
  state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["grid_px"] = view.Geometry().LogicalLengthToDevice(8);
}
BENCHMARK(BM_BackgroundAtTheDensestGrid)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
