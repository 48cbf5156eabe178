/*
 * Measures and draws a balloon tip: a rounded box with a pointer at the window's top left corner
 * and centred lines of text. Measuring and painting select the same font and store the text's
 * extent, which places the lines. The device context gets its font and text settings back
 * afterwards.
 */
#include "qzstudio/controls/BalloonModel.h"

#include <vector>

#include "qzstudio/core/GlobalObjects.h"

namespace {

using platform::Point;
using platform::Rect;

constexpr int32_t kCorner = 16;
constexpr int kPlacementCentred = 5;  // the text block centred on its anchor
// The pointer: its tip at the window's corner, its foot on the box's top edge.
const std::vector<Point> kPointer = {{0, 0}, {20, 31}, {40, 31}};

}  // namespace

// Without a descriptor, or when the font cannot be selected, the context keeps the font it had.
void BalloonModel::SelectTextFont(platform::DeviceContext& dc) {
  const FontDescriptor* descriptor = GetDefaultFontDescriptor(2);
  if (descriptor != nullptr && font_.Select(descriptor) != 0) dc.SelectFont(*font_.GetFont());
}

platform::Size BalloonModel::MeasureText(platform::DeviceContext& dc) {
  const platform::Font previous = dc.State().font;
  SelectTextFont(dc);
  extent_ = dc.MeasureTextBlock(text_);
  dc.SelectFont(previous);
  return extent_;
}

// Leaves the top 31 pixels to the pointer: a client area of 200 by 100 gives the box {1, 31, 198,
// 98}.
Rect BalloonModel::Box(const Rect& client) { return Rect{1, 31, client.right - 2, client.bottom - 2}; }

void BalloonModel::Paint(platform::DeviceContext& dc, const Rect& client) {
  const Rect box = Box(client);
  PaintShape(dc, box);
  PaintText(dc, box);
}

void BalloonModel::PaintShape(platform::DeviceContext& dc, const Rect& box) {
  const platform::Pen outline{platform::PenStyle::kSolid, 0, kOutlineColor};
  platform::ScopedBrush fill(dc, platform::Brush::Solid(kFillColor));
  platform::ScopedPen pen(dc, outline);
  dc.RoundRect(box, kCorner, kCorner);
  // The pointer's inside covers the box's top edge where it joins.
  dc.SelectPen(platform::Pen{platform::PenStyle::kSolid, 0, kFillColor});
  dc.Polygon(kPointer);
  // The outline runs from foot to tip to foot and leaves out the base, so pointer and box look
  // like one shape.
  dc.SelectPen(outline);
  dc.MoveTo(kPointer[2]);
  dc.LineTo(kPointer[0]);
  dc.LineTo(kPointer[1]);
}

void BalloonModel::PaintText(platform::DeviceContext& dc, const Rect& box) {
  const Point anchor{(box.right - box.left) / 2, (box.bottom - box.top) / 2 + 40};
  const platform::Font previous = dc.State().font;
  SelectTextFont(dc);
  // Measured again here, so painting does not depend on an earlier MeasureText.
  extent_ = dc.MeasureTextBlock(text_);
  const int32_t lineHeight = dc.GetTextMetrics().height;
  const platform::BackgroundMode mode = dc.SetBackgroundMode(platform::BackgroundMode::kOpaque);
  const platform::Color background = dc.SetBackgroundColor(kFillColor);
  const platform::Color color = dc.SetTextColor(kTextColor);
  int index = 0;
  for (std::string_view line : platform::SplitTextLines(text_)) {
    Rect block;
    Rect lineBox;
    FontCache::PlaceText(&block, &lineBox, anchor, extent_, index++, lineHeight, kPlacementCentred);
    dc.DrawText(line, lineBox, platform::TextAlign::kLeft);
  }
  dc.SetTextColor(color);
  dc.SetBackgroundColor(background);
  dc.SetBackgroundMode(mode);
  dc.SelectFont(previous);
}

// The area reaches kMouseMargin beyond the client area on each side; its left and top edges count
// as inside, its right and bottom edges do not.
bool BalloonModel::KeepsOpen(Point point, const Rect& client) {
  return point.x >= client.left - kMouseMargin && point.x < client.right + kMouseMargin &&
         point.y >= client.top - kMouseMargin && point.y < client.bottom + kMouseMargin;
}
