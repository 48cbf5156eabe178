/*
 * Paints library symbols, function blocks and UFBs onto a device context. One pen per colour kind
 * is derived from a colour table, and the pens are rebuilt whenever a colour or the
 * black-and-white mode changes. Draw picks an outline pen from the flags, then paints the block
 * body, the stored records and the pins, so that later steps lie on top. Text takes one path:
 * select a font, measure the lines, compute a rectangle for each line, draw it. UFB_Draw shares
 * that text path and the direction marks, but uses fixed colours and its own font cache.
 */
#include "symengine/LibraryDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "commons/records/LittleEndian.h"
#include "symengine/UFB.h"
#include "symengine/libraryv200/SymbolV200.h"

using platform::BackgroundMode;
using platform::Brush;
using platform::DeviceContext;
using platform::Pen;
using platform::PenStyle;
using platform::Point;
using platform::RasterOp;
using platform::Rect;
using platform::Size;

namespace {

// Kinds count from 1, so entry 0 is the colour of kind 1. The order has to agree with kPenStyles
// and the ColorKind numbers.
constexpr uint32_t kDefaultColors[LibraryDrawing::kColorCount] = {
    0x0000FF, 0xFF0000, 0x008080, 0x000000, 0x00FFFF, 0x000000, 0x0000FF, 0x000000,
    0xFFFFFF, 0xE0F0F0, 0x000000, 0x5C5C5C, 0x000000, 0x80FF40, 0xFF0000,
};

// Pen style of each colour kind; kinds 8 to 10 have no pen.
constexpr PenStyle kPenStyles[LibraryDrawing::kColorCount] = {
    PenStyle::kSolid, PenStyle::kDot,   PenStyle::kDot,   PenStyle::kDot,   PenStyle::kSolid,
    PenStyle::kSolid, PenStyle::kSolid, PenStyle::kNull,  PenStyle::kNull,  PenStyle::kNull,
    PenStyle::kSolid, PenStyle::kSolid, PenStyle::kSolid, PenStyle::kSolid, PenStyle::kSolid,
};

constexpr std::array<uint16_t, 8> kBlockTypePattern = {0xCCCC, 0xCCCC, 0x3333, 0x3333, 0xCCCC, 0xCCCC, 0x3333, 0x3333};

// Colour kinds the drawing uses by number.
enum ColorKind : int {
  kOutline = 1,
  kPinSquare = 5,
  kTextRecord = 6,
  kFieldFill = 8,
  kFieldText = 9,
  kBlockBody = 10,
  kBlockOutline = 11,
  kBlockBackdrop = 12,
  kPinName = 13,
  kPinLine = 14,
  kBlockTitle = 15,
};

constexpr uint32_t kFunctionBlockKind = 1;
constexpr int kBlockCorner = 2;

constexpr Pen kBlackPen{PenStyle::kSolid, 0, 0x000000};
constexpr uint32_t kUfbBackdrop = 0xC0C0C0;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kUfbSlot = 8;
constexpr int kUfbCorner = 8;

// Corner offsets of the direction marks: four triangles and the diamond.
constexpr Point kMarkShapes[4][3] = {
    {{-2, -2}, {0, 2}, {2, -2}},  // 0: pointing down
    {{-2, 2}, {2, 0}, {-2, -2}},  // 1: pointing right
    {{2, 2}, {-2, 0}, {2, -2}},   // 2: pointing left
    {{-2, 2}, {0, -2}, {2, 2}},   // 3: pointing up
};
constexpr Point kDiamond[4] = {{-2, 0}, {0, 2}, {2, 0}, {0, -2}};

// The triangle of a pin by its edge and direction, or -1.
int MarkShape(uint8_t edge, uint8_t direction) {
  // The position of the edge letter in this string is the column in both tables. Inputs point
  // along the pin line from its start to its end, outputs the other way: 'L' is slot 1, so an
  // input there gets shape 1 (right) and an output shape 2 (left).
  static constexpr char kEdges[] = "TLRB";
  static constexpr int kInput[] = {0, 1, 2, 3};
  static constexpr int kOutput[] = {3, 2, 1, 0};
  const char* found = std::strchr(kEdges, edge);
  // The test for 0 is needed because strchr also finds the terminator: edge 0 would give slot 4,
  // past the end of both tables.
  if (edge == 0 || found == nullptr) return -1;
  const auto slot = static_cast<std::size_t>(found - kEdges);
  if (direction == kPlugInput) return kInput[slot];
  if (direction == kPlugOutput) return kOutput[slot];
  return -1;
}

// A filled direction mark centred on the middle of the pin line.
void DrawDirectionMark(DeviceContext& dc, Point start, Point end, uint8_t edge, uint8_t direction,
                       bool diamondForBidirectional) {
  const Point m{start.x + (end.x - start.x) / 2, start.y + (end.y - start.y) / 2};
  std::vector<Point> corners;
  if (diamondForBidirectional && direction == kPlugBidirectional) {
    for (const Point& d : kDiamond) corners.push_back(Point{m.x + d.x, m.y + d.y});
  } else {
    const int shape = MarkShape(edge, direction);
    // MarkShape knows inputs and outputs only, so a bidirectional pin gets no mark at all unless
    // the caller asked for the diamond.
    if (shape < 0) return;
    for (const Point& d : kMarkShapes[shape]) corners.push_back(Point{m.x + d.x, m.y + d.y});
  }
  dc.Polygon(corners);
}

Point Widen(tagSHORTPOINT p) { return Point{p.x, p.y}; }

Point Offset(Point origin, Point p) { return Point{origin.x + p.x, origin.y + p.y}; }

// Keeps the low 16 bits, so a coordinate beyond the short range wraps: 40000 becomes -25536.
int16_t Cut16(int value) { return static_cast<int16_t>(value); }

platform::TextAlign AlignOf(const tagTEXTATTRIBUTES& attributes) {
  switch (attributes.alignment) {
    case 1: return platform::TextAlign::kCenter;
    case 2: return platform::TextAlign::kRight;
    default: return platform::TextAlign::kLeft;
  }
}

bool IsPlacementCode(uint8_t code) { return code >= 1 && code <= 9; }

// Block size and line height of lines in the selected font; `extra` widens the block.
void MeasureLines(DeviceContext& dc, const std::vector<std::string>& lines, int32_t extra, Size* size,
                  int* lineHeight) {
  int32_t widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, dc.MeasureTextBlock(line).cx);
  *lineHeight = dc.GetTextMetrics().height;
  *size = Size{widest + extra, *lineHeight * static_cast<int32_t>(lines.size())};
}

}  // namespace

