// A print engine and a printing render of sheets given in code, which record what
// the layout asks of them, and an engine ready to print with the report drawing's
// header lines.
#pragma once

#include <string>
#include <vector>

#include "platform/MappedDeviceContext.h"
#include "qzstudio/report/PrintEngineLink.h"
#include "qzstudio/report/ReportContext.h"
#include "qzstudio/report/ReportDrawer.h"
#include "qzstudio/report/kQPrintingRender.h"

// The defaulted comparison covers position, text and line height together, so a test can compare a
// whole vector of expected lines at once.
struct HeaderLine {
  platform::Point at;
  std::string text;
  int32_t lineHeight;
  bool operator==(const HeaderLine&) const = default;
};

// The test sets ready and magnify before a call and reads headers and pageInfos after it. Header
// lines are recorded here without touching the device context, so they add nothing to the calls a
// recording device keeps.
class FakeEngine : public PrintEngineLink {
 public:
  bool ArePagesReady() const override { return ready; }
  int GetMagnifyMode() const override { return magnify; }
  ReportTemplate* GetReportTemplate() override { return nullptr; }
  void DrawHeaderText(platform::DeviceContext&, platform::Point at, std::string_view text,
                      int32_t lineHeight) override {
    // The text is copied because a string_view does not own its characters, and the record is read
    // after the call has returned.
    headers.push_back(HeaderLine{at, std::string(text), lineHeight});
  }
  void PostPageInfo(const PageLayoutInfo&) override { ++pageInfos; }

  bool ready = true;
  int magnify = 1;
  std::vector<HeaderLine> headers;
  int pageInfos = 0;
};

// Pages ready, magnify mode 1, the header lines drawn by the report drawing.
class ReadyEngine : public PrintEngineLink {
 public:
  bool ArePagesReady() const override { return true; }
  int GetMagnifyMode() const override { return 1; }
  // The template belongs to the drawing member, so the returned pointer is valid just as long as
  // this engine lives.
  ReportTemplate* GetReportTemplate() override { return &drawing.GetTemplate(); }
  void DrawHeaderText(platform::DeviceContext& dc, platform::Point at, std::string_view text,
                      int32_t lineHeight) override {
    drawing.DrawHeaderText(dc, at, text, lineHeight);
  }
  ReportDrawer drawing;
};

// What one RenderPage call received. FakeRender fills sheet from the layout's currentTile, or -1
// without a layout, and leaves rect empty when a null rectangle is passed.
struct RenderedPage {
  int sheet;
  int mode;
  platform::Rect rect;
  platform::Mapping mapping;
};

// Replaces the sheet source and the drawing of a sheet, while the layout, printing and preview
// code inherited from kQPrintingRender runs as it is. Tests thus see which pages that code asks
// for, and with which mapping.
class FakeRender : public kQPrintingRender {
 public:
  int GetSheetCount() const override { return static_cast<int>(sheets.size()); }
  bool GetSheetPage(int index, SheetPageInfo* page) const override {
    // A negative or too large index returns false and leaves *page untouched.
    if (index < 0 || index >= GetSheetCount()) return false;
    *page = sheets[static_cast<std::size_t>(index)];
    return true;
  }
  int RenderPage(PageLayoutInfo* layout, platform::DeviceContext& dc, const platform::Rect* rect, ReportElement*,
                 ReportContext&, int mode) override {
    // The mapping is taken during the call, because the caller may restore its own mapping
    // afterwards. On a context that is not a MappedDeviceContext a default mapping is recorded
    // instead.
    auto* mapped = dynamic_cast<platform::MappedDeviceContext*>(&dc);
    rendered.push_back(RenderedPage{layout ? layout->currentTile : -1, mode, rect ? *rect : platform::Rect{},
                                    mapped ? mapped->GetMapping() : platform::Mapping{}});
    return 1;
  }

  void AddSheet(const char* name, platform::Size extent, bool included = true) {
    // The file name is derived from the sheet name and the date is fixed, so header texts are
    // predictable: "Main" gives "Main.fbd".
    sheets.push_back(SheetPageInfo{included, extent, name, std::string(name) + ".fbd", "14/12/2026 04:12:40"});
  }

  std::vector<SheetPageInfo> sheets;
  std::vector<RenderedPage> rendered;
};

// Starts and ends share one list, so their order and pairing can be checked as well as their
// number.
class RecordedPages : public PrinterPages {
 public:
  void StartPage() override { events.push_back("start"); }
  void EndPage() override { events.push_back("end"); }
  std::vector<std::string> events;
};

#ifdef QZ_DATA_DIR
// The sheet file of one of the build's sample projects.
inline std::string SampleSheet(const std::string& name) {
  // For example, "blinker" gives samples/blinker/blinker.dfb below QZ_DATA_DIR.
  return std::string(QZ_DATA_DIR) + "/samples/" + name + "/" + name + ".dfb";
}
#endif
