/*
 * Turns drawing calls and state changes into lines of text appended to one log, in the order they
 * arrive. The state hooks read State() when they run, so a new value must be in place before
 * StateChanged is called. Drawn texts go to a second list as well, and MoveTo and LineTo also keep
 * the current position. Measuring works from the font's height and weight alone and leaves the log
 * untouched.
 */
#include "platform/RecordingDC.h"

#include <algorithm>

#include "platform/Format.h"

namespace platform {

namespace {

int32_t NominalFontHeight(const Font& font) {
  constexpr int64_t kLargest = 4096;  // as far as any surface sizes a font
  // Widened to 64 bits so that negating the lowest 32-bit height cannot overflow: -13 gives 13,
  // and 5000 is cut to 4096.
  const int64_t height = font.height;
  if (height == 0) return 16;
  return static_cast<int32_t>(std::min(height < 0 ? -height : height, kLargest));
}

std::string DescribeRect(const Rect& r) { return Format("%ld,%ld,%ld,%ld", r.left, r.top, r.right, r.bottom); }

std::string DescribePoints(const std::vector<Point>& points) {
  std::string text;
  for (const Point& p : points) {
    // The separator goes before every point but the first, so (1,2) and (3,4) give "1,2 3,4" and
    // an empty list gives an empty text.
    if (!text.empty()) text += ' ';
    text += Format("%ld,%ld", p.x, p.y);
  }
  return text;
}

const char* AlignName(TextAlign align) {
  switch (align) {
    case TextAlign::kCenter: return "center";
    case TextAlign::kRight: return "right";
    case TextAlign::kLeft: break;
  }
  return "left";
}

const char* RasterOpName(RasterOp op) {
  // Indexed by the enumerator's value: the names must keep the order of RasterOp, and a new
  // operation needs its name here. The tables of BlitOpName and DescribePen follow the same rule.
  static constexpr const char* kNames[] = {"copypen", "xorpen", "notxorpen", "not"};
  return kNames[static_cast<int>(op)];
}

const char* BlitOpName(BlitOp op) {
  static constexpr const char* kNames[] = {"copy", "and", "or", "xor"};
  return kNames[static_cast<int>(op)];
}

}  // namespace

std::string DescribePen(const Pen& pen) {
  static constexpr const char* kStyles[] = {"solid", "dot", "null"};
  return Format("Pen(%s,%ld,0x%06lX)", kStyles[static_cast<int>(pen.style)], pen.width, pen.color);
}

std::string DescribeBrush(const Brush& brush) {
  switch (brush.style) {
    case BrushStyle::kHollow: return "Brush(hollow)";
    case BrushStyle::kPattern: return Format("Brush(pattern,0x%06lX)", brush.color);
    case BrushStyle::kSolid: break;
  }
  return Format("Brush(solid,0x%06lX)", brush.color);
}

std::string DescribeFont(const Font& font) {
  // Each style brings its own comma, so a plain font ends after the weight, while a bold italic
  // one gives "Font(Sans,-12,700,italic)". The height is logged with its sign, not as the nominal
  // height used for measuring.
  return Format("Font(%s,%ld,%ld%s%s%s)", font.face, font.height, font.weight, font.italic ? ",italic" : "",
                font.underline ? ",underline" : "", font.strikeOut ? ",strikeout" : "");
}

std::vector<std::string> RecordingDC::CallsStartingWith(std::string_view prefix) const {
  std::vector<std::string> found;
  for (const std::string& call : calls_) {
    if (call.starts_with(prefix)) found.push_back(call);
  }
  return found;
}

void RecordingDC::StateChanged(StateItem item) {
  const DeviceState& s = State();
  switch (item) {
    case StateItem::kPen: return Log(DescribePen(s.pen));
    case StateItem::kBrush: return Log(DescribeBrush(s.brush));
    case StateItem::kFont: return Log(DescribeFont(s.font));
    case StateItem::kTextColor: return Log(Format("TextColor(0x%06lX)", s.textColor));
    case StateItem::kBackgroundColor: return Log(Format("BkColor(0x%06lX)", s.backgroundColor));
    case StateItem::kBackgroundMode:
      return Log(s.backgroundMode == BackgroundMode::kOpaque ? "BkMode(opaque)" : "BkMode(transparent)");
    case StateItem::kRasterOp: return Log(Format("Rop(%s)", RasterOpName(s.rasterOp)));
    // The clip is read only when one is set; its absence has a line of its own, so that lifting a
    // clip shows in the log.
    case StateItem::kClip: return Log(s.clip ? "Clip(" + DescribeRect(*s.clip) + ")" : "NoClip");
  }
}

void RecordingDC::StateSaved(int /*depth*/) { Log("SaveState"); }

void RecordingDC::StateRestored(int /*depth*/) { Log("RestoreState"); }

Point RecordingDC::MoveTo(Point to) {
  Log(Format("MoveTo(%ld,%ld)", to.x, to.y));
  // Only MoveTo and LineTo change the position; the other shapes leave it alone, and Clear()
  // empties the log without resetting it.
  Point previous = position_;
  position_ = to;
  return previous;
}

void RecordingDC::LineTo(Point to) {
  Log(Format("LineTo(%ld,%ld)", to.x, to.y));
  position_ = to;
}

void RecordingDC::Polyline(const std::vector<Point>& points) { Log("Polyline(" + DescribePoints(points) + ")"); }

void RecordingDC::Rectangle(const Rect& rect) { Log("Rectangle(" + DescribeRect(rect) + ")"); }

void RecordingDC::RoundRect(const Rect& rect, int32_t ellipseWidth, int32_t ellipseHeight) {
  Log(Format("RoundRect(%s,%ld,%ld)", DescribeRect(rect), ellipseWidth, ellipseHeight));
}

void RecordingDC::Ellipse(const Rect& rect) { Log("Ellipse(" + DescribeRect(rect) + ")"); }

void RecordingDC::Polygon(const std::vector<Point>& points) { Log("Polygon(" + DescribePoints(points) + ")"); }

void RecordingDC::FillRect(const Rect& rect, const Brush& brush) {
  // The brush passed in is written inside the line itself, so the fill neither uses nor logs the
  // selected brush of the state.
  Log(Format("FillRect(%s,%s)", DescribeRect(rect), DescribeBrush(brush)));
}

void RecordingDC::Arc(const Rect& box, Point start, Point end) {
  Log(Format("Arc(%s,%ld,%ld,%ld,%ld)", DescribeRect(box), start.x, start.y, end.x, end.y));
}

void RecordingDC::Pie(const Rect& box, Point start, Point end) {
  Log(Format("Pie(%s,%ld,%ld,%ld,%ld)", DescribeRect(box), start.x, start.y, end.x, end.y));
}

void RecordingDC::TextOut(Point at, std::string_view text) {
  // Quotes inside the text are not escaped in the log line; texts_ keeps the bare text for an
  // exact comparison.
  Log(Format("TextOut(%ld,%ld,\"%s\")", at.x, at.y, std::string(text)));
  texts_.emplace_back(text);
}

void RecordingDC::DrawText(std::string_view line, const Rect& rect, TextAlign align) {
  Log(Format("DrawText(%s,%s,\"%s\")", DescribeRect(rect), AlignName(align), std::string(line)));
  texts_.emplace_back(line);
}

void RecordingDC::DrawBitmap(const Bitmap& bitmap, const Rect& destination, BlitOp op) {
  // The bitmap's own size comes before the destination, which makes stretching visible: a 16 by 16
  // bitmap drawn twice as large gives "Bitmap(16,16,0,0,32,32,copy)". Its pixels are not logged.
  Log(Format("Bitmap(%ld,%ld,%s,%s)", bitmap.width, bitmap.height, DescribeRect(destination), BlitOpName(op)));
}

void RecordingDC::SetPixel(Point at, Color color) { Log(Format("SetPixel(%ld,%ld,0x%06lX)", at.x, at.y, color)); }

Size RecordingDC::MeasureString(std::string_view line) { return NominalTextSize(State().font, line); }

TextMetrics RecordingDC::GetTextMetrics() { return NominalTextMetrics(State().font); }

Size NominalTextSize(const Font& font, std::string_view line) {
  const int32_t h = NominalFontHeight(font);
  // At height -13 a character is 6 wide, or 7 in bold, so a bold "abc" measures 21 by 13. The
  // length counts bytes, so a UTF-8 character of two bytes counts twice.
  const int32_t charWidth = std::max(1, h / 2) + (font.weight >= Font::kBold ? 1 : 0);
  return Size{charWidth * static_cast<int32_t>(line.size()), h};
}

TextMetrics NominalTextMetrics(const Font& font) {
  const int32_t h = NominalFontHeight(font);
  // The descent is rounded down and the ascent takes the rest, so the two add up to the height: 13
  // splits into 10 and 3. The width comes from a line of one character, to follow the same bold
  // rule as measuring.
  return TextMetrics{h, h - h / 4, h / 4, NominalTextSize(font, "x").cx};
}

}  // namespace platform
