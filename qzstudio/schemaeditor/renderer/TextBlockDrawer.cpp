/*
 * Splits a text into lines, measures them as one block in a cached font, then draws the frame, the
 * text, the anchor marker and the selection frame in that order. GetNextLine holds the line rules;
 * measuring and ReadLines both go through it, so the lines counted and the lines drawn come from
 * one reader. DrawTextBlock measures first because placing a single line needs the size of the
 * whole block.
 */
#include "qzstudio/schemaeditor/renderer/TextBlockDrawer.h"

#include <algorithm>
#include <string>
#include <vector>

using platform::BackgroundMode;
using platform::Brush;
using platform::Color;
using platform::DeviceContext;
using platform::Pen;
using platform::PenStyle;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

constexpr int kTopLeft = 7;

// What follows a text that ends with a line feed: one blank line.
constexpr char kTrailingBlank[] = " ";

platform::TextAlign HorizontalAlign(uint8_t code) {
  if (code == 2) return platform::TextAlign::kCenter;
  if (code == 3) return platform::TextAlign::kRight;
  return platform::TextAlign::kLeft;
}

// The lines of a text as the drawer reads them; the empty ones are not drawn.
std::vector<std::string> ReadLines(const char* text) {
  std::vector<std::string> lines;
  if (text == nullptr || *text == '\0') return lines;
  // The whole text and its terminator fit, so no line is cut here; the reader drops what exceeds
  // its capacity.
  std::vector<char> buffer(std::strlen(text) + 2);
  for (const char* rest = text; rest != nullptr;) {
    int crOnly = 0;
    rest = TextBlockDrawer::GetNextLine(buffer.data(), buffer.size(), rest, &crOnly);
    // A null return still leaves the last line in the buffer, so the line is added before the loop
    // tests for the end.
    lines.emplace_back(buffer.data());
  }
  return lines;
}

}  // namespace

// Returns the start of the next line, or null once the last line is in the buffer: "A\n\nB" gives
// "A", a blank, then "B" with null.
const char* TextBlockDrawer::GetNextLine(char* buffer, std::size_t capacity, const char* text, int* crOnly) {
  std::size_t length = 0;
  bool droppedCr = false;
  *crOnly = 0;
  if (capacity == 0) return nullptr;
  buffer[0] = '\0';
  if (text == nullptr) return nullptr;
  for (; *text != '\0' && *text != '\n'; ++text) {
    if (*text == '\r') {
      droppedCr = true;
      continue;
    }
    // One place stays free for the terminator. A line that is too long loses its end but is still
    // read up to its line feed, so the next call starts on the right line.
    if (length + 1 < capacity) buffer[length++] = *text;
  }
  buffer[length] = '\0';
  *crOnly = length == 0 && droppedCr ? 1 : 0;
  if (*text == '\0') return nullptr;
  // The blank needs two bytes, hence the capacity test.
  if (length == 0 && !droppedCr && capacity > 1) {
    buffer[0] = ' ';
    buffer[1] = '\0';
  }
  // The blank has static storage, so the pointer outlives this call; reading it gives " " and then
  // null. "A\n" therefore yields "A" and one blank line.
  return text[1] == '\0' ? kTrailingBlank : text + 1;
}

void TextBlockDrawer::MeasureBlock(DeviceContext& dc, Size* size, int32_t* lineHeight, const char* text) {
  MeasureLines(dc, size, lineHeight, text, &GetNextLine);
}

void TextBlockDrawer::PlaceLine(Rect* block, Rect* line, Point anchor, Size size, int lineIndex, int32_t lineHeight,
                                const SchemaTextBlockStyle& style) {
  const int code = style.placement >= 1 && style.placement <= 9 ? style.placement : kTopLeft;
  PlaceText(block, line, anchor, size, lineIndex, lineHeight, code);
}

void TextBlockDrawer::SelectFont(DeviceContext& dc, const TextBlockFont& font) {
  Select(font.face, font.style, font.height);
  // There is room for one font only: a second SelectFont, or a DrawTextBlock, before RestoreFont
  // replaces the remembered one.
  if (const platform::Font* cached = GetFont()) previous_ = dc.SelectFont(*cached);
}

void TextBlockDrawer::RestoreFont(DeviceContext& dc) { dc.SelectFont(previous_); }

void TextBlockDrawer::GetTextBlockSize(Size* size, DeviceContext& dc, const char* text, const TextBlockFont& font) {
  SelectFont(dc, font);
  int32_t lineHeight = 0;
  MeasureBlock(dc, size, &lineHeight, text);
  RestoreFont(dc);
}

