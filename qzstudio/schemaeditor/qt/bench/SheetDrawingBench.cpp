// A full repaint of a generated sheet in a full-HD sheet view: the renderer draws
// every object of the sheet (rungs of a contact, a wire and a coil with their
// references, and a text every fourth rung) and the node numbers into the view's
// off-screen image, at zoom 1 and fit to the window. "frame" is the time of one
// drawing as a share of a 60 Hz frame (16.7 ms); "objects" the sheet's live objects.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "qzstudio/schemaeditor/SchemaText.h"
#include "qzstudio/schemaeditor/qt/kQC_ClientView.h"
#include "qzstudio/schemaeditor/renderer/SchemaEditorBackView.h"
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

// Rungs until the sheet holds `objects` live objects.
void Generate(SchemaEditor& sheet, LibraryV200& library, int objects) {
  sheet.SetLibrary(&library);
  sheet.GetNodeManager().SetRails(0, 3888);
  SchemaText label;
  label.SetText("Rung");
  for (int rung = 0; sheet.GetActiveCount() < objects; ++rung) {
    const int32_t x = 64 + (rung % 6) * 640;
    const int32_t y = 64 + (rung / 6) * 64;
    for (const auto& [symbol, at] : {std::pair{"INPUT", x}, std::pair{"OUTPUT", x + 320}}) {
      ComponentPlacement placement;
      placement.symbolName = symbol;
      placement.reference = "%IX0.0";
      placement.rect = platform::Rect{at, y, at + 16, y + 16};
      sheet.PlaceComponent(placement, nullptr, nullptr);
    }
    sheet.AddWire(platform::Point{x + 16, y + 8}, platform::Point{x + 320, y + 8}, 2, false, nullptr);
    if (rung % 4 == 0) sheet.AddText(platform::Point{x + 120, y + 24}, label, false);
  }
  sheet.GetNodeManager().RebuildNet(true);
}

void BM_DrawSheet(benchmark::State& state) {
  static LibraryV200 library;
  if (library.IsEmpty() && library.Load(QZ_STDLIB_SLX, 0, 0) != LibraryV200::kLoadOk) {
    state.SkipWithError("the standard library did not load");
    return;
  }
  SheetView view;
  Generate(view.renderer.GetSchemaEditor(), library, static_cast<int>(state.range(0)));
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