// The result of measuring a text once. The sizes hold only for the font selected at that moment,
// so the same font must still be selected when the lines are drawn.
struct LibraryDrawing::TextLayout {
  std::vector<std::string> lines;
  Size size;
  int lineHeight = 0;
  Point anchor;
  tagTEXTATTRIBUTES attributes{};
};

LibraryDrawing::LibraryDrawing() {
  // The colours come first because CreateDrawObjects builds the pens from them.
  DefaultColors();
  CreateDrawObjects();
}

// Takes over the colour table and the mode only. The pens and the brush are built anew from these,
// and the font caches are not copied.
LibraryDrawing::LibraryDrawing(const LibraryDrawing& other)
    : colors_(other.colors_), blackAndWhite_(other.blackAndWhite_) {
  CreateDrawObjects();
}

int LibraryDrawing::SetColors(int kind, uint32_t color) {
  if (kind < 1 || kind > kColorCount) return 0;
  colors_[static_cast<std::size_t>(kind - 1)] = color;
  // The old pens must be dropped first: CreateDrawObjects returns at once while created_ is set,
  // and the pens would keep the former colour.
  DeleteDrawObjects();
  CreateDrawObjects();
  return 1;
}

// Black-and-white mode answers 0 for every kind but leaves the table alone, so switching back
// restores the colours. Pens and record texts follow the mode through this method; drawing code
// that calls GetStoredColor, as for block fills and pin names, keeps its colour in either mode.
uint32_t LibraryDrawing::GetColors(int kind) const { return blackAndWhite_ ? 0 : GetStoredColor(kind); }

uint32_t LibraryDrawing::GetStoredColor(int kind) const {
  if (kind < 1 || kind > kColorCount) return 0;
  return colors_[static_cast<std::size_t>(kind - 1)];
}

void LibraryDrawing::DefaultColors() {
  std::copy(std::begin(kDefaultColors), std::end(kDefaultColors), colors_.begin());
}

void LibraryDrawing::SetBlackAndWhiteMode(bool on) {
  blackAndWhite_ = on;
  DeleteDrawObjects();
  CreateDrawObjects();
}

