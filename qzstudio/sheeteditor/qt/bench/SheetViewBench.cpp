// Speed of the sheet view. "frame" is the share of a 60 Hz frame (16.7 ms) one full
// repaint takes in a full-HD view (background, the generated 2,000-object sheet, the
// nodes, the copy to the window); "repaint" the share of that repaint one ghost step
// of the place-component tool takes (erasing the old ghost, drawing the new one).
// Opening: a 5,000-component sheet read into a document shown by a view against
// reading the same file into a bare sheet model; "ratio" is the first over the second.
// A quarter drawing: the renderer draws the sheet and its nodes into the view's
// off-screen image with the context clipped to the view's top-left quarter, at zoom 1;
// its time should not grow with the sheet.
// A scroll step: one line down (or up, turning at the ends of a stretch) on the
// vertical bar as its arrow gives it, and the repaint it brings, at zoom 1 on sheets
// twelve rungs wide.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "commons/streams/kQC_Stream.h"
#include "commons/text/typ1131.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/schemaeditor/renderer/tests/GeneratedSheet.h"
#include "qzstudio/sheeteditor/qt/SchemaAnimation.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "symengine/compnent/ShowFieldItem.h"
#include "testsupport/TempFile.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

LibraryV200* Library() {
  static LibraryV200 library;
  static const bool loaded = library.Load(QZ_STDLIB_SLX, 0, 0) == LibraryV200::kLoadOk;
  return loaded ? &library : nullptr;
}

