// Speed figures of the print preview and the print job (Google Benchmark, not tests).
// BM_PreviewRepaint: one repaint of the preview with 4 page slots of 2,000-object
// sheets in a 1920 x 1080 window; "frame_ratio" is its time over a 60 Hz frame
// (16.7 ms; the goal is at most 1). BM_PrintJobAgainstPages: the whole print job of
// three such sheets into a PDF file (copies taken, pages written, the file put in
// place; no pauses) against three PrintSheetPage calls into a PDF in memory, measured
// in the same iterations; "ratio" is the job over the pages (the goal is at most 1.2).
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
#include "qzstudio/report/PreviewGeometry.h"
#include "qzstudio/report/PrintJob.h"
#include "qzstudio/report/qt/QtPrintDestination.h"
#include "qzstudio/report/tests/PrintingFakes.h"
#include "qzstudio/schemaeditor/renderer/tests/GeneratedSheet.h"
#include "testsupport/TempFile.h"

namespace {

constexpr platform::Size kSheet{4000, 20000};
constexpr int kObjects = 2000;
constexpr double kFrameMs = 1000.0 / 60.0;

LibraryV200* StandardLibrary() {
  static LibraryV200 library;
  if (library.IsEmpty() && library.Load(QZ_STDLIB_SLX, 0, 0) != LibraryV200::kLoadOk) return nullptr;
  return &library;
}

// `count` generated sheets, prepared for the preview and the printer.
struct Sheets {
  Sheets(int count, LibraryV200& library) {
    render.SetEngine(&engine);
    render.GetMetrics().SetMargins(12, 12, 12, 12);
    for (int n = 0; n < count; ++n) {
      auto item = std::make_unique<PrintSheetItem>(n + 1, "Generated", "generated.fbd", "14/12/2026 09:30:00");
      for (SchemaEditorBackView* view : {&item->GetSheetView(), &item->GetAuxSheetView()}) {
        rendertest::GenerateRungs(view->GetSchemaEditor(), library, kObjects);
        view->SetSheetSize(kSheet.cx, kSheet.cy);
        view->SetPrintScale(1.0f);
      }
      render.GetSheetItems().push_back(std::move(item));
    }
    render.PrepareSheets(nullptr);
    render.GetLayout().fitInPage = 1;
  }
  ReadyEngine engine;
  FBD_Print render;
};

double Seconds(const std::chrono::steady_clock::time_point& start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PreviewRepaint(benchmark::State& state) {
  LibraryV200* library = StandardLibrary();
  if (!library) {
    state.SkipWithError("the standard library did not load");
    return;
  }
  Sheets sheets(4, *library);
  PreviewGeometry preview;
  preview.SetPagesPerView(4);
  preview.SetZoom(1.0f);
  preview.SetClientSize({1920, 1080});
  preview.SetSheetCount(4);
  preview.ComputeDeviceFactors({1920, 1080}, {508, 286}, sheets.render.GetDeviceMetrics());
  QImage image(1920, 1080, QImage::Format_RGB32);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    QPainter painter(&image);
    platform::QtDeviceContext device(painter);
    platform::MappedDeviceContext dc(device);
    benchmark::DoNotOptimize(sheets.render.DrawPreviewPages(dc, preview, 0, sheets.render.GetLayout()));
    seconds += Seconds(start);
  }
  const double ms = 1000 * seconds / static_cast<double>(state.iterations());
  state.counters["repaint_ms"] = ms;
  state.counters["frame_ratio"] = ms / kFrameMs;
}
BENCHMARK(BM_PreviewRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The three pages written by PrintSheetPage alone, into a PDF in memory.
void PrintPages(FBD_Print& render) {
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  QPdfWriter writer(&out);
  writer.setResolution(300);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageOrientation(QPageLayout::Landscape);
  QPainter painter(&writer);
  platform::QtDeviceContext device(painter);
  platform::MappedDeviceContext dc(device);
  struct NewPages : PrinterPages {
    explicit NewPages(QPdfWriter& w) : writer(w) {}
    void StartPage() override {
      if (started++ > 0) writer.newPage();
    }
    void EndPage() override {}
    QPdfWriter& writer;
    int started = 0;
  } pages(writer);
  PageLayoutInfo layout = render.GetLayout();
  for (int i = 0; i < render.GetSheetCount(); ++i) {
    ReportContext context;
    render.PrintSheetPage(dc, pages, i, context, 1, layout);
  }
  painter.end();
  benchmark::DoNotOptimize(out.size());
}

void BM_PrintJobAgainstPages(benchmark::State& state) {
  LibraryV200* library = StandardLibrary();
  if (!library) {
    state.SkipWithError("the standard library did not load");
    return;
  }
  Sheets sheets(3, *library);
  qztest::TempFolder folder;
  QtPrintDestination pdf(folder.path() + "job.pdf");
  double job = 0;
  double pages = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    PrintJob printJob(sheets.render, 1);
    std::unique_ptr<PrintJobOutput> output = pdf.OpenOutput();
    printJob.Run(
        *output, [](const PrintJobStatus&) {}, [](int) {}, PrintJobPauses{0, 0, 0});
    output.reset();
    job += Seconds(start);
    start = std::chrono::steady_clock::now();
    PrintPages(sheets.render);
    pages += Seconds(start);
  }
  state.counters["ratio"] = job / pages;
  state.counters["job_ms"] = 1000 * job / static_cast<double>(state.iterations());
  state.counters["pages_ms"] = 1000 * pages / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PrintJobAgainstPages)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
