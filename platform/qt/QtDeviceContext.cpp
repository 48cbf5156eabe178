/*
 * Draws GDI-style shapes, texts and bitmaps through a QPainter. StateChanged turns each change of
 * pen, brush, font, raster operation or clip into a painter setting, and the drawing calls rely on
 * those settings; a call that alters one for a moment puts it back before it returns. Outlined
 * shapes go through Stroke, which adds a second pass for dotted pens. Impl holds what the painter
 * does not: the current position, the clip in force, cached text measurements and the image memory
 * that SetPixel writes to.
 */
#include "platform/qt/QtDeviceContext.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QString>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/qt/QtBitmap.h"
#include "platform/qt/QtColor.h"
#include "platform/qt/QtFont.h"
#include "platform/qt/QtText.h"

namespace platform {

namespace {

QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// A stroked QRect covers one pixel more than its size; GDI shapes exclude the
// right and bottom edges.
QRect ToStrokedRect(const Rect& r) { return QRect(r.left, r.top, r.Width() - 1, r.Height() - 1); }

QPolygon ToQPolygon(const std::vector<Point>& points) {
  QPolygon polygon;
  polygon.reserve(static_cast<int>(points.size()));
  for (const Point& p : points) polygon.append(QPoint(p.x, p.y));
  return polygon;
}

QPen ToQPen(const Pen& pen) {
  if (pen.style == PenStyle::kNull) return QPen(Qt::NoPen);
  QPen qpen(ToQColor(pen.color));
  qpen.setWidth(pen.width);
  // A square cap would lengthen each dot by half a pen width at both ends and so close the gaps of
  // the one-on, one-off pattern below.
  qpen.setCapStyle(Qt::FlatCap);
  qpen.setJoinStyle(Qt::MiterJoin);
  if (pen.style == PenStyle::kDot) qpen.setDashPattern({1.0, 1.0});
  return qpen;
}

QBrush ToQBrush(const Brush& brush, Color background) {
  switch (brush.style) {
    case BrushStyle::kHollow: return QBrush(Qt::NoBrush);
    case BrushStyle::kPattern: {
      QImage tile(16, 8, QImage::Format_RGB32);
      const QRgb set = ToQColor(brush.color).rgb();
      const QRgb clear = ToQColor(background).rgb();
      for (int y = 0; y < 8; ++y) {
        // The highest of a row's 16 bits is its leftmost pixel: 0x8001 sets columns 0 and 15.
        // Clear bits take the background colour, so the tile covers what lies under it.
        for (int x = 0; x < 16; ++x) tile.setPixel(x, y, (brush.pattern[y] >> (15 - x)) & 1 ? set : clear);
      }
      return QBrush(tile);
    }
    case BrushStyle::kSolid: break;
  }
  return QBrush(ToQColor(brush.color));
}

QPainter::CompositionMode ToComposition(RasterOp op) {
  switch (op) {
    case RasterOp::kXorPen: return QPainter::RasterOp_SourceXorDestination;
    case RasterOp::kNotXorPen: return QPainter::RasterOp_NotSourceXorDestination;
    case RasterOp::kNot: return QPainter::RasterOp_NotDestination;
    case RasterOp::kCopyPen: break;
  }
  return QPainter::CompositionMode_SourceOver;
}

QPainter::CompositionMode ToComposition(BlitOp op) {
  switch (op) {
    case BlitOp::kSourceAnd: return QPainter::RasterOp_SourceAndDestination;
    case BlitOp::kSourceOr: return QPainter::RasterOp_SourceOrDestination;
    case BlitOp::kSourceXor: return QPainter::RasterOp_SourceXorDestination;
    case BlitOp::kSourceCopy: break;
  }
  return QPainter::CompositionMode_Source;
}

// Angle of the ray from the box's centre through a point, in degrees counter-clockwise
// from the positive x axis (the surface's y grows downward).
double RayAngle(const Rect& box, Point p) {
  const double cx = (box.left + box.right) / 2.0;
  const double cy = (box.top + box.bottom) / 2.0;
  // Subtracting p.y from cy turns the axis upward: in a box from 0,0 to 100,100 the point (50, 0)
  // gives atan2(50, 0), which is 90 degrees.
  return std::atan2(cy - p.y, p.x - cx) * 180.0 / std::numbers::pi;
}

// The counter-clockwise span from the ray through `start` to the ray through `end`,
// in sixteenths of a degree as QPainter takes it; equal rays span the full circle.
struct ArcSpan {
  int from;
  int length;
};

ArcSpan SpanOf(const Rect& box, Point start, Point end) {
  const double from = RayAngle(box, start);
  double span = RayAngle(box, end) - from;
  // Starting at the top (90) and ending at the right (0) gives -90, which becomes 270, the long
  // way round counter-clockwise. The result is then from 1440 and length 4320 in sixteenths.
  if (span <= 0) span += 360.0;
  return ArcSpan{static_cast<int>(std::lround(from * 16)), static_cast<int>(std::lround(span * 16))};
}

// The pixels of a 32-bit image, written without the painter.
struct DirectPixels {
  uchar* bits = nullptr;
  qsizetype bytesPerLine = 0;
  QRect bounds;

