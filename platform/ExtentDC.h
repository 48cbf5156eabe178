// A device context that draws nothing and gathers the extent of what is drawn on it:
// the smallest rectangle that holds every point of every line, shape, text, picture
// and pixel, with its right and bottom edges included (a line from (0, 0) to (8, 0)
// has the extent (0, 0, 8, 0)). An arc counts only the part of its ellipse that it
// draws, a pie that part and the centre. Texts measure as RecordingDC measures them.
// Pen widths, clipping and the mapping of a surface do not count.
#pragma once

#include <optional>

#include "platform/DeviceContext.h"

namespace platform {

class ExtentDC : public DeviceContext {
 public:
  // Nothing until something is drawn.
  const std::optional<Rect>& Extent() const { return extent_; }

  Point MoveTo(Point to) override;
  void LineTo(Point to) override;
  void Polyline(const std::vector<Point>& points) override;
  void Rectangle(const Rect& rect) override;
  void RoundRect(const Rect& rect, int32_t ellipseWidth, int32_t ellipseHeight) override;
  void Ellipse(const Rect& rect) override;
  void Polygon(const std::vector<Point>& points) override;
  void FillRect(const Rect& rect, const Brush& brush) override;
  void Arc(const Rect& box, Point start, Point end) override;
  void Pie(const Rect& box, Point start, Point end) override;
  void TextOut(Point at, std::string_view text) override;
  void DrawText(std::string_view line, const Rect& rect, TextAlign align) override;
  Size MeasureString(std::string_view line) override;
  TextMetrics GetTextMetrics() override;
  void DrawBitmap(const Bitmap& bitmap, const Rect& destination, BlitOp op) override;
  void SetPixel(Point at, Color color) override;

 protected:
  void StateChanged(StateItem) override {}

 private:
  void Take(Point p);
  // A rectangle of the GDI kind: its right and bottom edges lie outside it.
  void TakeArea(const Rect& rect);
  void TakeArc(const Rect& box, Point start, Point end);

  Point position_;
  std::optional<Rect> extent_;
};

}  // namespace platform
