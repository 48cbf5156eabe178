// The geometry of the print preview window: its page slots (up to 16 pages of the
// working metrics, 100 dots apart), the mapping of printer dots onto the window,
// either fitted to it or at a zoom factor with scroll bars, the scroll ranges and
// what a thumb drag scrolls. The preview window owns one; it knows no window.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Geometry.h"
#include "platform/Mapping.h"

class PageMetrics;

struct ScrollRange {
  int32_t minimum = 0;
  int32_t maximum = 0;
  bool operator==(const ScrollRange&) const = default;
};

// The result of a thumb drag on one axis: the content moves by `shift` pixels and
// the strip of `stripLength` pixels from `stripStart` (counted from the top or left
// edge) is painted again.
struct ThumbScroll {
  int32_t shift = 0;
  int32_t stripStart = 0;
  int32_t stripLength = 0;
  bool operator==(const ThumbScroll&) const = default;
};

class PreviewGeometry {
 public:
  static constexpr int kMaxSlots = 16;
  static constexpr int32_t kSlotFrame = 10;  // a slot is the page plus this
  static constexpr int32_t kSlotGap = 100;
  static constexpr int32_t kFitMargin = 40;

  int GetFitView() const { return fitView_; }
  void SetFitView(int fit) { fitView_ = fit; }
  // 1, 2, 4, 8 or 16; another number is refused (0, nothing changes).
  int SetPagesPerView(int pages);
  int GetPagesPerView() const { return pagesPerView_; }
  void SetTileCount(int count) { tileCount_ = count; }
  int GetTileCount() const { return tileCount_; }
  void SetFirstPage(int page) { firstPage_ = page; }
  int GetFirstPage() const { return firstPage_; }
  void SetSheetCount(int count) { sheetCount_ = count; }
  int GetSheetCount() const { return sheetCount_; }
  void SetZoom(float zoom) { zoom_ = zoom; }
  float GetZoom() const { return zoom_; }
  void SetClientSize(platform::Size size) { client_ = size; }
  platform::Size GetClientSize() const { return client_; }
  void SetScrollPositions(platform::Point positions) { scroll_ = positions; }
  platform::Point GetScrollPositions() const { return scroll_; }

  // Lays the slots of the pages per view out for the working metrics' physical page
  // and answers their total extent (the largest right and bottom).
  platform::Size LayoutSlots(const PageMetrics& metrics);
  // Slot 0 to 15 of the last layout.
  platform::Rect GetSlot(int index) const;

  // The screen's pixels per mm from its resolution and size in millimetres, and the
  // printer's dots per mm from the device metrics' printable area; each axis and
  // the smaller of the two.
  void ComputeDeviceFactors(platform::Size screenPixels, platform::Size screenMm, const PageMetrics& deviceMetrics);
  float GetScreenDotsPerMm() const { return screenDotsPerMm_; }
  float GetPrinterDotsPerMm() const { return printerDotsPerMm_; }

  // The mapping of the total extent of the slots onto the client area: fitted with a
  // margin of 40 pixels, or at the real size on screen times the zoom, centred and
  // shifted by the scroll positions.
  platform::Mapping ComputePreviewMapping(platform::Size total) const;
  // The scroll ranges of the zoom mode under that mapping: symmetric around 0 (the
  // centred view) where the pages pass the window, 0..0 where they fit and in the fit
  // mode.
  std::array<ScrollRange, 2> ComputeScrollRanges(platform::Size total, const platform::Mapping& mapping) const;

  // A thumb drag from `from` to `to` on an axis whose client extent is `clientExtent`
  // pixels (line and page requests do not scroll).
  static ThumbScroll ThumbDrag(int32_t from, int32_t to, int32_t clientExtent);

 private:
  int fitView_ = 1;
  int pagesPerView_ = 0;
  int tileCount_ = 0;
  int firstPage_ = 0;
  int sheetCount_ = 0;
  float zoom_ = 2.0f;
  std::array<platform::Rect, kMaxSlots> slots_{};
  platform::Size client_;
  platform::Point scroll_;
  float screenDotsPerMmX_ = 0, screenDotsPerMmY_ = 0, screenDotsPerMm_ = 0;
  float printerDotsPerMmX_ = 0, printerDotsPerMmY_ = 0, printerDotsPerMm_ = 0;
};
