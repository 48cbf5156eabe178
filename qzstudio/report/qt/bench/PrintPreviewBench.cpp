// Speed figures of the print preview and the print job (Google Benchmark, not tests).
// The preview window (kQClientView) in a 1920 x 1080 window with 4 page slots of
// 2,000-object sheets, each figure a real repaint of the window (its paint event and
// the blit onto the window): BM_PreviewRepaint, a repaint that finds its pages as they
// were (the window uncovered, or scrolled); BM_PreviewFirstPaint, the first paint after
// the pages changed (every slot's page drawn again). "frame_ratio" is the time over a
// 60 Hz frame (16.7 ms; the goal is at most 1). BM_PrintJobAgainstPages: the whole print job of
// three such sheets into a PDF file (copies taken, pages written, the file put in
// place; no pauses) against three PrintSheetPage calls into a PDF in memory, measured
// in the same iterations; "ratio" is the job over the pages (the goal is at most 1.2).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QWidget>
#include <chrono>
#include <memory>

#include "platform/MappedDeviceContext.h"
#include "platform/qt/QtDeviceContext.h"
#include "qzstudio/report/FBD_Print.h"
#include "qzstudio/report/PrintEngine.h"
#include "qzstudio/report/PrintJob.h"
#include "qzstudio/report/qt/QtPrintDestination.h"
#include "qzstudio/report/qt/kQClientView.h"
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

// An engine whose windows do nothing: the preview is driven by hand.
struct QuietWindows : PrintEngineWindows {
  void RunOnUiThread(const std::function<void()>& call) override { call(); }
  void ProcessUiEvents() override {}
  void PostToPreview(uint32_t) override {}
  std::unique_ptr<PrintDestination> ChoosePrinter() override { return nullptr; }
  void OpenProgress() override {}
  void SetProgress(const PrintJobStatus&) override {}
  void ReportOutputFailure() override {}
  void PostPageInfo(const PageLayoutInfo&) override {}
};

// Four prepared sheets in the preview window of a shown 1920 x 1080 window, 4 slots.
struct PreviewWindow {
  explicit PreviewWindow(LibraryV200& library) : sheets(4, library), engine(windows), view(engine) {
    engine.SetRender(&sheets.render);
    engine.SetMargins(12, 12, 12, 12);
    engine.ResetOptions();
    engine.SetJob(&job);
    engine.SetPreview(&view.GetGeometry());
    parent.resize(1920, 1080);
    view.Create(&parent, &job);
    view.GetGeometry().SetZoom(1.0f);
    view.GetGeometry().SetPagesPerView(4);
    parent.show();
    engine.CompletePreparation();
    QApplication::processEvents();
  }
  double RepaintMs(bool pagesChanged) {
    if (pagesChanged) view.Redraw();
    const auto start = std::chrono::steady_clock::now();
    view.viewport()->repaint();
    return 1000 * Seconds(start);
  }

  Sheets sheets;
  QuietWindows windows;
  PrintEngine engine;
  PrintJobDescription job;
  QWidget parent;
  kQClientView view;
};

void PreviewRepaint(benchmark::State& state, bool pagesChanged) {
  LibraryV200* library = StandardLibrary();
  if (!library) {
    state.SkipWithError("the standard library did not load");
    return;
  }
  PreviewWindow window(*library);
  window.RepaintMs(true);
  double ms = 0;
  for (auto _ : state) ms += window.RepaintMs(pagesChanged);
  ms /= static_cast<double>(state.iterations());
  state.counters["repaint_ms"] = ms;
  state.counters["frame_ratio"] = ms / kFrameMs;
}

void BM_PreviewRepaint(benchmark::State& state) { PreviewRepaint(state, false); }
BENCHMARK(BM_PreviewRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PreviewFirstPaint(benchmark::State& state) { PreviewRepaint(state, true); }
BENCHMARK(BM_PreviewFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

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
