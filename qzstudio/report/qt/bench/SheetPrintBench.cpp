// A generated sheet printed as one page into a PDF at 300 dpi (PrintSheetPage), set
// against drawing the same sheet whole into a 1920 x 1080 image. "ratio" is the
// printing time over the drawing time, both measured in the same iterations (its
// median over 5 repetitions is the figure; the goal is at most 3); the printing
// alone over 500 to 2,000 objects shows how it grows.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <chrono>
#include <memory>

#include "platform/MappedDeviceContext.h"
#include "platform/qt/QtDeviceContext.h"
#include "qzstudio/report/FBD_Print.h"
#include "qzstudio/report/tests/PrintingFakes.h"
#include "qzstudio/schemaeditor/renderer/tests/GeneratedSheet.h"

namespace {

constexpr platform::Size kSheet{4000, 20000};

LibraryV200* StandardLibrary() {
  // One library serves every benchmark in the process and is loaded on first use. A failed load
  // gives null, which the benchmarks report as an error instead of timing an empty sheet.
  static LibraryV200 library;
  if (library.IsEmpty() && library.Load(QZ_STDLIB_SLX, 0, 0) != LibraryV200::kLoadOk) return nullptr;
  return &library;
}

// One printed sheet of `objects` objects and the same sheet for the screen.
struct Job {
  // The same number of objects and the same sheet size go into the two printed views and the
  // screen view, so the two timings compare like with like.
  explicit Job(int objects, LibraryV200& library) {
    render.SetEngine(&engine);
    render.GetMetrics().SetMargins(12, 12, 12, 12);
    auto item = std::make_unique<PrintSheetItem>(1, "Generated", "generated.fbd", "14/12/2026 09:30:00");
    for (SchemaEditorBackView* view : {&item->GetSheetView(), &item->GetAuxSheetView(), &screen}) {
      rendertest::GenerateRungs(view->GetSchemaEditor(), library, objects);
      view->SetSheetSize(kSheet.cx, kSheet.cy);
      view->SetPrintScale(1.0f);
    }
    screen.GetRenderingView().SetDetached(1);
    // The item must be in the list before PrepareSheets runs, as that call is given no sheets of
    // its own.
    render.GetSheetItems().push_back(std::move(item));
    render.PrepareSheets(nullptr);
  }

  void PrintPage() {
    // Writing to memory keeps the disk out of the measured time.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    platform::QtDeviceContext device(painter);
    platform::MappedDeviceContext dc(device);
    // These pages have no link to the writer; the one page needed is opened when the painter
    // begins on it.
    RecordedPages pages;
    ReportContext context;
    PageLayoutInfo layout = render.GetLayout();
    // Set on a local layout that is built anew for each print.
    layout.fitInPage = 1;
    render.PrintSheetPage(dc, pages, 0, context, 1, layout);
    // The PDF is complete only once the painter has ended, so this comes before the size is read.
    painter.end();
    benchmark::DoNotOptimize(out.size());
  }

  void DrawScreen() {
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    platform::QtDeviceContext device(painter);
    platform::MappedDeviceContext dc(device);
    platform::Mapping fit;
    // The window is the whole sheet, 4000 x 20000, and the viewport is the size FitSizeInto gives
    // for the image, so the entire sheet is drawn, not a part of it.
    fit.windowExtent = kSheet;
    fit.viewportExtent = kQPrintingRender::FitSizeInto(platform::Rect{0, 0, 1920, 1080}, kSheet);
    dc.SetMapping(fit);
    screen.DrawSheet(dc);
  }

  ReadyEngine engine;
  FBD_Print render;
  SchemaEditorBackView screen;
};

// Times one whole step by the steady clock, including the setting up of its writer or image and
// painter.
double SecondsOf(void (Job::*step)(), Job& job) {
  const auto start = std::chrono::steady_clock::now();
  (job.*step)();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PrintAgainstScreen(benchmark::State& state) {
  LibraryV200* library = StandardLibrary();
  if (!library) {
    state.SkipWithError("the standard library did not load");
    return;
  }
  // Built outside the loop, so generating and preparing the sheets is not measured.
  Job job(static_cast<int>(state.range(0)), *library);
  double print = 0;
  double screen = 0;
  for (auto _ : state) {
    // Printing and drawing take turns in each iteration, so a slow spell of the machine tends to
    // affect both sums and disturb their ratio less.
    print += SecondsOf(&Job::PrintPage, job);
    screen += SecondsOf(&Job::DrawScreen, job);
  }
  // A ratio of sums needs no division by the iterations: 0.6 s of printing over 0.24 s of drawing
  // gives 2.5. With 20 iterations the same 0.6 s is 30 ms per print.
  state.counters["ratio"] = print / screen;
  state.counters["print_ms"] = 1000 * print / static_cast<double>(state.iterations());
  state.counters["screen_ms"] = 1000 * screen / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PrintAgainstScreen)
    ->Arg(2000)
    ->ArgName("objects")
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PrintSheetPage(benchmark::State& state) {
  LibraryV200* library = StandardLibrary();
  if (!library) {
    state.SkipWithError("the standard library did not load");
    return;
  }
  Job job(static_cast<int>(state.range(0)), *library);
  for (auto _ : state) job.PrintPage();
  // Gives the object count to the complexity fit; without it the fit below has no N to work with.
  state.SetComplexityN(state.range(0));
}
// The three sizes are fitted to a straight line through N. If printing grows linearly, 2000
// objects take about four times as long as 500, and a large fit error shows that it does not.
BENCHMARK(BM_PrintSheetPage)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->ArgName("objects")
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