int LibraryDrawing::CreateDrawObjects() {
  if (created_) return 0;
  for (int kind = 1; kind <= kColorCount; ++kind) {
    pens_[static_cast<std::size_t>(kind - 1)] = Pen{kPenStyles[kind - 1], 0, GetColors(kind)};
  }
  CreateBlockTypeBrushes();
  created_ = true;
  return 1;
}

int LibraryDrawing::DeleteDrawObjects() {
  if (!created_) return 1;
  pens_.fill(Pen{PenStyle::kNull, 0, 0});
  DeleteBlockTypeBrushes();
  created_ = false;
  return 1;
}

void LibraryDrawing::CreateBlockTypeBrushes() { patternBrush_ = Brush::Pattern(0x000000, kBlockTypePattern); }

void LibraryDrawing::DeleteBlockTypeBrushes() { patternBrush_ = Brush::Hollow(); }

Pen LibraryDrawing::GetPen(int kind) const {
  // Between DeleteDrawObjects and the next CreateDrawObjects, and for a kind out of range, the
  // caller gets a null pen and so draws no line.
  if (!created_ || kind < 1 || kind > kColorCount) return Pen{PenStyle::kNull, 0, 0};
  return pens_[static_cast<std::size_t>(kind - 1)];
}

// Later tests override earlier ones, so moving wins over everything. Selected and marked together
// cancel each other: normal with selected gives kind 2, but normal with selected and marked falls
// back to kind 1. With none of these flags deciding a kind, the answer is false and the context is
// left untouched.
bool LibraryDrawing::SelectOutlinePen(DeviceContext& dc, uint16_t flags) const {
  int kind = 0;
  if (flags & kDrawNormal) kind = 1;
  if ((flags & kDrawSelected) && !(flags & kDrawMarked)) kind = 2;
  if ((flags & kDrawMarked) && !(flags & kDrawSelected)) kind = 3;
  if (flags & kDrawMoving) kind = 4;
  if (kind == 0) return false;
  dc.SelectPen(GetPen(kind));
  // With the not-xor operation, drawing the same outline a second time restores the pixels below,
  // which lets a moving symbol be erased without a repaint.
  dc.SetRasterOp(kind == 4 ? RasterOp::kNotXorPen : RasterOp::kCopyPen);
  dc.SetBackgroundMode(BackgroundMode::kTransparent);
  return true;
}

int LibraryDrawing::Draw(SymbolV200* symbol, int x, int y, DeviceContext& dc, uint16_t flags, int pinLength,
                         bool editorMode) {
  if (symbol == nullptr) return 0;
  const bool functionBlock = symbol->GetBlockKind() == kFunctionBlockKind;
  // A symbol without drawing infos still has something to show when it is a function block,
  // because the body is generated from its size.
  if (symbol->GetDrawingInfoCount() == 0 && !functionBlock) return 0;
  // The block body and the records are placed relative to the drawing origin. The pins further
  // down use plain x and y without it.
  const Point origin{x + symbol->GetDrawingOriginX(), y + symbol->GetDrawingOriginY()};
  // Read before SelectOutlinePen changes the pen, and put back after the records only when that
  // call did select one.
  const Pen previous = dc.State().pen;
  const bool outline = SelectOutlinePen(dc, flags);
  if (functionBlock) DrawBlockType(*symbol, dc, origin.x, origin.y, flags, pinLength);
  // The first drawing info holds the first records.
  for (short object = 0; object < symbol->GetDrawingObjectCount(0); ++object) {
    ByteBlock* record = symbol->GetDrawingData()->GetRecord(object);
    if (record) DrawRecord(dc, origin, record->GetData(), static_cast<std::size_t>(record->GetSize()), flags);
  }
  if (outline) dc.SelectPen(previous);
  // Has to follow the records, whose texts set their own colour. DrawTextA sets none, so the pin
  // names below take this one.
  dc.SetTextColor(GetStoredColor(kPinName));
  const PlugList* pins = symbol->GetPlugList();
  for (int i = 0; i < pins->GetCount(); ++i) {
    const kQC_Plugs& pin = *pins->Get(i);
    const Point offset = (functionBlock && editorMode) ? GetNetPlugOffsets(pin, pinLength) : Point{0, 0};
    if (functionBlock) DrawBlockPin(dc, pin.record, x + offset.x, y + offset.y, pinLength);
    DrawPlug(dc, x + offset.x, y + offset.y, pin.record.x, pin.record.y);
    // Gets x and y without the pin's offset, since DrawPinName adds its own shift for the editor.
    if (functionBlock && (flags & kDrawNormal)) DrawPinName(dc, pin, x, y, pinLength, editorMode);
  }
  return 1;
}