  // Grants access only where the painter's coordinates are the image's own and a pixel is one
  // 32-bit word. The answer is taken once, when the context is made, so the transform and the
  // image's memory must stay as they are while the context draws.
  static std::optional<DirectPixels> Of(QPainter& painter) {
    QPaintDevice* device = painter.device();
    if (device == nullptr || device->devType() != QInternal::Image) return std::nullopt;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied) {
      return std::nullopt;
    }
    if (!painter.deviceTransform().isIdentity()) return std::nullopt;
    return DirectPixels{image->bits(), image->bytesPerLine(), image->rect()};
  }
};

}  // namespace

struct QtDeviceContext::Impl {
  explicit Impl(QPainter& p)
      : painter(p), baseClip(p.hasClipping() ? std::optional<QRegion>(p.clipRegion()) : std::nullopt) {}
  QPainter& painter;
  // Where the next LineTo starts; only MoveTo and LineTo change it.
  Point position;
  FontLineHeights lineHeights;  // per drawn face
  // The clip the painter came with. It is not changed after construction, so ApplyClip can go back
  // to it.
  std::optional<QRegion> baseClip;
  std::optional<QRegion> clip;  // in force now: the base clip narrowed by the context's own
  // Empty when the surface does not qualify; SetPixel then goes through the painter.
  std::optional<DirectPixels> pixels;
  // The font measured last, its metrics and the sizes of the texts measured in it:
  // shaping is the dear part of measuring a text, and labels repeat their texts.
  struct MeasuredFont {
    QFont font;
    QFontMetrics metrics;
    std::unordered_map<std::string, Size> sizes;
    std::optional<TextMetrics> textMetrics;
  };
  std::optional<MeasuredFont> measured;

  // Starts a new cache when the painter's font is no longer the measured one, which drops the
  // sizes and metrics of the old font. The reference is therefore good only until a call after the
  // next font change.
  MeasuredFont& Measured() {
    const QFont& font = painter.font();
    if (!measured || !(measured->font == font))
      measured.emplace(MeasuredFont{font, QFontMetrics(font), {}, std::nullopt});
    return *measured;
  }

  // Starts from the base clip and not from the clip in force, so a second rectangle replaces the
  // first instead of narrowing it further. The result is kept as well as set, because SetPixel can
  // write past the painter and has to test it itself.
  void ApplyClip(const std::optional<Rect>& own) {
    clip = baseClip;
    if (own) clip = clip ? clip->intersected(ToQRect(*own)) : QRegion(ToQRect(*own));
    if (clip) {
      painter.setClipRegion(*clip);
    } else {
      painter.setClipping(false);
    }
  }
  bool Clipped(const QPoint& p) const { return clip && !clip->contains(p); }
};

QtDeviceContext::QtDeviceContext(QPainter& painter) : impl_(std::make_unique<Impl>(painter)) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  impl_->pixels = DirectPixels::Of(painter);
  // The loop below leaves out kClip, since the painter already clips to this region; SetPixel
  // needs to know it from the start too.
  impl_->clip = impl_->baseClip;
  for (StateItem item : {StateItem::kPen, StateItem::kBrush, StateItem::kFont, StateItem::kRasterOp}) {
    StateChanged(item);
  }
}

QtDeviceContext::~QtDeviceContext() = default;

