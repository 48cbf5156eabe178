/*
 * Repeats drawing calls on the device context beneath after passing their coordinates through the
 * mapping. Pen, font, brush, clip and the other state stay in this context in logical form, and
 * StateChanged sends each item on, converted where it has a length or position. The two therefore
 * agree only while changes go through this context. Measurements take the reverse path, from
 * device pixels back to logical units.
 */
#include "platform/MappedDeviceContext.h"

#include <utility>

namespace platform {

namespace {

int32_t Magnitude(int32_t v) { return v < 0 ? -v : v; }

// A length scaled by the magnitudes of an axis' extents.
int32_t ScaleLength(int32_t length, int32_t to, int32_t from) {
  // Extents enter by magnitude, so a mirrored axis (extents of opposite sign) leaves the sign of
  // the length alone.
  return ScaleRounded(length, Magnitude(to), Magnitude(from));
}

}  // namespace

MappedDeviceContext::MappedDeviceContext(DeviceContext& device) : device_(device) {
  // Sends the whole initial state down, so the device starts from this context's values and not
  // from whatever was selected in it before.
  for (StateItem item : kAllStateItems) StateChanged(item);
}

MappedDeviceContext::MappedDeviceContext(std::unique_ptr<DeviceContext> device)
    : owned_(std::move(device)), device_(*owned_) {
  for (StateItem item : kAllStateItems) StateChanged(item);
}

MappedDeviceContext::~MappedDeviceContext() = default;

void MappedDeviceContext::SetMapping(const Mapping& mapping) {
  mapping_ = mapping;
  // Only these three items are converted through the mapping, so only they must be sent again.
  // mapping_ is assigned first because StateChanged reads it.
  for (StateItem item : {StateItem::kPen, StateItem::kFont, StateItem::kClip}) StateChanged(item);
}

void MappedDeviceContext::StateChanged(StateItem item) {
  const DeviceState& s = State();
  switch (item) {
    case StateItem::kPen: {
      Pen pen = s.pen;
      pen.width = ScaleLength(pen.width, mapping_.viewportExtent.cx, mapping_.windowExtent.cx);
      device_.SelectPen(pen);
      return;
    }
    case StateItem::kFont: {
      Font font = s.font;
      font.height =
          ScaleRounded(font.height, Magnitude(mapping_.viewportExtent.cy), Magnitude(mapping_.windowExtent.cy));
      // Keeps a tiny font from becoming height 0, with its sign: -12 at 3 pixels per 100 units is
      // -0.36, rounds to 0 and is sent as -1.
      if (font.height == 0 && s.font.height != 0) font.height = s.font.height < 0 ? -1 : 1;
      device_.SelectFont(font);
      return;
    }
    case StateItem::kClip:
      if (s.clip) {
        device_.SetClipRect(ToDevice(*s.clip));
      } else {
        device_.ClearClip();
      }
      return;
    case StateItem::kBrush: device_.SelectBrush(s.brush); return;
    case StateItem::kTextColor: device_.SetTextColor(s.textColor); return;
    case StateItem::kBackgroundColor: device_.SetBackgroundColor(s.backgroundColor); return;
    case StateItem::kBackgroundMode: device_.SetBackgroundMode(s.backgroundMode); return;
    case StateItem::kRasterOp: device_.SetRasterOp(s.rasterOp); return;
  }
}

void MappedDeviceContext::StateSaved(int /*depth*/) { saved_.push_back(mapping_); }

void MappedDeviceContext::StateRestored(int depth) {
  // `depth` is the index of the save to return to, and must be below the number of saves held.
  // With three saved, depth 1 takes saved_[1] and leaves one entry, dropping the deeper ones too.
  // The mapping is put back before the base class runs, so that state sent down from there is
  // scaled by the restored mapping.
  mapping_ = saved_[static_cast<std::size_t>(depth)];
  saved_.resize(static_cast<std::size_t>(depth));
  DeviceContext::StateRestored(depth);
}

Rect MappedDeviceContext::ToDevice(const Rect& r) const {
  Rect d = LogicalToDevice(mapping_, r);
  // A mirrored axis reverses the edges: with a vertical viewport extent of -1, top 10 and bottom
  // 20 become -10 and -20, and are swapped to keep top above bottom.
  if (d.left > d.right) std::swap(d.left, d.right);
  if (d.top > d.bottom) std::swap(d.top, d.bottom);
  return d;
}

std::vector<Point> MappedDeviceContext::ToDevice(const std::vector<Point>& points) const {
  std::vector<Point> mapped;
  mapped.reserve(points.size());
  for (const Point& p : points) mapped.push_back(ToDevice(p));
  return mapped;
}

Point MappedDeviceContext::MoveTo(Point to) {
  device_.MoveTo(ToDevice(to));
  // Returns the previous position from the logical copy kept here; the device's own answer would
  // be in pixels.
  return std::exchange(position_, to);
}

void MappedDeviceContext::LineTo(Point to) {
  device_.LineTo(ToDevice(to));
  position_ = to;
}

void MappedDeviceContext::Polyline(const std::vector<Point>& points) { device_.Polyline(ToDevice(points)); }

void MappedDeviceContext::Rectangle(const Rect& rect) { device_.Rectangle(ToDevice(rect)); }

void MappedDeviceContext::RoundRect(const Rect& rect, int32_t ellipseWidth, int32_t ellipseHeight) {
  // Converted as a size, so the origins do not shift the ellipse; a mirrored axis would make it
  // negative, hence the magnitudes below.
  const Size corner = LogicalToDevice(mapping_, Size{ellipseWidth, ellipseHeight});
  device_.RoundRect(ToDevice(rect), Magnitude(corner.cx), Magnitude(corner.cy));
}

void MappedDeviceContext::Ellipse(const Rect& rect) { device_.Ellipse(ToDevice(rect)); }

void MappedDeviceContext::Polygon(const std::vector<Point>& points) { device_.Polygon(ToDevice(points)); }

void MappedDeviceContext::FillRect(const Rect& rect, const Brush& brush) { device_.FillRect(ToDevice(rect), brush); }

void MappedDeviceContext::Arc(const Rect& box, Point start, Point end) {
  device_.Arc(ToDevice(box), ToDevice(start), ToDevice(end));
}

void MappedDeviceContext::Pie(const Rect& box, Point start, Point end) {
  device_.Pie(ToDevice(box), ToDevice(start), ToDevice(end));
}

void MappedDeviceContext::TextOut(Point at, std::string_view text) { device_.TextOut(ToDevice(at), text); }

void MappedDeviceContext::DrawText(std::string_view line, const Rect& rect, TextAlign align) {
  device_.DrawText(line, ToDevice(rect), align);
}

Size MappedDeviceContext::MeasureString(std::string_view line) {
  const Size d = DeviceToLogical(mapping_, device_.MeasureString(line));
  return Size{Magnitude(d.cx), Magnitude(d.cy)};
}

TextMetrics MappedDeviceContext::GetTextMetrics() {
  const TextMetrics d = device_.GetTextMetrics();
  const auto vertical = [this](int32_t v) {
    return ScaleLength(v, mapping_.windowExtent.cy, mapping_.viewportExtent.cy);
  };
  // Each value is rounded by itself, so the sums may not hold: at two pixels per unit, height 2,
  // ascent 1 and descent 1 all become 1.
  return TextMetrics{vertical(d.height), vertical(d.ascent), vertical(d.descent),
                     ScaleLength(d.averageCharWidth, mapping_.windowExtent.cx, mapping_.viewportExtent.cx)};
}

void MappedDeviceContext::DrawBitmap(const Bitmap& bitmap, const Rect& destination, BlitOp op) {
  device_.DrawBitmap(bitmap, ToDevice(destination), op);
}

void MappedDeviceContext::SetPixel(Point at, Color color) { device_.SetPixel(ToDevice(at), color); }

}  // namespace platform