// Puts the name just past the inner end of the pin line, with a gap of 2. Pins on edges other than
// 'L' and 'R' get no name.
void LibraryDrawing::DrawPinName(DeviceContext& dc, const kQC_Plugs& pin, int x, int y, int pinLength,
                                 bool editorMode) {
  tagFONTDESCRIPTOR font;
  tagTEXTATTRIBUTES attributes;
  GetPinsFontStuffs(&font, &attributes);
  const Point p{x + pin.record.x, y + pin.record.y};
  const int down = editorMode ? pinLength : 0;
  Point anchor;
  switch (pin.record.edge) {
    case 'L':
      attributes.anchor = 4;
      anchor = Point{p.x + pinLength + 2, p.y + down};
      break;
    case 'R':
      attributes.anchor = 6;
      // In the editor a net plug on the right is moved by twice the pin length, so its inner end
      // lies one length to the right of the stored position. With length 8 and a pin at 100, the
      // line runs from 116 to 108 and the name ends at 106; outside the editor it runs from 100 to
      // 92 and the name ends at 90.
      anchor = Point{editorMode ? p.x + pinLength - 2 : p.x - pinLength - 2, p.y + down};
      break;
    default: return;
  }
  DrawTextA(dc, anchor, pin.GetName(), font, attributes);
}

void LibraryDrawing::DrawBlockType(const SymbolV200& symbol, DeviceContext& dc, int x, int y, uint16_t flags,
                                   int pinLength) {
  const int right = x + symbol.GetPureXSize();
  const int bottom = y + symbol.GetPureYSize();
  {
    platform::ScopedPen pen(dc, GetPen(kBlockBackdrop));
    platform::ScopedBrush brush(dc, Brush::Solid(GetStoredColor(kBlockBackdrop)));
    // The backdrop is painted first and shifted by 2, so the body covers all but a strip along the
    // right and bottom.
    dc.RoundRect(Rect{x + 2, y + 2, right + 2, bottom + 2}, kBlockCorner, kBlockCorner);
    dc.SelectPen(GetPen(kBlockOutline));
    dc.SelectBrush(Brush::Solid(GetStoredColor(kBlockBody)));
    dc.RoundRect(Rect{x, y, right, bottom}, kBlockCorner, kBlockCorner);
  }
  // Drawn after the scope has closed, so the line under the title uses the pen that was selected
  // on entry, the outline pen chosen by Draw, and not the block outline pen.
  dc.MoveTo(Point{x, y + pinLength});
  dc.LineTo(Point{right, y + pinLength});
  if (!(flags & kDrawNormal)) return;
  tagFONTDESCRIPTOR font;
  tagTEXTATTRIBUTES attributes;
  GetPinsFontStuffs(&font, &attributes);
  // Placement code 5 centres the title on the given point, the middle of the strip that is
  // pinLength high.
  attributes.anchor = 5;
  dc.SetTextColor(GetStoredColor(kBlockTitle));
  DrawTextA(dc, Point{(right - x) / 2 + x, y + pinLength / 2}, symbol.GetName(), font, attributes);
}

// Makes room for net plugs in the editor: with pinLength 8, a left one moves by (0, 8) and a right
// one by (16, 8). Other pins and other edges stay where they are.
Point LibraryDrawing::GetNetPlugOffsets(const kQC_Plugs& pin, int pinLength) {
  if (!pin.IsNetPlug()) return Point{0, 0};
  if (pin.record.edge == 'L') return Point{0, pinLength};
  if (pin.record.edge == 'R') return Point{2 * pinLength, pinLength};
  return Point{0, 0};
}

