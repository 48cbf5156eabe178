// The geometry of one printed page in the printer's device units (dots), with the
// origin at the top-left corner of the printable area: the physical sheet, the
// printable area and its size in millimetres, the margins, the division of the page
// into cells (the arrangement: documents per page) and, in each cell, the drawing
// area left when the 20 mm band of the page headers is taken off its bottom.
//
// Computed in single precision; every conversion to whole dots truncates toward
// zero. The defaults are an A4 sheet in landscape at 300 dots per inch.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Geometry.h"

// A float converted to whole dots, truncated toward zero.
inline int32_t TruncToDots(float v) { return static_cast<int32_t>(v); }

class PageMetrics {
 public:
  static constexpr int kMaxCells = 8;
  static constexpr float kHeaderBandMm = 20.0f;

  PageMetrics();

  // Each stores its values and recomputes the layout.
  void SetMode(int mode);
  // 1, 2, 4, 6 or 8 cells; another number is refused (0, nothing changes).
  int SetArrangement(int cells);
  // Sizes of the physical sheet and the printable area in dots and the printable
  // area in millimetres; a size that is not positive is refused (0, nothing changes).
  int SetDeviceGeometry(platform::Size physical, platform::Size printable, platform::Size printableMm);
  // Margins in millimetres from the edges of the physical sheet.
  void SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Space added around a sheet's extent before it is fitted on a page; no recomputation.
  void SetBorders(platform::Point leftTop, platform::Point rightBottom);

  int GetMode() const { return mode_; }
  void GetBorders(platform::Point* leftTop, platform::Point* rightBottom) const;
  // The width and height that the borders add to an extent.
  platform::Size GetBorderSize() const;
  platform::Size GetPhysicalSize() const { return physical_; }
  platform::Size GetPrintableSize() const { return printable_; }
  platform::Size GetPrintableSizeMm() const { return printableMm_; }
  int GetArrangement() const { return arrangement_; }
  float GetDotsPerMmX() const { return dotsPerMmX_; }
  float GetDotsPerMmY() const { return dotsPerMmY_; }
  float GetLeftMarginDots() const { return leftMarginDots_; }
  float GetTopMarginDots() const { return topMarginDots_; }
  // Cells and drawing areas 0 to 7 (an empty rectangle for another index).
  platform::Rect GetCell(int index) const;
  platform::Rect GetDrawingArea(int index) const;
  // The four band sizes in dots (left, top, right, bottom), truncated.
  std::array<int32_t, 4> GetBandSizes() const;
  // Half the unprintable size as (x, y, -x, -y): added to a page rectangle it places
  // the printable area inside the drawn physical sheet.
  platform::Rect GetHalfUnprintable() const;

  // The millimetres that `scale` device units cover on paper when `dots` dots span
  // `mm` millimetres.
  static float SizeInMm(float scale, int32_t dots, int32_t mm);

 private:
  void Recompute();
  void TraceSummary() const;

  int mode_ = 0;
  float dotsPerMmX_ = 0, dotsPerMmY_ = 0;
  float leftMarginDots_ = 0, rightMarginDots_ = 0, topMarginDots_ = 0, bottomMarginDots_ = 0;
  float unprintableX_ = 0, unprintableY_ = 0;
  std::array<float, 4> bandMm_{};
  std::array<float, 4> bandDots_{};
  platform::Size physical_{3507, 2480};
  platform::Point borderLeftTop_, borderRightBottom_;
  platform::Size printable_{3249, 2351};
  platform::Size printableMm_{275, 199};
  int arrangement_ = 1;
  int32_t marginLeftMm_ = 0, marginTopMm_ = 0, marginRightMm_ = 0, marginBottomMm_ = 0;
  std::array<platform::Rect, kMaxCells> cells_{};
  std::array<platform::Rect, kMaxCells> drawingAreas_{};
};
