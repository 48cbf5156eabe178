// A device context that draws through another one under a mapping (platform/Mapping.h):
// every coordinate it is given is logical and reaches the device context beneath in
// device pixels. Pen widths scale with the horizontal ratio (width 0 stays one pixel
// wide) and font heights with the vertical one (never to 0 from a non-zero height);
// measurements come back in logical units. The mapping is part of the state that
// SaveState and RestoreState keep.
//
// The view, the printed page and the rulers draw through one of these, so a point is
// drawn where the same mapping says it is hit.
#pragma once

#include <memory>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/Mapping.h"

namespace platform {

class MappedDeviceContext : public DeviceContext {
 public:
  // Draws through `device`, which must outlive this context; identity mapping.
  explicit MappedDeviceContext(DeviceContext& device);
  // The same, owning the device context.
  explicit MappedDeviceContext(std::unique_ptr<DeviceContext> device);
  ~MappedDeviceContext() override;

  void SetMapping(const Mapping& mapping);
  const Mapping& GetMapping() const { return mapping_; }
  // One logical unit a pixel, both origins 0.
  void ResetMapping() { SetMapping(Mapping{}); }
  DeviceContext& Device() { return device_; }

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
  int32_t GetVerticalResolution() override { return device_.GetVerticalResolution(); }

 protected:
  void StateChanged(StateItem item) override;
  void StateSaved(int depth) override;
  void StateRestored(int depth) override;

 private:
  Point ToDevice(Point p) const { return LogicalToDevice(mapping_, p); }
  Rect ToDevice(const Rect& r) const;
  std::vector<Point> ToDevice(const std::vector<Point>& points) const;

  std::unique_ptr<DeviceContext> owned_;
  DeviceContext& device_;
  Mapping mapping_;
  std::vector<Mapping> saved_;
  Point position_;
};

}  // namespace platform
