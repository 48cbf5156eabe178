// The pie chart: slices in degrees, each with its colour, the colour of its
// percentage and an optional legend line, under an optional title. The user turns
// the pie by dragging it sideways, one degree per pixel, rightwards clockwise.
//
// Angles: 0 points straight up from the centre and angles grow clockwise. The
// pie's square sits at the bottom of the client area below twice the title's
// height, centred horizontally. Slices follow each other from the start angle;
// sizes are not limited, so slices of more than 360 degrees in all overlap. A slice
// of more than 25 degrees shows its percentage; a legend line stacks a square of
// the slice's colour at the top right with the text left of it. Colours are
// 0x00BBGGRR.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/SystemColors.h"

struct PieSlice {
  platform::Color color;
  platform::Color labelColor;
  int32_t size;  // degrees
  std::string legend;
};

class PieChartModel {
 public:
  static constexpr platform::Color kBackgroundColor = 0xFF0000;  // the disc where no slice is
  static constexpr platform::Color kLineColor = 0x000000;
  static constexpr int32_t kLabelMinimum = 25;  // a slice needs more degrees for its percentage

  static platform::Font TitleFont() { return platform::Font{"Arial", 15}; }
  static platform::Font LabelFont() { return platform::Font{"Arial", 13}; }

  // 1, or 0 (the chart as it was) when the slice cannot be stored.
  int AddPiece(platform::Color color, platform::Color labelColor, int32_t size, std::string_view legend);
  void RemoveAllPieces() { slices_.clear(); }
  const std::vector<PieSlice>& Slices() const { return slices_; }
  void SetTitle(std::string_view title) { title_ = title; }
  const std::string& GetTitle() const { return title_; }

  // Places the pie in the client area, measuring the title on `dc`.
  void Layout(platform::DeviceContext& dc, const platform::Rect& client);
  bool HasLayout() const { return pie_.Width() > 0; }
  const platform::Rect& PieRect() const { return pie_; }
  int32_t TitleHeight() const { return titleHeight_; }

  int32_t StartAngle() const { return startAngle_; }
  // The point at `angle` on the circle, or at `radiusRatio` of the radius;
  // coordinates cut toward zero.
  platform::Point PointFor(int32_t angle, double radiusRatio = 1.0) const;

  // The whole chart over the button face, in the system colours.
  void Paint(platform::DeviceContext& dc, const platform::Rect& client, platform::SysColorSource colors) const;

  void BeginDrag(platform::Point at);
  // Turns the pie by the horizontal move; false when no drag is under way.
  bool DragTo(platform::Point at);
  // False when no drag was under way.
  bool EndDrag();
  bool IsDragging() const { return dragging_; }

 private:
  platform::Point Centre() const;
  // The slice's radii, its legend line (when it has one) and its percentage.
  void PaintSliceMarks(platform::DeviceContext& dc, const platform::Rect& client, const PieSlice& slice,
                       int32_t endAngle, platform::Point from, platform::Point to, int* legendIndex,
                       platform::SysColorSource colors) const;

  std::vector<PieSlice> slices_;
  std::string title_;
  int32_t startAngle_ = 0;
  int32_t titleHeight_ = 0;
  platform::Rect pie_;
  bool dragging_ = false;
  platform::Point dragPoint_;
};
