// The base of everything the print engine prints or previews. It owns the page
// layout record and two page metrics (the working metrics with the margins and the
// arrangement, and the device metrics with the printer's raw geometry) and does the
// page layout arithmetic: how large a sheet is drawn on paper, into how many tiles
// it falls, how the surface is mapped for a preview slot or a printer page, and how
// a page is framed and headed. What a page shows comes from a derived render.
//
// One sheet makes one page: it is fitted, keeping its aspect ratio, into the drawing
// area of the first cell, centred there, with the four header lines under it.
// Coordinates are printer dots with the origin at the top left of the printable
// area; every operation takes a mode, 0 preview and 1 printer.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/MappedDeviceContext.h"
#include "qzstudio/report/PageLayoutInfo.h"
#include "qzstudio/report/PageMetrics.h"
#include "qzstudio/report/PreviewGeometry.h"

class PrintEngineLink;
class ReportElement;
struct ReportContext;

// What a render tells of one of its sheets.
struct SheetPageInfo {
  bool included = true;   // shown in the preview and printed
  platform::Size extent;  // the sheet's size in sheet units
  std::string sheetName;
  std::string fileName;
  std::string dateText;
};

// The sheet each slot of a preview shows, -1 for an empty slot.
using PreviewSheets = std::array<int, PreviewGeometry::kMaxSlots>;

// Where the pages of a print job start and end (the printer or a PDF file).
class PrinterPages {
 public:
  virtual ~PrinterPages() = default;
  virtual void StartPage() = 0;
  virtual void EndPage() = 0;
};

class kQPrintingRender {
 public:
  static constexpr platform::Color kPreviewBackground = platform::MakeColor(200, 200, 200);
  static constexpr platform::Color kPrintableFrame = platform::MakeColor(128, 128, 64);
  static constexpr platform::Color kCellFrame = platform::MakeColor(192, 192, 192);
  static constexpr platform::Color kSheetFrame = platform::MakeColor(0, 0, 128);
  static constexpr int32_t kShadowOffset = 40;

  kQPrintingRender() = default;
  virtual ~kQPrintingRender() = default;
  kQPrintingRender(const kQPrintingRender&) = delete;
  kQPrintingRender& operator=(const kQPrintingRender&) = delete;

  void SetEngine(PrintEngineLink* engine) { engine_ = engine; }
  PrintEngineLink* GetEngine() const { return engine_; }
  void SetPreview(PreviewGeometry* preview) { preview_ = preview; }
  PreviewGeometry* GetPreview() const { return preview_; }
  PageMetrics& GetMetrics() { return metrics_; }
  PageMetrics& GetDeviceMetrics() { return deviceMetrics_; }
  PageLayoutInfo& GetLayout() { return layout_; }

  // The sheets of the render, in print order.
  virtual int GetSheetCount() const { return 0; }
  // False when there is no such sheet or it has nothing to draw with.
  virtual bool GetSheetPage(int index, SheetPageInfo* page) const {
    (void)index;
    (void)page;
    return false;
  }

  virtual int AttachPreview(PreviewGeometry* preview) {
    (void)preview;
    return 1;
  }
  virtual int PrepareSheets(PreviewGeometry* preview) {
    (void)preview;
    return 1;
  }
  virtual int BeginPage(ReportContext& context, int mode) {
    (void)context;
    (void)mode;
    return 1;
  }
  virtual int EndPage(ReportContext& context, int mode) {
    (void)context;
    (void)mode;
    return 1;
  }
  // The data rows of a report's detail bands: the first, then each next; 0 when there is none.
  virtual int BeginDetail(int reserved, ReportContext& context, int mode) {
    (void)reserved;
    (void)context;
    (void)mode;
    return 0;
  }
  virtual int NextDetail(int reserved, ReportContext& context, int mode) {
    (void)reserved;
    (void)context;
    (void)mode;
    return 0;
  }
  virtual int IsTileUseful(int reserved, const platform::Rect& tile) {
    (void)reserved;
    (void)tile;
    return 0;
  }
  // Draws the page of sheet layout->currentTile into `rect`; called with no layout and
  // a report label to answer the label's field into context.fieldValue.
  virtual int RenderPage(PageLayoutInfo* layout, platform::DeviceContext& dc, const platform::Rect* rect,
                         ReportElement* element, ReportContext& context, int mode) {
    (void)layout;
    (void)dc;
    (void)rect;
    (void)element;
    (void)context;
    (void)mode;
    return 0;
  }