void LibraryDrawing::DrawRecord(DeviceContext& dc, Point origin, unsigned char* record, std::size_t length,
                                uint16_t flags) {
  // A record shorter than its header is skipped here, before its first two bytes are read or
  // overwritten.
  if (record == nullptr || length < DrawingRecord::kHeaderSize) return;
  // Stored only when it is not 0 yet: records drawn on two threads at once are then
  // only read.
  if (DecodeLittleEndian<uint16_t>(record) != 0) EncodeLittleEndian(uint16_t{0}, record);
  RecordReader in(record, length, "drawing record");
  const uint8_t kind = DrawingRecord::KindOf(in);
  if (kind == kRecordText) {
    DrawingText text;
    // Texts appear only in the normal state, so a drawing made with the moving flag alone shows
    // shapes without texts. Load comes last and is not run for a text that is not wanted.
    if (!(flags & kDrawNormal) || (flags & kDrawNoTexts) || !text.Load(in)) return;
    dc.SetTextColor(GetColors(kTextRecord));
    DrawTextA(dc, Offset(origin, Widen(text.anchor)), text.text.c_str(), text.font, text.attributes);
    return;
  }
  DrawingShape shape;
  if (!shape.Load(in)) return;
  const Point a = Offset(origin, Widen(shape.points[0]));
  const Point b = Offset(origin, Widen(shape.points[1]));
  switch (kind) {
    case kRecordLine:
      dc.MoveTo(a);
      dc.LineTo(b);
      return;
    case kRecordEllipse: DrawEllipse2P(dc, a, b); return;
    // Whatever loaded as a shape and is neither line nor ellipse is drawn as an arc, with points
    // 0, 1 and 2 as centre, start and end.
    default: DrawArc(dc, a, b, Offset(origin, Widen(shape.points[2]))); return;
  }
}

// The line runs from the pin inwards: a pin on 'R' at x 100 with length 8 ends at 92. An unknown
// edge leaves both ends on the pin, and DrawDirectionMark then adds no mark either.
void LibraryDrawing::DrawBlockPin(DeviceContext& dc, const tagPLUGSV200& pin, int x, int y, int pinLength) const {
  const Point p{Cut16(x + pin.x), Cut16(y + pin.y)};
  Point end = p;
  switch (pin.edge) {
    case 'L': end.x = Cut16(p.x + pinLength); break;
    case 'R': end.x = Cut16(p.x - pinLength); break;
    case 'T': end.y = Cut16(p.y + pinLength); break;
    case 'B': end.y = Cut16(p.y - pinLength); break;
    default: break;
  }
  platform::ScopedPen pen(dc, GetPen(kPinLine));
  dc.MoveTo(p);
  dc.LineTo(end);
  DrawDirectionMark(dc, p, end, pin.edge, pin.direction, true);
}

void LibraryDrawing::DrawPlug(DeviceContext& dc, int x, int y, int pinX, int pinY) const {
  const int left = x + pinX - 2;
  const int top = y + pinY - 2;
  const int right = x + pinX + 2;
  const int bottom = y + pinY + 2;
  platform::ScopedPen pen(dc, GetPen(kPinSquare));
  // The square is traced as four separate lines, so its inside is not filled whatever brush is
  // selected.
  dc.MoveTo(Point{left, top});
  dc.LineTo(Point{left, bottom});
  dc.LineTo(Point{right, bottom});
  dc.LineTo(Point{right, top});
  dc.LineTo(Point{left, top});
}

LibraryDrawing::TextLayout LibraryDrawing::LayOutText(DeviceContext& dc, Point anchor, const char* text,
                                                      const tagTEXTATTRIBUTES& attributes, Measure measure) {
  TextLayout layout;
  layout.lines = GetTextLines(text);
  // The caller must have selected the font already. kBlock makes the block one unit wider than the
  // widest line, kExtent keeps the exact width, and this shifts centred and right-aligned
  // placements.
  MeasureLines(dc, layout.lines, measure == Measure::kBlock ? 1 : 0, &layout.size, &layout.lineHeight);
  layout.anchor = anchor;
  layout.attributes = attributes;
  return layout;
}

// `offset` moves only the left and top edges and `grow` only the right and bottom ones, so the two
// together inset or enlarge each line's rectangle. DrawField uses this to fit its text into the
// enlarged box; the other callers pass zeros.
void LibraryDrawing::DrawTextLines(DeviceContext& dc, const TextLayout& layout, Point offset, Point grow) {
  const platform::TextAlign align = AlignOf(layout.attributes);
  int index = 0;
  for (const std::string& line : layout.lines) {
    Rect block;
    Rect box;
    GetRectangles(&block, &box, layout.anchor, layout.size, index++, layout.lineHeight, layout.attributes);
    box.left += offset.x;
    box.top += offset.y;
    box.right += grow.x;
    box.bottom += grow.y;
    dc.DrawText(line, box, align);
  }
}

