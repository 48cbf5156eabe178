// A full repaint of a generated sheet in a full-HD sheet view: the renderer draws
// every object of the sheet (rungs of a contact, a wire and a coil with their
// references, and a text every fourth rung) and the node numbers into the view's
// off-screen image, at zoom 1 and fit to the window. "frame" is the time of one
// drawing as a share of a 60 Hz frame (16.7 ms); "objects" the sheet's live objects.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "qzstudio/schemaeditor/qt/kQC_ClientView.h"
#include "qzstudio/schemaeditor/renderer/SchemaEditorBackView.h"
#include "qzstudio/schemaeditor/renderer/tests/GeneratedSheet.h"
#include "symengine/libraryv200/LibraryV200.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

class SheetView : public kQC_ClientView {
 public:
  SheetView() : kQC_ClientView(4000, 20000) {
    Painting().SetGridStep(8);
    Geometry().SetSnapStep(8);
    renderer.SetView(this);
    renderer.SetSheetSize(4000, 20000);
  }

  void DrawSheet() {
    OffscreenDC memory(*this);
    renderer.SetPrintScale(Geometry().GetZoom());
    renderer.DrawSheet(memory);
    renderer.DrawNodes(memory, false);
  }

  SchemaEditorBackView renderer;

 protected:
  void OnDraw(platform::MappedDeviceContext&) override {}
};

void BM_DrawSheet(benchmark::State& state) {
  static LibraryV200 library;
  if (library.IsEmpty() && library.Load(QZ_STDLIB_SLX, 0, 0) != LibraryV200::kLoadOk) {
    state.SkipWithError("the standard library did not load");
    return;
  }
  SheetView view;
  rendertest::GenerateRungs(view.renderer.GetSchemaEditor(), library, static_cast<int>(state.range(0)));
  view.resize(1920, 1080);
  view.show();
  QCoreApplication::processEvents();
  if (state.range(1) == 0) {
    view.SetZoom(1.0f, false);
  } else {
    view.FitToWindow();
  }
  for (auto _ : state) view.DrawSheet();
  state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["objects"] = view.renderer.GetSchemaEditor().GetActiveCount();
}
// Objects 500, 1000, 2000; layout 0 zoom 1, 1 fit to the window.
BENCHMARK(BM_DrawSheet)
    ->ArgsProduct({{500, 1000, 2000}, {0, 1}})
    ->ArgNames({"objects", "fit"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