  // BeginPage, RenderPage and EndPage in turn; the result of RenderPage.
  int RenderWholePage(PageLayoutInfo& layout, platform::DeviceContext& dc, const platform::Rect& rect,
                      ReportContext& context, int mode);

  // The millimetres the magnify mode makes 64 sheet units on paper (0: one dot a unit).
  static float MagnifyTargetMm(int magnifyMode);
  // The scale (printer dots per sheet unit) and the tiles of the sheet whose extent is
  // in layout.sheetExtent; answers the scale.
  float ComputeSheetLayout(PageLayoutInfo& layout, int magnifyMode);
  // `size` fitted into `rect` keeping its aspect ratio; the rectangle's width and
  // height go to `cw` and `ch`.
  static platform::Size FitSizeInto(const platform::Rect& rect, platform::Size size, float* cw = nullptr,
                                    float* ch = nullptr);

  // The tile walk over the sheet, row by row.
  static void ResetTiles(PageLayoutInfo& layout);
  static int NextTile(PageLayoutInfo& layout);
  static void PositionTile(int n, PageLayoutInfo& layout);
  void CountUsefulTiles(PageLayoutInfo& layout);

  // Draws the visible pages of a preview paint (mode 0) onto `dc`, whose device is
  // the preview's off-screen image: the background, then every slot; answers the last
  // RenderPage result.
  int DrawPreviewPages(platform::MappedDeviceContext& dc, PreviewGeometry& preview, int mode, PageLayoutInfo& layout);
  // The parts of a preview paint. LayOutPreview lays the slots out, keeps the preview
  // mapping in the layout record (and answers it) and, once the pages are ready, posts
  // the tile figures. GetPreviewSheets: the included sheets from the first shown page on,
  // one a slot. DrawPreviewSlot draws slot `slot` under `mapping` (its shadow, paper and
  // frames) with the page of sheet `sheet` (none for -1, or before the pages are ready);
  // answers the RenderPage result, 0 without a page.
  platform::Mapping LayOutPreview(PreviewGeometry& preview, PageLayoutInfo& layout);
  PreviewSheets GetPreviewSheets(const PreviewGeometry& preview) const;
  int DrawPreviewSlot(platform::MappedDeviceContext& dc, PreviewGeometry& preview, int slot, int sheet, int mode,
                      PageLayoutInfo& layout, const platform::Mapping& mapping);
  // Prints sheet `index` as one printer page (mode 1); 0 when the pages are not ready,
  // the index has no sheet or the sheet is not included, else the RenderPage result.
  int PrintSheetPage(platform::MappedDeviceContext& dc, PrinterPages& pages, int index, ReportContext& context,
                     int mode, PageLayoutInfo& layout);

 private:
  bool PagesReady() const;
  platform::Size BorderedExtent(const PageLayoutInfo& layout) const;
  platform::Rect ApplySlotMapping(platform::MappedDeviceContext& dc, const platform::Rect& slot, int cell,
                                  const platform::Mapping& mapping) const;
  void PlaceSheet(platform::MappedDeviceContext& dc, const platform::Rect& target, platform::Size extent) const;
  void DrawPageHeaders(platform::DeviceContext& dc, const platform::Rect& slot, int cell, int mode,
                       const SheetPageInfo& page) const;
  // The shadow, paper, printable area, cells and drawing areas of one slot.
  void DrawPageSlot(platform::DeviceContext& dc, const platform::Rect& slot, int mode) const;
  int RenderPlacedSheet(platform::MappedDeviceContext& dc, int index, platform::Size extent, ReportContext& context,
                        int mode, PageLayoutInfo& layout);

  PageLayoutInfo layout_;
  PrintEngineLink* engine_ = nullptr;
  PreviewGeometry* preview_ = nullptr;
  PageMetrics metrics_;
  PageMetrics deviceMetrics_;
};