void LibraryDrawing::DrawTextA(DeviceContext& dc, Point anchor, const char* text, const tagFONTDESCRIPTOR& font,
                               const tagTEXTATTRIBUTES& attributes) {
  // An anchor code outside 1 to 9 has no placement, so such a text is dropped instead of being
  // drawn with unset rectangles.
  if (text == nullptr || !IsPlacementCode(attributes.anchor) || !symbolFonts_.Select(&font)) return;
  platform::ScopedFont selected(dc, *symbolFonts_.GetFont());
  const TextLayout layout = LayOutText(dc, anchor, text, attributes, Measure::kBlock);
  dc.SetBackgroundMode(BackgroundMode::kTransparent);
  DrawTextLines(dc, layout, Point{0, 0}, Point{0, 0});
}

void LibraryDrawing::DrawField(DeviceContext& dc, Point anchor, const char* text, const tagFONTDESCRIPTOR& font,
                               const tagTEXTATTRIBUTES& attributes) {
  if (text == nullptr || *text == '\0' || !IsPlacementCode(attributes.anchor) || !symbolFonts_.Select(&font)) {
    return;
  }
  platform::ScopedFont selected(dc, *symbolFonts_.GetFont());
  const TextLayout layout = LayOutText(dc, anchor, text, attributes, Measure::kBlock);
  Rect block;
  Rect line;
  GetRectangles(&block, &line, anchor, layout.size, 0, layout.lineHeight, attributes);
  // The box is grown by one unit and then snapped outwards to even coordinates, which leaves a
  // margin around the text before the frame is drawn.
  block.right += 1;
  block.bottom += 1;
  SnapIt(&block, 2);
  {
    platform::ScopedPen pen(dc, kBlackPen);
    platform::ScopedBrush brush(dc, Brush::Solid(GetStoredColor(kFieldFill)));
    dc.Rectangle(block);
  }
  dc.SetBackgroundMode(BackgroundMode::kOpaque);
  dc.SetBackgroundColor(GetColors(kFieldFill));
  dc.SetTextColor(GetColors(kFieldText));
  DrawTextLines(dc, layout, Point{1, 1}, Point{2, 2});
}

void LibraryDrawing::GetTextSize(DeviceContext& dc, Size* size, int* lineHeight, const char* text) {
  MeasureLines(dc, GetTextLines(text ? text : ""), 1, size, lineHeight);
}

// Copies one line into `buffer`, which must hold kMaxLineLength + 1 bytes, and answers where the
// next line starts, or null after the last one. Characters beyond the limit are dropped but still
// scanned, so the next line starts in the right place.
const char* LibraryDrawing::GetTextSingleLine(char* buffer, const char* text) {
  if (text == nullptr) {
    buffer[0] = '\0';
    return nullptr;
  }
  std::size_t length = 0;
  const char* p = text;
  for (; *p != '\0' && *p != '\r' && *p != '\n'; ++p) {
    if (length < kMaxLineLength) buffer[length++] = *p;
  }
  // An empty line becomes one space, so it keeps its place as a line of the block.
  if (length == 0) buffer[length++] = ' ';
  buffer[length] = '\0';
  // A break at the very end opens no further line: "A\nB" gives two lines, "A\n" only one. Reading
  // p[1] is valid because *p is not the terminator here.
  if (*p == '\0' || p[1] == '\0') return nullptr;
  return p + 1;
}

std::vector<std::string> LibraryDrawing::GetTextLines(const char* text) {
  std::vector<std::string> lines;
  char buffer[kMaxLineLength + 1];
  // A null text gives no lines at all, while an empty text gives one line holding a space.
  for (const char* rest = text; rest != nullptr;) {
    rest = GetTextSingleLine(buffer, rest);
    lines.emplace_back(buffer);
  }
  return lines;
}

void LibraryDrawing::GetRectangles(Rect* block, Rect* line, Point anchor, Size size, int lineIndex, int lineHeight,
                                   const tagTEXTATTRIBUTES& attributes) {
  const int code = attributes.anchor;
  // With any other code both rectangles keep the values the caller put in.
  if (!IsPlacementCode(attributes.anchor)) return;
  FontCache::PlaceText(block, line, anchor, size, lineIndex, lineHeight, code);
  // Centred blocks end at x + w/2: one unit narrower than w when w is odd. The line
  // of code 5 keeps the full width.
  const bool centred = (code - 1) % 3 == 1;
  if (!centred) return;
  block->right = anchor.x + size.cx / 2;
  if (code != 5) line->right = block->right;
}