// A shown full-HD view of a document holding a generated sheet.
struct ShownSheet {
  explicit ShownSheet(int objects, int columns = 6) {
    rendertest::GenerateRungs(*doc.GetSheet(), *Library(), objects, columns);
    view.resize(1920, 1080);
    view.show();
    QCoreApplication::processEvents();
    view.SetReady(true);
    view.OnEditRefresh();
    QCoreApplication::processEvents();
  }
  // Invalidates and paints the whole view; its seconds.
  double Repaint() {
    const auto start = std::chrono::steady_clock::now();
    view.InvalidateDrawing();
    view.viewport()->repaint();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  void MoveTo(QPoint at) {
    QMouseEvent event(QEvent::MouseMove, at, view.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &event);
  }

  SchemaEditorDoc doc;
  SchemaEditorView view{doc};
};

void BM_FullRepaint(benchmark::State& state) {
  if (Library() == nullptr) return state.SkipWithError("the standard library did not load");
  ShownSheet shown(static_cast<int>(state.range(0)));
  for (auto _ : state) state.SetIterationTime(shown.Repaint());
  state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["objects"] = shown.doc.GetSheet()->GetActiveCount();
}
BENCHMARK(BM_FullRepaint)->Arg(2000)->ArgName("objects")->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_DrawQuarter(benchmark::State& state) {
  if (Library() == nullptr) return state.SkipWithError("the standard library did not load");
  ShownSheet shown(static_cast<int>(state.range(0)), 12);
  SchemaEditorView& view = shown.view;
  view.SetZoom(1.0f, false);
  SchemaEditorBackView& renderer = shown.doc.GetBackView();
  renderer.SetPrintScale(view.Geometry().GetZoom());
  const platform::Rect quarter = renderer.GetRenderingView().DeviceToLogicalRect(
      platform::Rect{0, 0, view.viewport()->width() / 2, view.viewport()->height() / 2});
  const auto draw = [&] {
    kQC_ClientView::OffscreenDC memory(view);
    memory.Get().SetClipRect(quarter);
    renderer.DrawSheet(memory);
    renderer.DrawNodes(memory, false);
  };
  draw();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    draw();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["objects"] = shown.doc.GetSheet()->GetActiveCount();
}
BENCHMARK(BM_DrawQuarter)->Arg(2000)->Arg(19900)->ArgName("objects")->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ScrollStep(benchmark::State& state) {
  if (Library() == nullptr) return state.SkipWithError("the standard library did not load");
  ShownSheet shown(static_cast<int>(state.range(0)), 12);
  shown.view.SetZoom(1.0f, false);
  shown.Repaint();
  constexpr int kStretch = 40;
  int step = 0;
  for (auto _ : state) {
    const ScrollCode code = (step++ / kStretch) % 2 == 0 ? ScrollCode::kLineDown : ScrollCode::kLineUp;
    const auto start = std::chrono::steady_clock::now();
    shown.view.OnScroll(ScrollAxis::kVertical, code, 0);
    shown.view.viewport()->repaint();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["objects"] = shown.doc.GetSheet()->GetActiveCount();
}
BENCHMARK(BM_ScrollStep)->Arg(2000)->Arg(19900)->ArgName("objects")->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_GhostStep(benchmark::State& state) {
  if (Library() == nullptr) return state.SkipWithError("the standard library did not load");
  ShownSheet shown(2000);
  double repaint = 0;
  for (int i = 0; i < 5; ++i) repaint += shown.Repaint() / 5;
  SetLibrarySelectionSource([](kQC_String& name) {
    name = "TON";
    return 0;
  });
  if (!shown.view.SelectToolCommand(kCmdPlaceComponent)) return state.SkipWithError("the place tool was not taken");
  int step = 0;
  double moving = 0;
  for (auto _ : state) {
    ++step;
    const auto start = std::chrono::steady_clock::now();
    shown.MoveTo(QPoint(400 + 8 * (step % 40), 300 + 8 * (step % 7)));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    moving += seconds;
    state.SetIterationTime(seconds);
  }
  SetLibrarySelectionSource(nullptr);
  if (state.iterations() > 0) state.counters["repaint"] = moving / static_cast<double>(state.iterations()) / repaint;
}
BENCHMARK(BM_GhostStep)->Unit(benchmark::kMicrosecond)->UseManualTime();

// A 5,000-component sheet file, written once.
const std::string& LargeSheetFile() {
  static qztest::TempFile file("large.dfb");
  static const bool written = [] {
    SchemaEditor sheet;
    sheet.Init(SchemaEditorBackView::kCapacity);
    rendertest::GenerateRungs(sheet, *Library(), 13200);  // 5,000 components with their labels
    return sheet.SaveSheetFile(file.c_str());
  }();
  (void)written;
  return file.path();
}

void BM_OpenIntoView(benchmark::State& state) {
  if (Library() == nullptr) return state.SkipWithError("the standard library did not load");
  const std::string& path = LargeSheetFile();
  for (auto _ : state) {
    SchemaEditorDoc doc;
    doc.GetSheet()->SetLibrary(Library());
    SchemaEditorView view(doc);
    view.resize(1920, 1080);
    if (doc.OnOpenDocument(path.c_str()) != 1) return state.SkipWithError("the sheet did not open");
  }
}
BENCHMARK(BM_OpenIntoView)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadSheetFile(benchmark::State& state) {
  if (Library() == nullptr) return state.SkipWithError("the standard library did not load");
  const std::string& path = LargeSheetFile();
  for (auto _ : state) {
    SchemaEditor sheet;
    sheet.Init(SchemaEditorBackView::kCapacity);
    sheet.SetLibrary(Library());
    kQC_Stream stream;
    if (!stream.Open(path.c_str(), kQC_Stream::kRead) || sheet.SerializeSheetFile(stream, true) != 1)
      return state.SkipWithError("the sheet file was not read");
  }
}
BENCHMARK(BM_ReadSheetFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The animation of a debug diagram: "frame" is the share of a 60 Hz frame one redraw
// of 64 animated items (32 LEDs and 32 value labels in two lines) takes with the
// 2,000-object sheet they lie in (the LEDs under its symbols, so the picture is drawn
// again whole), drawn from a filled packet as each read of the live-control thread
// has it drawn.
void BM_AnimationRedraw(benchmark::State& state) {
  if (Library() == nullptr) return state.SkipWithError("the standard library did not load");
  ShownSheet shown(2000);
  shown.doc.SetMode(SchemaEditorDoc::kDebug);
  SchemaEditor& sheet = *shown.doc.GetSheet();
  WatchManager& list = GetWatchInfoManager().GetAnimationManager();
  list.RemoveAll();
  std::vector<std::unique_ptr<ShowFieldItem>> fields;
  Schema::Cursor cursor;
  uint16_t index = 0;
  std::vector<uint8_t> packet(SchemaAnimation::kDataBlockSize, 0x5A);
  for (SchemaItem* item = sheet.GetFirstItemEx(cursor, index, 1, static_cast<uint32_t>(-2));
       item && list.GetEntries().GetCount() < 64;
       item = sheet.GetNextItemEx(cursor, index, 1, static_cast<uint32_t>(-2))) {
    if (!item->object || item->object->GetType() != 21) continue;
    platform::Rect extent;
    item->object->GetExtent(extent, nullptr);
    WatchEntry entry;
    const bool led = list.GetEntries().GetCount() % 2 == 0;
    entry.flags = (led ? SchemaAnimation::kLedItem : 0) | WATCHENTRY_SHOWN;
    entry.component = item->object;
    entry.centreX = (extent.left + extent.right) / 2;
    entry.centreY = (extent.top + extent.bottom) / 2;
    entry.anchorX = extent.left;
    entry.anchorY = extent.top;
    entry.watchOffset = static_cast<uint16_t>(list.GetEntries().GetCount() * 2);
    if (!led) {
      fields.push_back(std::make_unique<ShowFieldItem>());
      fields.back()->dataType = kIecWord;
      fields.back()->y = -16;
      entry.shownField = fields.back().get();
    }
    list.AddEntry(&entry);
  }
  list.SetActive(1);
  GetWatchInfoManager().StoreAnimationPacket(packet);
  GetEnvironmentBlock().debug_win_num_fmt = 3;
  shown.Repaint();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    shown.view.GetAnimation().OnAnimationReady();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["items"] = list.GetEntries().GetCount();
  list.RemoveAll();
}
BENCHMARK(BM_AnimationRedraw)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
