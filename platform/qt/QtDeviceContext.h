// The device context over a QPainter: draws on whatever the painter paints (a
// QImage, a widget, a PDF or a printer), in the painter's coordinate system.
//
// Shapes are drawn without antialiasing, so a width-0 pen is one pixel wide and
// rectangles cover the same pixels as the GDI rules say. Raster operations other
// than copy work on raster surfaces (images, widgets); vector surfaces draw them as
// copies. Face names are substituted (SubstituteFontFace); a positive font height
// is matched to the face's line height, a negative one to its em size. Texts are
// the system's 8-bit text and are converted at this edge.
//
// A clip the painter already has when the context is made stays in force: the
// context's own clip rectangle narrows it, and clearing the clip goes back to it.
// Pixels set on a 32-bit image the painter paints without a transform are written
// straight into the image.
#pragma once

#include <memory>

#include "platform/DeviceContext.h"

class QPainter;

namespace platform {

class QtDeviceContext : public DeviceContext {
 public:
  // The painter must be active and outlive the context; its pen, brush, font and
  // composition mode are taken over from the context's state at once.
  // Its transform stays as it is while the context draws.
  explicit QtDeviceContext(QPainter& painter);
  ~QtDeviceContext() override;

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
  // The logical resolution of the painter's device.
  int32_t GetVerticalResolution() override;

 protected:
  void StateChanged(StateItem item) override;

 private:
  // Strokes with the pen; a dotted pen on an opaque background strokes its gaps too.
  template <class Draw>
  void Stroke(Draw draw);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