// Left and top go down to a grid multiple, right and bottom go past the next one. The right edge
// has one unit more of slack: with grid 2, a left of 3 becomes 2, a right of 21 becomes 24, but a
// bottom of 21 becomes 22.
void LibraryDrawing::SnapIt(Rect* rect, int grid) {
  rect->left = grid * (rect->left / grid);
  rect->top = grid * (rect->top / grid);
  rect->right = grid * ((rect->right + grid + 1) / grid);
  rect->bottom = grid * ((rect->bottom + grid) / grid);
}

int LibraryDrawing::GetPinsFontStuffs(tagFONTDESCRIPTOR* font, tagTEXTATTRIBUTES* attributes) const {
  *font = tagFONTDESCRIPTOR{};
  font->size = tagFONTDESCRIPTOR::kSize;
  std::strcpy(font->face, "Verdana");
  font->style = 0;
  font->height = 8;
  *attributes = tagTEXTATTRIBUTES{};
  attributes->size = tagTEXTATTRIBUTES::kSize;
  // Only a starting value: DrawPinName, DrawBlockType and UFB_Draw replace the anchor before they
  // draw.
  attributes->anchor = 1;
  attributes->alignment = 0;
  attributes->colour = GetStoredColor(kPinName);
  return 1;
}

int LibraryDrawing::GetComponentTextSize(DeviceContext& dc, Size* size) {
  tagFONTDESCRIPTOR font;
  tagTEXTATTRIBUTES attributes;
  GetPinsFontStuffs(&font, &attributes);
  *size = Size{};
  // The answer is 1 even when no font can be selected; a caller can tell only from the size, which
  // is then still zero.
  if (!symbolFonts_.Select(&font)) return 1;
  platform::ScopedFont selected(dc, *symbolFonts_.GetFont());
  Size block;
  int lineHeight = 0;
  // The sample word is a single line, and its width includes the one extra unit GetTextSize adds.
  GetTextSize(dc, &block, &lineHeight, "Tarvex");
  *size = Size{block.cx, lineHeight};
  return 1;
}