void QtDeviceContext::StateChanged(StateItem item) {
  QPainter& painter = impl_->painter;
  const DeviceState& s = State();
  switch (item) {
    case StateItem::kPen: painter.setPen(ToQPen(s.pen)); break;
    case StateItem::kBrush:
    // A pattern brush has the background colour drawn into its tile, so a new background colour
    // has to rebuild the brush.
    case StateItem::kBackgroundColor: painter.setBrush(ToQBrush(s.brush, s.backgroundColor)); break;
    case StateItem::kFont: painter.setFont(ToQFont(s.font, impl_->lineHeights)); break;
    case StateItem::kRasterOp: painter.setCompositionMode(ToComposition(s.rasterOp)); break;
    case StateItem::kClip: impl_->ApplyClip(s.clip); break;
    case StateItem::kTextColor:
    case StateItem::kBackgroundMode: break;  // read when a text or a dotted line is drawn
  }
}

template <class Draw>
void QtDeviceContext::Stroke(Draw draw) {
  const DeviceState& s = State();
  if (s.pen.style != PenStyle::kDot || s.backgroundMode != BackgroundMode::kOpaque) return draw();
  // The gaps in the background colour first (a raster operation applies to them as
  // well), then the dots; the brush fills once.
  QPainter& painter = impl_->painter;
  const QPen dots = painter.pen();
  const QBrush brush = painter.brush();
  QPen gaps = dots;
  gaps.setColor(ToQColor(s.backgroundColor));
  // Dots and gaps are each one pen width long, so shifting the pattern by one puts these strokes
  // exactly where the dots will leave holes.
  gaps.setDashOffset(1);
  painter.setPen(gaps);
  draw();
  painter.setPen(dots);
  // A second fill would spoil the first under a raster operation: with XOR it would cancel it.
  painter.setBrush(Qt::NoBrush);
  draw();
  painter.setBrush(brush);
}

Point QtDeviceContext::MoveTo(Point to) {
  Point previous = impl_->position;
  impl_->position = to;
  return previous;
}

void QtDeviceContext::LineTo(Point to) {
  const Point from = impl_->position;
  Stroke([&] { impl_->painter.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y)); });
  impl_->position = to;
}

void QtDeviceContext::Polyline(const std::vector<Point>& points) {
  const QPolygon polygon = ToQPolygon(points);
  Stroke([&] { impl_->painter.drawPolyline(polygon); });
}

void QtDeviceContext::Rectangle(const Rect& rect) {
  Stroke([&] { impl_->painter.drawRect(ToStrokedRect(rect)); });
}

void QtDeviceContext::RoundRect(const Rect& rect, int32_t ellipseWidth, int32_t ellipseHeight) {
  Stroke([&] {
    // Qt takes radii where the arguments are whole axes: an ellipse width of 10 becomes a radius
    // of 5.
    impl_->painter.drawRoundedRect(ToStrokedRect(rect), ellipseWidth / 2.0, ellipseHeight / 2.0, Qt::AbsoluteSize);
  });
}

void QtDeviceContext::Ellipse(const Rect& rect) {
  Stroke([&] { impl_->painter.drawEllipse(ToStrokedRect(rect)); });
}

void QtDeviceContext::Polygon(const std::vector<Point>& points) {
  const QPolygon polygon = ToQPolygon(points);
  // With the odd-even rule, areas the outline encloses twice stay unfilled, such as the middle of
  // a five-pointed star drawn in one line.
  Stroke([&] { impl_->painter.drawPolygon(polygon, Qt::OddEvenFill); });
}

void QtDeviceContext::FillRect(const Rect& rect, const Brush& brush) {
  // Takes the caller's brush and leaves the one in the painter alone. A fill has no stroke to add
  // a pixel, so the full size is right: 0 to 10 covers pixels 0 to 9. The current raster operation
  // still applies.
  impl_->painter.fillRect(ToQRect(rect), ToQBrush(brush, State().backgroundColor));
}

void QtDeviceContext::Arc(const Rect& box, Point start, Point end) {
  const ArcSpan span = SpanOf(box, start, end);
  QPainter& painter = impl_->painter;
  const QBrush brush = painter.brush();
  painter.setBrush(Qt::NoBrush);
  Stroke([&] { painter.drawArc(ToStrokedRect(box), span.from, span.length); });
  // Stroke gives back only the brush it found, which is the empty one here, so the state's brush
  // returns after it.
  painter.setBrush(brush);
}