Size* TextBlockDrawer::DrawTextBlock(DeviceContext& dc, uint32_t flags, Point anchor, const char* text,
                                     const TextBlockFont& font, const SchemaTextBlockStyle& style, Size* size,
                                     bool minimum) {
  // Every exit needs the matching RestoreState, which also puts the font back in place of
  // RestoreFont.
  dc.SaveState();
  SelectFont(dc, font);
  Size block;
  int32_t lineHeight = 0;
  MeasureBlock(dc, &block, &lineHeight, text);
  // Each side is raised on its own: 50 x 16 measured with 80 x 10 given makes a block of 80 x 16.
  if (minimum && size != nullptr) {
    block.cx = std::max(block.cx, size->cx);
    block.cy = std::max(block.cy, size->cy);
  }
  const std::vector<std::string> lines = ReadLines(text);
  // With nothing to draw, the block stays an empty rectangle at the anchor and the frame below is
  // skipped, even one forced by a flag.
  const bool placed = std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); });
  Rect blockRect{anchor.x, anchor.y, anchor.x, anchor.y};
  Rect lineRect = blockRect;
  if (placed) PlaceLine(&blockRect, &lineRect, anchor, block, 0, lineHeight, style);

  const bool blackAndWhite = (flags & kBlackAndWhite) != 0;
  const Color frameColor = blackAndWhite ? 0 : style.frameColor;
  const Color background = blackAndWhite ? 0xFFFFFF : style.fillColor;
  const Color textColor = blackAndWhite ? 0 : style.textColor;

  const bool frame = style.frame == 1 || (flags & (kDrawFrame | kXorFrame)) != 0;
  const bool hasSize = blockRect.right > blockRect.left || blockRect.bottom > blockRect.top;
  if (frame && hasSize) {
    // A state of its own keeps the XOR raster operation and the frame's pen and brush away from
    // the text.
    dc.SaveState();
    if (flags & kXorFrame) dc.SetRasterOp(platform::RasterOp::kNotXorPen);
    dc.SelectPen(Pen{(flags & kDottedFrame) ? PenStyle::kDot : PenStyle::kSolid, 0, frameColor});
    const bool hollow = (flags & (kTransparent | kNoFill)) != 0 || style.fill == 0;
    dc.SelectBrush(hollow ? Brush::Hollow() : Brush::Solid(background));
    if (flags & kRoundFrame)
      dc.RoundRect(blockRect.Inflated(4), 8, 8);
    else
      dc.Rectangle(blockRect.Inflated(2));
    dc.RestoreState();
  }
  // The marker and the selection frame are left out as well.
  if (flags & kFrameOnly) {
    dc.RestoreState();
    return size;
  }

  if (flags & (kNoFill | kTransparent)) {
    dc.SetBackgroundMode(BackgroundMode::kTransparent);
    dc.SetBackgroundColor(0xFFFFFF);
  } else {
    // The opaque mode puts the fill colour behind the text even without a frame; style.fill
    // decides only about the frame's brush.
    dc.SetBackgroundMode(blackAndWhite ? BackgroundMode::kTransparent : BackgroundMode::kOpaque);
    dc.SetBackgroundColor(background);
  }
  dc.SetTextColor(textColor);
  int drawn = 0;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    PlaceLine(&blockRect, &lineRect, anchor, block, drawn++, lineHeight, style);
    dc.DrawText(line, lineRect, HorizontalAlign(style.horizontalAlign));
  }

  // kTransparent alone keeps the marker, unlike kNoFill.
  if (style.anchorMarker == 1 && (flags & (kNoFill | kBlackAndWhite)) == 0) {
    dc.SetRasterOp(platform::RasterOp::kCopyPen);
    dc.SelectPen(Pen{PenStyle::kSolid, 0, kMarkerGrey});
    dc.SelectBrush(Brush::Hollow());
    dc.Rectangle(Rect{anchor.x - 2, anchor.y - 2, anchor.x + 2, anchor.y + 2});
    dc.SelectPen(Pen{PenStyle::kSolid, 0, kMarkerRed});
    dc.MoveTo(Point{anchor.x + 1, anchor.y + 1});
    dc.LineTo(Point{anchor.x - 1, anchor.y - 1});
    dc.MoveTo(Point{anchor.x - 1, anchor.y + 1});
    dc.LineTo(Point{anchor.x + 1, anchor.y - 1});
  }
  if (flags & kSelectionFrame) {
    // In opaque mode the gaps of the dotted pen would be filled with the background colour.
    dc.SetBackgroundMode(BackgroundMode::kTransparent);
    dc.SelectPen(Pen{PenStyle::kDot, 0, style.frameColor});
    dc.SelectBrush(Brush::Hollow());
    dc.Rectangle(blockRect.Inflated(4));
  }
  dc.RestoreState();
  if (size != nullptr) *size = block;
  return size;
}