void LibraryDrawing::DrawEllipse2P(DeviceContext& dc, Point a, Point b) {
  platform::ScopedBrush hollow(dc, Brush::Hollow());
  // The two points may be any opposite corners, so they are sorted into left, top, right and
  // bottom first.
  dc.Ellipse(Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
}

// The radius is the distance from centre to start, cut to a whole number: centre (0, 0) and start
// (3, 4) give 5. The end point sets only the direction in which the arc stops, not its size.
void LibraryDrawing::DrawArc(DeviceContext& dc, Point centre, Point start, Point end) {
  const double dx = static_cast<double>(centre.x) - start.x;
  const double dy = static_cast<double>(centre.y) - start.y;
  const auto r = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
  const int q1 = GiveQuadrant(centre.x, centre.y, start.x, start.y);
  const int q2 = GiveQuadrant(centre.x, centre.y, end.x, end.y);
  int x1 = start.x;
  int y1 = start.y;
  int x2 = end.x;
  int y2 = end.y;
  AdjustPoints(q1, q2, &x1, &y1, &x2, &y2);
  platform::ScopedBrush hollow(dc, Brush::Hollow());
  dc.Arc(Rect{centre.x - r, centre.y - r, centre.x + r, centre.y + r}, Point{x1, y1}, Point{x2, y2});
}

// Each quadrant is one bit, with y growing downwards: 1 upper right, 2 upper left, 4 lower left, 8
// lower right. A point on an axis carries the bits of both neighbours, such as 3 (1 and 2)
// straight above the centre, so AdjustPoints can find a shared quadrant with a plain AND. A point
// equal to the centre counts as 9.
int LibraryDrawing::GiveQuadrant(int cx, int cy, int px, int py) {
  if (py == cy) return px < cx ? 6 : 9;
  if (px == cx) return py < cy ? 3 : 12;
  if (px < cx) return py < cy ? 2 : 4;
  return py < cy ? 1 : 8;
}

// Reorders the ends only when they share exactly one quadrant; otherwise they stay as given.
// Afterwards the first point is the lower one on the right side and the upper one on the left,
// which is counterclockwise on screen. Around (0, 0), the ends (3, -4) and (4, -3) both lie in
// quadrant 1, and since -4 < -3 they are exchanged.
void LibraryDrawing::AdjustPoints(int q1, int q2, int* x1, int* y1, int* x2, int* y2) {
  const int common = q1 & q2;
  bool exchange = false;
  if (common == 1 || common == 8) exchange = *y1 < *y2;
  if (common == 2 || common == 4) exchange = *y1 > *y2;
  if (!exchange) return;
  QuadrantSwap(x1, x2);
  QuadrantSwap(y1, y2);
}

void LibraryDrawing::QuadrantSwap(int* a, int* b) { std::swap(*a, *b); }

int LibraryDrawing::UFB_Draw(DeviceContext& dc, Point position, const UFB& ufb, unsigned flags) {
  const bool moving = (flags & kDrawMoving) != 0;
  const int left = position.x;
  const int top = position.y;
  const int right = left + ufb.width;
  const int bottom = top + ufb.height;
  // Selects the pen already in use, just so that the guard puts it back at the end, whatever pens
  // are selected in between. The brush guard below does the same.
  platform::ScopedPen keepPen(dc, dc.State().pen);
  platform::ScopedBrush keepBrush(dc, dc.State().brush);
  if (!moving) {
    dc.SetRasterOp(RasterOp::kCopyPen);
    dc.SetBackgroundMode(BackgroundMode::kOpaque);
    dc.SelectPen(Pen{PenStyle::kSolid, 0, kUfbBackdrop});
    dc.SelectBrush(Brush::Solid(kUfbBackdrop));
    dc.RoundRect(Rect{left + 2, top + 2, right + 2, bottom + 2}, kUfbCorner, kUfbCorner);
  }
  dc.SelectPen(kBlackPen);
  // While moving, only outlines are drawn in not-xor mode with a hollow brush, without backdrop or
  // name, so a second identical call erases them.
  dc.SetRasterOp(moving ? RasterOp::kNotXorPen : RasterOp::kCopyPen);
  dc.SelectBrush(moving ? Brush::Hollow() : Brush::Solid(kWhite));
  dc.RoundRect(Rect{left, top, right, bottom}, kUfbCorner, kUfbCorner);
  dc.MoveTo(Point{left, top + kUfbSlot});
  dc.LineTo(Point{right, top + kUfbSlot});
  if (!moving) {
    tagFONTDESCRIPTOR font;
    tagTEXTATTRIBUTES attributes;
    GetPinsFontStuffs(&font, &attributes);
    attributes.anchor = 5;
    if (ufbFonts_.Select(&font)) {
      platform::ScopedFont selected(dc, *ufbFonts_.GetFont());
      // The point is the middle of the title strip, 4 being half of its height of kUfbSlot.
      const TextLayout layout = LayOutText(dc, Point{(right - left) / 2 + left, top + 4}, ufb.name.GetSafeString(),
                                           attributes, Measure::kExtent);
      dc.SetBackgroundMode(BackgroundMode::kTransparent);
      dc.SetTextColor(0x000000);
      DrawTextLines(dc, layout, Point{0, 0}, Point{0, 0});
    }
  }
  for (const kQT_ClassPtrList<UFBPin>* pins : {&ufb.inputs, &ufb.outputs}) {
    for (int i = 0; i < pins->GetCount(); ++i) {
      const UFBPin& pin = *pins->Get(i);
      // Pins sit on a grid of kUfbSlot units counted from the top or left corner: index 3 on 'L'
      // gives a line at top + 24 from left to left + 8. The edge letter picks the side, whichever
      // list the pin is in.
      const int along = pin.index * kUfbSlot;
      Point start;
      Point end;
      switch (pin.edge) {
        case 'L':
          start = Point{left, top + along};
          end = Point{left + kUfbSlot, top + along};
          break;
        case 'R':
          start = Point{right, top + along};
          end = Point{right - kUfbSlot, top + along};
          break;
        case 'T':
          start = Point{left + along, top};
          end = Point{left + along, top + kUfbSlot};
          break;
        case 'B':
          start = Point{left + along, bottom};
          end = Point{left + along, bottom - kUfbSlot};
          break;
        // This continues the pin loop, so a pin with an unknown edge gets neither line nor mark.
        default: continue;
      }
      dc.MoveTo(start);
      dc.LineTo(end);
      // The mark is filled with the brush selected for the body, white normally and hollow while
      // moving. Bidirectional pins get no mark here.
      DrawDirectionMark(dc, start, end, pin.edge, pin.direction, false);
    }
  }
  return 1;
}