void QtDeviceContext::Pie(const Rect& box, Point start, Point end) {
  const ArcSpan span = SpanOf(box, start, end);
  Stroke([&] { impl_->painter.drawPie(ToStrokedRect(box), span.from, span.length); });
}

void QtDeviceContext::TextOut(Point at, std::string_view text) {
  QPainter& painter = impl_->painter;
  const QString qtext = ToQString(text);
  const QFontMetrics metrics(painter.font());
  const DeviceState& s = State();
  if (s.backgroundMode == BackgroundMode::kOpaque) {
    painter.fillRect(QRect(at.x, at.y, metrics.horizontalAdvance(qtext), metrics.height()),
                     ToQColor(s.backgroundColor));
  }
  // The painter draws text in its pen's colour, so the stroking pen is set aside for this one
  // call.
  const QPen pen = painter.pen();
  painter.setPen(ToQColor(s.textColor));
  painter.drawText(QPoint(at.x, at.y + metrics.ascent()), qtext);
  painter.setPen(pen);
}

void QtDeviceContext::DrawText(std::string_view line, const Rect& rect, TextAlign align) {
  const int32_t width = MeasureString(line).cx;
  int32_t x = rect.left;
  // From 10 to 110 with a text 40 wide, x is 10 + 60 / 2 = 40. A text wider than the rectangle
  // makes the difference negative and sticks out on both sides, as nothing here clips it.
  if (align == TextAlign::kCenter) x = rect.left + (rect.Width() - width) / 2;
  if (align == TextAlign::kRight) x = rect.right - width;
  TextOut(Point{x, rect.top}, line);
}

Size QtDeviceContext::MeasureString(std::string_view line) {
  Impl::MeasuredFont& measured = impl_->Measured();
  // One lookup both finds a known text and makes room for a new one; `added` tells them apart, so
  // a text is shaped once per measured font.
  const auto [known, added] = measured.sizes.try_emplace(std::string(line));
  if (added) known->second = Size{measured.metrics.horizontalAdvance(ToQString(line)), measured.metrics.height()};
  return known->second;
}

int32_t QtDeviceContext::GetVerticalResolution() {
  const QPaintDevice* device = impl_->painter.device();
  return device != nullptr ? device->logicalDpiY() : 0;
}

TextMetrics QtDeviceContext::GetTextMetrics() {
  Impl::MeasuredFont& measured = impl_->Measured();
  if (!measured.textMetrics) {
    const QFontMetrics& m = measured.metrics;
    measured.textMetrics = TextMetrics{m.height(), m.ascent(), m.descent(), m.averageCharWidth()};
  }
  return *measured.textMetrics;
}

void QtDeviceContext::DrawBitmap(const Bitmap& bitmap, const Rect& destination, BlitOp op) {
  if (!bitmap.IsValid()) return;
  QPainter& painter = impl_->painter;
  painter.setCompositionMode(ToComposition(op));
  // The image is scaled when the destination's size differs from the bitmap's.
  painter.drawImage(ToQRect(destination), ToQImage(bitmap));
  // The state's raster operation has not changed, so no StateChanged will follow to bring its mode
  // back; it is derived from the state again here.
  painter.setCompositionMode(ToComposition(State().rasterOp));
}

void QtDeviceContext::SetPixel(Point at, Color color) {
  const QPoint p(at.x, at.y);
  const DirectPixels* pixels = impl_->pixels ? &*impl_->pixels : nullptr;
  if (pixels == nullptr) {
    QPainter& painter = impl_->painter;
    // Source mode keeps the pen's raster operation out, so the pixel gets the plain colour just as
    // it does on the direct path.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(p, QSize(1, 1)), ToQColor(color));
    painter.setCompositionMode(ToComposition(State().rasterOp));
    return;
  }
  // Writing to memory passes by the painter's own limits, so the image bounds and the clip must
  // both be tested before the address is formed.
  if (!pixels->bounds.contains(p) || impl_->Clipped(p)) return;
  auto* row = reinterpret_cast<QRgb*>(pixels->bits + pixels->bytesPerLine * at.y);
  // qRgb sets alpha to 255, which makes the pixel opaque and lets one value serve the three
  // accepted formats: at full alpha, premultiplied and plain colours are equal.
  row[at.x] = qRgb(RedOf(color), GreenOf(color), BlueOf(color));
}

}  // namespace platform
