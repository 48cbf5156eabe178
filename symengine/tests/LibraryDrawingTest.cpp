/*
 * Checks what the symbol drawing code sends to a device context, by letting a RecordingDC write
 * the calls down as text and comparing them with expected lists. The helpers at the top build
 * pins, fonts, text attributes and raw drawing records; the tests feed them first to single
 * LibraryDrawing methods, then to whole symbols and user function blocks. The last tests go
 * through a LibraryV200, whose results must match those of a LibraryDrawing called directly. Since
 * a recording context gathers calls until it is cleared, the order of drawing is part of what most
 * lists check, and a test that draws again clears it or takes a new one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "commons/records/LittleEndian.h"
#include "platform/RecordingDC.h"
#include "symengine/DrawingRecord.h"
#include "symengine/LibraryDrawing.h"
#include "symengine/UFB.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

using platform::Point;
using platform::RecordingDC;
using platform::Rect;
using platform::Size;
using Calls = std::vector<std::string>;

// Builds a net pin from its edge (L, R, T or B), its direction and a position relative to the
// symbol. The kind has to be kNetPlugKind, because GetNetPlugOffsets gives a zero offset for a pin
// of kind 0. Fields not set here are zero.
tagPLUGSV200 Pin(char edge, char direction, int16_t x, int16_t y) {
  tagPLUGSV200 pin{};
  pin.size = tagPLUGSV200::kSize;
  pin.kind = kNetPlugKind;
  pin.edge = static_cast<uint8_t>(edge);
  pin.direction = static_cast<uint8_t>(direction);
  pin.x = x;
  pin.y = y;
  return pin;
}

// The face name must fit the descriptor's array together with its terminator, as strcpy copies
// without a limit. Style and the other fields stay zero.
tagFONTDESCRIPTOR Font(const char* face, int32_t height) {
  tagFONTDESCRIPTOR font{};
  font.size = tagFONTDESCRIPTOR::kSize;
  std::strcpy(font.face, face);
  font.height = height;
  return font;
}

// The anchor code says where the text lies around its anchor point: 1 puts it right of and above
// the point, 5 centres it on the point, 7 puts it right of and below, 9 left of and below. Code 0
// is no valid anchor and suppresses drawing. Alignment 1 centres the lines within the block, 2
// sets them right, 0 left.
tagTEXTATTRIBUTES Attributes(uint8_t anchor, uint8_t alignment = 0) {
  tagTEXTATTRIBUTES attributes{};
  attributes.size = tagTEXTATTRIBUTES::kSize;
  attributes.anchor = anchor;
  attributes.alignment = alignment;
  return attributes;
}

// Colour kinds run from 1 to 15. The kinds just outside, 0 and 16, answer 0, which cannot be told
// from black by the value alone. CreateDrawObjects returns 0 at the end because the constructor
// has already made the pens and brushes.
TEST(LibraryDrawing, DefaultColoursAndPens) {
  LibraryDrawing drawing;
  EXPECT_EQ(drawing.GetColors(1), 0x0000FFu);
  EXPECT_EQ(drawing.GetColors(10), 0xE0F0F0u);
  EXPECT_EQ(drawing.GetColors(15), 0xFF0000u);
  EXPECT_EQ(drawing.GetColors(0), 0u);
  EXPECT_EQ(drawing.GetColors(16), 0u);
  EXPECT_EQ(platform::DescribePen(drawing.GetPen(2)), "Pen(dot,0,0xFF0000)");
  EXPECT_EQ(platform::DescribePen(drawing.GetPen(14)), "Pen(solid,0,0x80FF40)");
  EXPECT_EQ(drawing.GetPen(9).style, platform::PenStyle::kNull);
  EXPECT_EQ(platform::DescribeBrush(drawing.GetPatternBrush()), "Brush(pattern,0x000000)");
  EXPECT_EQ(drawing.GetPatternBrush().pattern[2], 0x3333);
  EXPECT_EQ(drawing.CreateDrawObjects(), 0);  // already there
}

// The mode changes what GetColors and GetPen answer but leaves the stored colours alone, so
// switching it off brings the former colours back without setting them again.
TEST(LibraryDrawing, BlackAndWhiteModeBlackensEveryPen) {
  LibraryDrawing drawing;
  drawing.SetBlackAndWhiteMode(true);
  for (int kind = 1; kind <= LibraryDrawing::kColorCount; ++kind) {
    EXPECT_EQ(drawing.GetColors(kind), 0u) << kind;
    EXPECT_EQ(drawing.GetPen(kind).color, 0u) << kind;
  }
  // GetStoredColor bypasses the mode; kind 10 still has its default here although GetColors has
  // just answered 0 for it.
  EXPECT_EQ(drawing.GetStoredColor(10), 0xE0F0F0u);
  drawing.SetBlackAndWhiteMode(false);
  EXPECT_EQ(drawing.GetColors(14), 0x80FF40u);
  EXPECT_EQ(drawing.GetPen(5).color, 0x00FFFFu);
}

// A kind outside 1 to 15 is refused with 0 and changes nothing. An accepted colour has to reach
// the pen as well as the colour table, so the test draws a pin: DrawBlockPin selects the pen of
// kind 14 first, and the first recorded call shows its colour.
TEST(LibraryDrawing, SetColorsRebuildsThePens) {
  LibraryDrawing drawing;
  EXPECT_EQ(drawing.SetColors(16, 0x123456), 0);
  EXPECT_EQ(drawing.SetColors(0, 0x123456), 0);
  EXPECT_EQ(drawing.GetColors(14), 0x80FF40u);
  EXPECT_EQ(drawing.SetColors(14, 0x123456), 1);
  RecordingDC dc;
  drawing.DrawBlockPin(dc, Pin('L', 'I', 0, 16), 100, 100, 8);
  EXPECT_EQ(dc.Calls().front(), "Pen(solid,0,0x123456)");
  drawing.DefaultColors();
  EXPECT_EQ(drawing.GetColors(14), 0x80FF40u);
}

// The pin line starts at the symbol's position plus the pin's own and runs one pin length towards
// the body: a right pin at x 56 starts at 156 and ends at 148. The mark lies 2 to 6 units along
// that line and 2 to either side. An input's tip points to the body, an output's away from it, B
// gives a diamond, and an unknown direction such as X leaves the line without a mark.
TEST(LibraryDrawing, BlockPinOnEachEdge) {
  LibraryDrawing drawing;
  struct Case {
    tagPLUGSV200 pin;
    Calls drawn;  // between the pen selection and its restoring
  };
  const Case cases[] = {
      {Pin('L', 'I', 0, 16), {"MoveTo(100,116)", "LineTo(108,116)", "Polygon(102,118 106,116 102,114)"}},
      {Pin('L', 'O', 0, 16), {"MoveTo(100,116)", "LineTo(108,116)", "Polygon(106,118 102,116 106,114)"}},
      {Pin('R', 'I', 56, 8), {"MoveTo(156,108)", "LineTo(148,108)", "Polygon(154,110 150,108 154,106)"}},
      {Pin('R', 'O', 56, 8), {"MoveTo(156,108)", "LineTo(148,108)", "Polygon(150,110 154,108 150,106)"}},
      {Pin('L', 'B', 0, 16), {"MoveTo(100,116)", "LineTo(108,116)", "Polygon(102,116 104,118 106,116 104,114)"}},
      {Pin('T', 'I', 16, 0), {"MoveTo(116,100)", "LineTo(116,108)", "Polygon(114,102 116,106 118,102)"}},
      {Pin('B', 'I', 16, 40), {"MoveTo(116,140)", "LineTo(116,132)", "Polygon(114,138 116,134 118,138)"}},
      {Pin('L', 'X', 0, 16), {"MoveTo(100,116)", "LineTo(108,116)"}},
  };
  for (const Case& c : cases) {
    RecordingDC dc;
    drawing.DrawBlockPin(dc, c.pin, 100, 100, 8);
    Calls expected = {"Pen(solid,0,0x80FF40)"};
    expected.insert(expected.end(), c.drawn.begin(), c.drawn.end());
    // The context's earlier pen comes back after the pin; a new recording context starts with a
    // solid black one.
    expected.push_back("Pen(solid,0,0x000000)");
    EXPECT_EQ(dc.Calls(), expected) << c.pin.edge << c.pin.direction;
  }
}

// The sum wraps as a signed 16-bit number: 32767 + 10 = 32777, less 65536 gives -32759. The pin
// length is added to the value already cut, so the line ends at -32751.
TEST(LibraryDrawing, BlockPinPositionIsCutTo16Bits) {
  LibraryDrawing drawing;
  RecordingDC dc;
  drawing.DrawBlockPin(dc, Pin('L', 'X', 10, 0), 32767, 0, 8);
  EXPECT_EQ(dc.Calls()[1], "MoveTo(-32759,0)");
  EXPECT_EQ(dc.Calls()[2], "LineTo(-32751,0)");
}

// The square is centred on the pin's outer end, here (100, 116), with 2 units to each side. Five
// points are needed because the last line returns to the start to close the outline.
TEST(LibraryDrawing, PinSquareStartsTopLeftGoingDown) {
  LibraryDrawing drawing;
  RecordingDC dc;
  drawing.DrawPlug(dc, 100, 100, 0, 16);
  const Calls expected = {"Pen(solid,0,0x00FFFF)", "MoveTo(98,114)", "LineTo(98,118)",       "LineTo(102,118)",
                          "LineTo(102,114)",       "LineTo(98,114)", "Pen(solid,0,0x000000)"};
  EXPECT_EQ(dc.Calls(), expected);
}

// The anchor is (100, 100), the line index 1 counts from zero and the line height is 10, so the
// line rectangle begins 10 below the block's top. Centring uses whole halves: a width of 41 gives
// 20 to each side, so the block spans 80 to 120 and loses one unit. Anchors at a side keep the
// full width, as 100 to 141 for code 1.
TEST(LibraryDrawing, RectanglesAroundTheAnchor) {
  struct Case {
    uint8_t code;
    Size size;
    Rect block;
    Rect line;
  };
  const Case cases[] = {
      {5, {40, 20}, {80, 90, 120, 110}, {80, 100, 120, 110}},
      {5, {41, 20}, {80, 90, 120, 110}, {80, 100, 121, 110}},  // odd width: the line keeps it
      {2, {41, 20}, {80, 80, 120, 100}, {80, 90, 120, 100}},
      {8, {41, 20}, {80, 100, 120, 120}, {80, 110, 120, 120}},
      {1, {41, 20}, {100, 80, 141, 100}, {100, 90, 141, 100}},
      {6, {41, 21}, {59, 90, 100, 110}, {59, 100, 100, 110}},
      {9, {41, 20}, {59, 100, 100, 120}, {59, 110, 100, 120}},
  };
  for (const Case& c : cases) {
    Rect block;
    Rect line;
    LibraryDrawing::GetRectangles(&block, &line, {100, 100}, c.size, 1, 10, Attributes(c.code));
    EXPECT_EQ(block, c.block) << int{c.code};
    EXPECT_EQ(line, c.line) << int{c.code};
  }
  // Recognisable starting values show that anchor code 0 leaves both rectangles as they were, so a
  // caller cannot count on them being filled.
  Rect block{1, 2, 3, 4};
  Rect line{5, 6, 7, 8};
  LibraryDrawing::GetRectangles(&block, &line, {100, 100}, {40, 20}, 0, 10, Attributes(0));
  EXPECT_EQ(block, (Rect{1, 2, 3, 4}));
  EXPECT_EQ(line, (Rect{5, 6, 7, 8}));
}

// CR and LF each end a line on their own, so CR LF leaves an empty line between, which becomes a
// single space. A break at the very end adds no further line, and an empty text still gives one
// line holding a space.
TEST(LibraryDrawing, TextSingleLines) {
  using L = std::vector<std::string>;
  EXPECT_EQ(LibraryDrawing::GetTextLines("A\r\nB"), (L{"A", " ", "B"}));
  EXPECT_EQ(LibraryDrawing::GetTextLines("A\n"), (L{"A"}));
  EXPECT_EQ(LibraryDrawing::GetTextLines("A\rB\nC"), (L{"A", "B", "C"}));
  EXPECT_EQ(LibraryDrawing::GetTextLines(""), (L{" "}));
  // A line keeps its first 255 characters and the other 45 are dropped; they do not run on into a
  // new line, so B remains the second line.
  const std::string longLine(300, 'x');
  EXPECT_EQ(LibraryDrawing::GetTextLines((longLine + "\rB").c_str()), (L{std::string(255, 'x'), "B"}));
}

// The left and top edges go down to the grid, 3 to 2, while the right and bottom go up. An edge
// already on the grid still moves one step, 10 to 12, so the snapped box ends beyond the original.
TEST(LibraryDrawing, SnapToGrid) {
  Rect r{3, 3, 10, 10};
  LibraryDrawing::SnapIt(&r, 2);
  EXPECT_EQ(r, (Rect{2, 2, 12, 12}));
}

// With y growing downwards, 1 is upper right, 2 upper left, 4 lower left and 8 lower right. A
// point on an axis gets the bits of both neighbours: (-5, 0) gives 2 + 4 = 6 and (0, 5) gives 4 +
// 8 = 12. The centre itself counts as the right-hand axis, 9.
TEST(LibraryDrawing, Quadrants) {
  struct Case {
    int px, py, quadrant;
  };
  const Case cases[] = {{5, -5, 1}, {-5, -5, 2}, {-5, 5, 4}, {5, 5, 8}, {-5, 0, 6},
                        {5, 0, 9},  {0, -5, 3},  {0, 5, 12}, {0, 0, 9}};
  for (const Case& c : cases)
    EXPECT_EQ(LibraryDrawing::GiveQuadrant(0, 0, c.px, c.py), c.quadrant) << c.px << "," << c.py;
}

// Ends whose quadrant codes share a bit are put in anticlockwise order on the screen. In quadrant
// 1 the lower end comes first, so y values -5 and -1 are exchanged and -1 and -5 are not. Codes 8
// and 9 share bit 8, where the larger y comes first. Codes 1 and 2 share nothing, and the points
// stay as given.
TEST(LibraryDrawing, AdjustPointsOrdersArcEnds) {
  struct Case {
    int q1, q2, y1, y2;
    bool exchanged;
  };
  const Case cases[] = {
      {1, 1, -5, -1, true}, {1, 1, -1, -5, false}, {8, 9, 1, 5, true},    {2, 2, -1, -5, true},
      {4, 6, 5, 1, true},   {4, 4, 1, 5, false},   {1, 2, -5, -1, false},
  };
  for (const Case& c : cases) {
    // The x values 10 and 20 mark the two points, so the checks below see whether x and y moved
    // together as whole points.
    int x1 = 10, y1 = c.y1, x2 = 20, y2 = c.y2;
    LibraryDrawing::AdjustPoints(c.q1, c.q2, &x1, &y1, &x2, &y2);
    EXPECT_EQ(x1, c.exchanged ? 20 : 10) << c.q1 << "/" << c.q2;
    EXPECT_EQ(y1, c.exchanged ? c.y2 : c.y1);
  }
}

// The arc's radius comes from the centre and the first point: the root of 25 + 25 is about 7.07,
// cut to 7, hence the box from -7 to 7. Both ends lie in quadrant 1, so they are exchanged and (6,
// -1) comes first. The ellipse's corners are given in reverse and come out ordered. The hollow
// brush keeps both shapes from covering what lies under them.
TEST(LibraryDrawing, ArcAndEllipseAreUnfilled) {
  RecordingDC dc;
  LibraryDrawing::DrawArc(dc, {0, 0}, {5, -5}, {6, -1});
  LibraryDrawing::DrawEllipse2P(dc, {20, 30}, {10, 5});
  const Calls expected = {"Brush(hollow)", "Arc(-7,-7,7,7,6,-1,5,-5)", "Brush(solid,0xFFFFFF)",
                          "Brush(hollow)", "Ellipse(10,5,20,30)",      "Brush(solid,0xFFFFFF)"};
  EXPECT_EQ(dc.Calls(), expected);
}

// The widest line, AB, measures 2 x 5 + 1 = 11 and the two lines are 20 high. Centred on (100,
// 100), the block starts at 95 and 90. Both lines get the same left and right edges, and the
// alignment flag places the shorter C within them.
TEST(LibraryDrawing, TextBlockLinesPlacedAndAligned) {
  LibraryDrawing drawing;
  RecordingDC dc;
  // Arial 10 on the recording context: 5 units a character, 10 a line.
  drawing.DrawTextA(dc, {100, 100}, "AB\rC", Font("Arial", 10), Attributes(5, 1));
  const Calls expected = {"Font(Arial,10,400)", "BkMode(transparent)", "DrawText(95,90,106,100,center,\"AB\")",
                          "DrawText(95,100,106,110,center,\"C\")", "Font(,0,400)"};
  EXPECT_EQ(dc.Calls(), expected);
  Size size;
  int lineHeight = 0;
  // GetTextSize measures with whatever font the context holds, and DrawTextA has put the former
  // one back, so Arial must be selected again before measuring.
  dc.SelectFont(platform::Font{"Arial", 10});
  LibraryDrawing::GetTextSize(dc, &size, &lineHeight, "AB\rC");
  EXPECT_EQ(size, (Size{11, 20}));
  EXPECT_EQ(lineHeight, 10);
}

// An alignment value outside the known ones, here 7, falls back to left. An anchor of 0 ends the
// drawing before the font is selected, so not even a font change is recorded.
TEST(LibraryDrawing, TextAlignmentByteAndBadAnchor) {
  LibraryDrawing drawing;
  RecordingDC dc;
  drawing.DrawTextA(dc, {0, 10}, "A", Font("Arial", 10), Attributes(1, 2));
  drawing.DrawTextA(dc, {0, 10}, "A", Font("Arial", 10), Attributes(1, 7));
  EXPECT_EQ(dc.CallsStartingWith("DrawText"),
            (Calls{"DrawText(0,0,6,10,right,\"A\")", "DrawText(0,0,6,10,left,\"A\")"}));
  dc.Clear();
  drawing.DrawTextA(dc, {0, 10}, "A", Font("Arial", 10), Attributes(0));
  EXPECT_TRUE(dc.Calls().empty());
}

// The box is snapped to even coordinates, 10,10 to 24,22, and the text starts one unit inside it
// at 11,11. The text is drawn opaque, so the background colour has to match the box fill. An empty
// or null text draws nothing at all, the box included.
TEST(LibraryDrawing, FieldOnASnappedFilledBox) {
  LibraryDrawing drawing;
  RecordingDC dc;
  drawing.DrawField(dc, {10, 20}, "AB", Font("Arial", 10), Attributes(1));
  const Calls expected = {
      "Font(Arial,10,400)",    "Pen(solid,0,0x000000)",
      "Brush(solid,0x000000)", "Rectangle(10,10,24,22)",
      "Brush(solid,0xFFFFFF)", "Pen(solid,0,0x000000)",
      "BkMode(opaque)",        "BkColor(0x000000)",
      "TextColor(0xFFFFFF)",   "DrawText(11,11,23,22,left,\"AB\")",
      "Font(,0,400)",
  };
  EXPECT_EQ(dc.Calls(), expected);
  dc.Clear();
  drawing.DrawField(dc, {10, 20}, "", Font("Arial", 10), Attributes(1));
  drawing.DrawField(dc, {10, 20}, nullptr, Font("Arial", 10), Attributes(1));
  EXPECT_TRUE(dc.Calls().empty());
}

// The box brush takes the stored colour of kind 8, while the text background goes through the mode
// and turns black. Kind 8 is set to a colour other than its black default first, otherwise the two
// could not be told apart.
TEST(LibraryDrawing, FieldColoursInBlackAndWhite) {
  LibraryDrawing drawing;
  drawing.SetColors(8, 0x00FF00);
  drawing.SetBlackAndWhiteMode(true);
  RecordingDC dc;
  drawing.DrawField(dc, {10, 20}, "AB", Font("Arial", 10), Attributes(1));
  EXPECT_EQ(dc.CallsStartingWith("Brush(solid,0x00FF00)").size(), 1u);  // the box keeps its colour
  EXPECT_EQ(dc.CallsStartingWith("BkColor").front(), "BkColor(0x000000)");
  EXPECT_EQ(dc.CallsStartingWith("TextColor").front(), "TextColor(0x000000)");
}

TEST(LibraryDrawing, PinFontAndComponentTextSize) {
  LibraryDrawing drawing;
  drawing.SetColors(13, 0x112233);
  tagFONTDESCRIPTOR font;
  tagTEXTATTRIBUTES attributes;
  // Filling the struct with 0xAA makes a field that GetPinsFontStuffs fails to write show up in
  // the checks for zero below.
  std::memset(&attributes, 0xAA, sizeof attributes);
  ASSERT_EQ(drawing.GetPinsFontStuffs(&font, &attributes), 1);
  EXPECT_EQ(font.size, 44);
  EXPECT_STREQ(font.face, "Verdana");
  EXPECT_EQ(font.style, 0u);
  EXPECT_EQ(font.height, 8);
  EXPECT_EQ(attributes.size, 24);
  EXPECT_EQ(attributes.anchor, 1);
  EXPECT_EQ(attributes.colour, 0x112233u);
  EXPECT_EQ(attributes.word8, 0u);
  EXPECT_EQ(attributes.alignment, 0);
  RecordingDC dc;
  Size size;
  ASSERT_EQ(drawing.GetComponentTextSize(dc, &size), 1);
  EXPECT_EQ(size, (Size{25, 8}));  // "Tarvex": 6 x 4 + 1 wide, one line of 8
  EXPECT_EQ(dc.Calls(), (Calls{"Font(Verdana,8,400)", "Font(,0,400)"}));
  EXPECT_EQ(drawing.SymbolFonts().GetFontsCreated(), 1u);
  drawing.GetComponentTextSize(dc, &size);
  EXPECT_EQ(drawing.SymbolFonts().GetFontsCreated(), 1u);  // the font is kept
}

// Bits 0x0002 and 0x0004 each choose a dotted pen of their own, but both together give the normal
// outline pen again. Bit 0x8000 overrides them with a dotted black pen in notxorpen mode, where
// drawing the same outline twice restores the pixels under it.
TEST(LibraryDrawing, OutlinePenByDrawFlags) {
  LibraryDrawing drawing;
  struct Case {
    uint16_t flags;
    const char* pen;
    const char* rop;
  };
  const Case cases[] = {
      {0x0001, "Pen(solid,0,0x0000FF)", "Rop(copypen)"}, {0x0003, "Pen(dot,0,0xFF0000)", "Rop(copypen)"},
      {0x0005, "Pen(dot,0,0x008080)", "Rop(copypen)"},   {0x0007, "Pen(solid,0,0x0000FF)", "Rop(copypen)"},
      {0x8001, "Pen(dot,0,0x000000)", "Rop(notxorpen)"},
  };
  for (const Case& c : cases) {
    RecordingDC dc;
    ASSERT_TRUE(drawing.SelectOutlinePen(dc, c.flags));
    EXPECT_EQ(dc.Calls(), (Calls{c.pen, c.rop, "BkMode(transparent)"})) << c.flags;
  }
  // Flags that choose no outline pen return false and leave the context untouched, so the caller
  // draws on with the pen already selected.
  RecordingDC dc;
  EXPECT_FALSE(drawing.SelectOutlinePen(dc, 0x4000));
  EXPECT_TRUE(dc.Calls().empty());
}

// Lays out a record by hand: a 9-byte header with the kind in byte 2, then 4 bytes a point, x
// before y, as little-endian 16-bit numbers. A line with two points thus has 9 + 8 = 17 bytes. The
// first two bytes are set to non-zero values so that a test can see DrawRecord clear them.
std::vector<unsigned char> PointsRecord(uint8_t kind, std::initializer_list<Point> points) {
  std::vector<unsigned char> record(9 + 4 * points.size(), 0);
  record[0] = 0x12;
  record[1] = 0x34;
  record[2] = kind;
  std::size_t at = 9;
  for (const Point& p : points) {
    EncodeLittleEndian(static_cast<int16_t>(p.x), &record[at]);
    EncodeLittleEndian(static_cast<int16_t>(p.y), &record[at + 2]);
    at += 4;
  }
  return record;
}

// The fixed part is 89 bytes: the font descriptor at 17 takes 44 bytes and ends at 61, the
// attributes take 24 and end at 85, and the anchor point takes 4. The text follows, and its
// terminator is the zero left by the vector's initial fill.
std::vector<unsigned char> TextRecord(const char* text, Point anchor) {
  std::vector<unsigned char> record(89 + std::strlen(text) + 1, 0);
  record[2] = LibraryDrawing::kRecordText;
  Font("Arial", 10).Store(&record[17]);
  Attributes(7).Store(&record[61]);
  EncodeLittleEndian(static_cast<int16_t>(anchor.x), &record[85]);
  EncodeLittleEndian(static_cast<int16_t>(anchor.y), &record[87]);
  std::memcpy(&record[89], text, std::strlen(text));
  return record;
}

// Record points are relative to the origin. The arc holds its centre and two ends: the centre
// becomes (110, 210) and the radius 10, which gives the box 100,200 to 120,220. The record of kind
// 2 adds no calls. The records are not const because DrawRecord writes to their first word.
TEST(LibraryDrawing, DrawingRecordsAtTheOrigin) {
  LibraryDrawing drawing;
  RecordingDC dc;
  auto line = PointsRecord(LibraryDrawing::kRecordLine, {{0, 8}, {40, 8}});
  auto ellipse = PointsRecord(LibraryDrawing::kRecordEllipse, {{0, 0}, {10, 6}});
  auto arc = PointsRecord(LibraryDrawing::kRecordArc, {{10, 10}, {20, 10}, {10, 0}});
  auto other = PointsRecord(2, {{1, 1}});
  const Point origin{100, 200};
  drawing.DrawRecord(dc, origin, line.data(), line.size(), 0);
  drawing.DrawRecord(dc, origin, ellipse.data(), ellipse.size(), 0);
  drawing.DrawRecord(dc, origin, arc.data(), arc.size(), 0);
  drawing.DrawRecord(dc, origin, other.data(), other.size(), 0);
  const Calls expected = {"MoveTo(100,208)",
                          "LineTo(140,208)",
                          "Brush(hollow)",
                          "Ellipse(100,200,110,206)",
                          "Brush(solid,0xFFFFFF)",
                          "Brush(hollow)",
                          "Arc(100,200,120,220,120,210,110,200)",
                          "Brush(solid,0xFFFFFF)"};
  EXPECT_EQ(dc.Calls(), expected);
  EXPECT_EQ(line[0], 0);  // the first word is cleared by every use
  EXPECT_EQ(line[1], 0);
}

// A text record needs bit 0x0001 set and bit 0x4000 clear; the three flag values in the loop each
// miss one of these. With anchor code 7 the text starts exactly at origin plus anchor, 104,206.
TEST(LibraryDrawing, TextRecordsOnlyWithTheTextFlags) {
  LibraryDrawing drawing;
  auto text = TextRecord("IN", {4, 6});
  for (uint16_t flags : {uint16_t{0}, uint16_t{0x4001}, uint16_t{0x0002}}) {
    RecordingDC dc;
    drawing.DrawRecord(dc, {100, 200}, text.data(), text.size(), flags);
    EXPECT_TRUE(dc.Calls().empty()) << flags;
  }
  RecordingDC dc;
  drawing.DrawRecord(dc, {100, 200}, text.data(), text.size(), 0x0001);
  EXPECT_EQ(dc.CallsStartingWith("TextColor"), (Calls{"TextColor(0x000000)"}));
  EXPECT_EQ(dc.CallsStartingWith("DrawText"), (Calls{"DrawText(104,206,115,216,left,\"IN\")"}));
}

// The cases are a line and an arc one byte short of their last point, a text with its fixed part
// but no text byte, a record shorter than the header, and a null record of length 0. They are
// skipped whole; no part of a cut shape is drawn.
TEST(LibraryDrawing, ShortRecordsAreSkipped) {
  LibraryDrawing drawing;
  RecordingDC dc;
  auto line = PointsRecord(LibraryDrawing::kRecordLine, {{0, 8}, {40, 8}});
  drawing.DrawRecord(dc, {0, 0}, line.data(), line.size() - 1, 0);
  auto arc = PointsRecord(LibraryDrawing::kRecordArc, {{10, 10}, {20, 10}, {10, 0}});
  drawing.DrawRecord(dc, {0, 0}, arc.data(), arc.size() - 1, 0);
  auto text = TextRecord("IN", {4, 6});
  drawing.DrawRecord(dc, {0, 0}, text.data(), 89, 1);
  drawing.DrawRecord(dc, {0, 0}, line.data(), 8, 0);
  drawing.DrawRecord(dc, {0, 0}, nullptr, 0, 0);
  EXPECT_TRUE(dc.Calls().empty());
  // A text without its terminator ends with the record.
  text.pop_back();
  drawing.DrawRecord(dc, {0, 0}, text.data(), text.size(), 1);
  EXPECT_EQ(dc.CallsStartingWith("DrawText"), (Calls{"DrawText(4,6,15,16,left,\"IN\")"}));
}

// The record its view loads from `bytes`, stored again; empty when the view refuses them.
std::vector<unsigned char> Restored(std::vector<unsigned char> bytes) {
  // The length is checked before the kind is looked up, since the kind stands inside the header.
  if (bytes.size() < DrawingRecord::kHeaderSize) return {};
  RecordReader in(bytes.data(), bytes.size(), "drawing record");
  if (DrawingRecord::KindOf(in) == DrawingRecord::kText) {
    DrawingText text;
    return text.Load(in) ? text.Store() : std::vector<unsigned char>{};
  }
  DrawingShape shape;
  return shape.Load(in) ? shape.Store() : std::vector<unsigned char>{};
}

// Mutated and cut records: each draws exactly what its view reads (nothing for a
// record the view refuses), and what the view reads stores and reloads the same.
TEST(LibraryDrawing, MutatedRecordsDrawWithinTheirBytes) {
  LibraryDrawing drawing;
  // The fixed seed makes the rounds repeat exactly, so a round number in a failure message leads
  // back to the same record.
  std::mt19937 random(1234);
  const std::vector<unsigned char> seeds[] = {
      PointsRecord(LibraryDrawing::kRecordLine, {{0, 8}, {40, 8}}),
      PointsRecord(LibraryDrawing::kRecordArc, {{10, 10}, {20, 10}, {10, 0}}),
      PointsRecord(LibraryDrawing::kRecordEllipse, {{0, 0}, {10, 6}}),
      TextRecord("IN1\r\nQ", {4, 6}),
  };
  for (int round = 0; round < 4000; ++round) {
    const std::vector<unsigned char>& seed = seeds[round % 4];
    // The remainder by size + 1 lets the length reach both ends: 0 for an empty record and the
    // full size for an uncut one.
    const std::size_t length = random() % (seed.size() + 1);
    // Exactly `length` bytes on the heap, so a read past them is caught by the sanitizer.
    std::vector<unsigned char> record(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(length));
    // At most five bytes are overwritten. The test for a length above zero also keeps the
    // remainder below from dividing by zero.
    for (int flips = static_cast<int>(random() % 6); flips > 0 && length > 0; --flips) {
      record[random() % length] = static_cast<unsigned char>(random());
    }
    // What the record's view reads of it, stored again: the whole of what may be drawn.
    std::vector<unsigned char> restored = Restored(record);
    RecordingDC dc;
    drawing.DrawRecord(dc, {0, 0}, record.data(), record.size(), 0x0001);
    if (restored.empty()) {
      EXPECT_TRUE(dc.Calls().empty()) << "round " << round;
      continue;
    }
    // Storing must settle after one pass: what was loaded and stored once has to come out byte for
    // byte the same the second time.
    EXPECT_EQ(Restored(restored), restored) << "round " << round;
    RecordingDC again;
    drawing.DrawRecord(again, {0, 0}, restored.data(), restored.size(), 0x0001);
    EXPECT_EQ(dc.Calls(), again.Calls()) << "round " << round;
  }
}

// A function block (block kind 1) with a 40 x 32 body, or a plain symbol.
void MakeSymbol(SymbolV200& symbol, bool functionBlock, const char* name) {
  // Block kind 1 is shifted to its place in the extended type mask; without it the symbol is drawn
  // as a plain one. The pure size is the body without its pins, so a block drawn at (100, 100) has
  // a body reaching to (140, 132).
  symbol.SetName(name);
  if (functionBlock) symbol.SetExtendedTypeMask(1u << kSymExBlockKindShift);
  symbol.GetHeader().pureWidth = 40;
  symbol.GetHeader().pureHeight = 32;
}

// Pins are drawn in the order they are appended, which the expected lists rely on.
void AddPin(SymbolV200& symbol, char edge, char direction, int16_t x, int16_t y, const char* name) {
  kQC_Plugs pin;
  pin.record = Pin(edge, direction, x, y);
  pin.SetName(name);
  symbol.AppendPlug(&pin);
}

// The backdrop is the body moved by 2 each way, and the title band ends one pin length, 8, below
// the top. The title CTU is 3 x 4 + 1 = 13 wide; centred on x 120 it starts at 120 - 6 = 114.
// Outside editor mode the pin stays at its own position, (100, 116), and its name starts 2 units
// past the end of the pin line, at 110, centred on the pin's height.
TEST(LibraryDrawing, FunctionBlockWithItsPins) {
  LibraryDrawing drawing;
  SymbolV200 symbol;
  MakeSymbol(symbol, true, "CTU");
  AddPin(symbol, 'L', 'I', 0, 16, "IN");
  RecordingDC dc;
  ASSERT_EQ(drawing.Draw(&symbol, 100, 100, dc, 0x0001, 8, false), 1);
  const Calls expected = {
      // outline pen
      "Pen(solid,0,0x0000FF)",
      "Rop(copypen)",
      "BkMode(transparent)",
      // backdrop, body, title band and title
      "Pen(solid,0,0x5C5C5C)",
      "Brush(solid,0x5C5C5C)",
      "RoundRect(102,102,142,134,2,2)",
      "Pen(solid,0,0x000000)",
      "Brush(solid,0xE0F0F0)",
      "RoundRect(100,100,140,132,2,2)",
      "Brush(solid,0xFFFFFF)",
      "Pen(solid,0,0x0000FF)",
      "MoveTo(100,108)",
      "LineTo(140,108)",
      "TextColor(0xFF0000)",
      "Font(Verdana,8,400)",
      "BkMode(transparent)",
      "DrawText(114,100,127,108,left,\"CTU\")",
      "Font(,0,400)",
      // the pen before the drawing, the pin-name colour
      "Pen(solid,0,0x000000)",
      "TextColor(0x000000)",
      // pin line and mark, square, name
      "Pen(solid,0,0x80FF40)",
      "MoveTo(100,116)",
      "LineTo(108,116)",
      "Polygon(102,118 106,116 102,114)",
      "Pen(solid,0,0x000000)",
      "Pen(solid,0,0x00FFFF)",
      "MoveTo(98,114)",
      "LineTo(98,118)",
      "LineTo(102,118)",
      "LineTo(102,114)",
      "LineTo(98,114)",
      "Pen(solid,0,0x000000)",
      "Font(Verdana,8,400)",
      "BkMode(transparent)",
      "DrawText(110,112,119,120,left,\"IN\")",
      "Font(,0,400)",
  };
  EXPECT_EQ(dc.Calls(), expected);
}

// Editor mode adds the offsets of GetNetPlugOffsets, so both pins sit 8 lower and the right one
// also 16 further right. The name Q is 5 wide and must end 2 units before the inner end of its pin
// line at 148, hence 141 to 146.
TEST(LibraryDrawing, FunctionBlockPinsInEditorMode) {
  LibraryDrawing drawing;
  SymbolV200 symbol;
  MakeSymbol(symbol, true, "CTU");
  AddPin(symbol, 'R', 'O', 40, 8, "Q");
  AddPin(symbol, 'L', 'I', 0, 8, "CU");
  RecordingDC dc;
  drawing.Draw(&symbol, 100, 100, dc, 0x0001, 8, true);
  EXPECT_EQ(dc.CallsStartingWith("Polygon"),
            (Calls{"Polygon(150,118 154,116 150,114)", "Polygon(102,118 106,116 102,114)"}));
  EXPECT_EQ(dc.CallsStartingWith("DrawText"),
            (Calls{"DrawText(114,100,127,108,left,\"CTU\")", "DrawText(141,112,146,120,left,\"Q\")",
                   "DrawText(110,112,119,120,left,\"CU\")"}));
  // The first MoveTo belongs to the title band; after it each pin gives two, one for its line and
  // one for its square.
  const Calls moves = dc.CallsStartingWith("MoveTo");
  EXPECT_EQ(moves[1], "MoveTo(156,116)");  // right pin line from (100 + 16 + 40, 100 + 8 + 8)
  EXPECT_EQ(moves[2], "MoveTo(154,114)");  // its square
  EXPECT_EQ(moves[4], "MoveTo(98,114)");   // the left pin's square, one pin length lower
}

// A right pin moves by two pin lengths across and one down, a left pin by one down, and a top pin
// not at all. The last case goes back to the left edge, so that the zero offset there can come
// from the kind alone.
TEST(LibraryDrawing, NetPlugOffsets) {
  kQC_Plugs pin;
  pin.record = Pin('R', 'O', 40, 8);
  EXPECT_EQ(LibraryDrawing::GetNetPlugOffsets(pin, 8), (Point{16, 8}));
  pin.record.edge = 'L';
  EXPECT_EQ(LibraryDrawing::GetNetPlugOffsets(pin, 8), (Point{0, 8}));
  pin.record.edge = 'T';
  EXPECT_EQ(LibraryDrawing::GetNetPlugOffsets(pin, 8), (Point{0, 0}));
  pin.record.edge = 'L';
  pin.record.kind = 0;
  EXPECT_EQ(LibraryDrawing::GetNetPlugOffsets(pin, 8), (Point{0, 0}));
}

// Flags of 0 choose no outline pen, so the first recorded call is already the line itself. The
// text record and the pin's name are left out too, as bit 0x0001 is missing. Unlike a function
// block, a plain symbol shows just the square of its pin, centred on (10, 28), without a pin line.
TEST(LibraryDrawing, PlainSymbolWithTheContextsPen) {
  LibraryDrawing drawing;
  SymbolV200 symbol;
  MakeSymbol(symbol, false, "LAMP");
  RecordingDC dc;
  EXPECT_EQ(drawing.Draw(&symbol, 0, 0, dc, 0x0001, 8, false), 0);  // nothing to draw
  EXPECT_EQ(drawing.Draw(nullptr, 0, 0, dc, 0x0001, 8, false), 0);
  EXPECT_TRUE(dc.Calls().empty());
  const auto line = PointsRecord(LibraryDrawing::kRecordLine, {{0, 8}, {40, 8}});
  const auto text = TextRecord("L1", {0, 0});
  symbol.AppendDrawingData(0, line.data(), static_cast<short>(line.size()));
  symbol.AppendDrawingData(0, text.data(), static_cast<short>(text.size()));
  symbol.AppendDrawingData(1, line.data(), static_cast<short>(line.size()));  // a second info is not drawn
  AddPin(symbol, 'L', 'I', 0, 8, "IN");
  ASSERT_EQ(drawing.Draw(&symbol, 10, 20, dc, 0, 8, false), 1);
  const Calls expected = {"MoveTo(10,28)", "LineTo(50,28)",        "TextColor(0x000000)", "Pen(solid,0,0x00FFFF)",
                          "MoveTo(8,26)",  "LineTo(8,30)",         "LineTo(12,30)",       "LineTo(12,26)",
                          "LineTo(8,26)",  "Pen(solid,0,0x000000)"};
  EXPECT_EQ(dc.Calls(), expected);
}

// Bit 0x4000 holds back the symbol's own text records, so T# is missing, while the block's title
// and the pin names are still written.
TEST(LibraryDrawing, NoTextRecordsButPinNames) {
  LibraryDrawing drawing;
  SymbolV200 symbol;
  MakeSymbol(symbol, true, "TON");
  const auto text = TextRecord("T#", {0, 0});
  symbol.AppendDrawingData(0, text.data(), static_cast<short>(text.size()));
  AddPin(symbol, 'L', 'I', 0, 16, "IN");
  RecordingDC dc;
  drawing.Draw(&symbol, 0, 0, dc, 0x4001, 8, false);
  EXPECT_EQ(dc.CallsStartingWith("DrawText"),
            (Calls{"DrawText(14,0,27,8,left,\"TON\")", "DrawText(10,12,19,20,left,\"IN\")"}));
  dc.Clear();
  drawing.Draw(&symbol, 0, 0, dc, 0x8000, 8, false);  // moving outline: no texts at all
  EXPECT_TRUE(dc.CallsStartingWith("DrawText").empty());
  EXPECT_EQ(dc.Calls()[0], "Pen(dot,0,0x000000)");
  EXPECT_EQ(dc.Calls()[1], "Rop(notxorpen)");
}

// User block pins carry an edge and an index instead of coordinates. The index counts steps of 8
// from the top: with the block drawn at y 20, index 1 lies at 28 and index 2 at 36.
UFB MakeUfb() {
  UFB ufb;
  ufb.name = "UFB1";
  ufb.width = 40;
  ufb.height = 32;
  UFBPin in;
  in.direction = 'I';
  in.edge = 'L';
  in.index = 1;
  ufb.inputs.AddItem(&in, 1);
  UFBPin out;
  out.direction = 'O';
  out.edge = 'R';
  out.index = 2;
  ufb.outputs.AddItem(&out, 1);
  return ufb;
}

// Grey backdrop, body, title line, name and pins follow in that order, so the body covers all of
// the backdrop but its shifted rim. The pin lines run inwards from the body's edge, 10 to 18 on
// the left and 50 to 42 on the right. At the end the brush and pen that the context had before are
// selected again.
TEST(LibraryDrawing, UserFunctionBlock) {
  LibraryDrawing drawing;
  const UFB ufb = MakeUfb();
  RecordingDC dc;
  ASSERT_EQ(drawing.UFB_Draw(dc, {10, 20}, ufb, 0), 1);
  const Calls expected = {
      "Pen(solid,0,0x000000)",
      "Brush(solid,0xFFFFFF)",
      "Rop(copypen)",
      "BkMode(opaque)",
      "Pen(solid,0,0xC0C0C0)",
      "Brush(solid,0xC0C0C0)",
      "RoundRect(12,22,52,54,8,8)",
      "Pen(solid,0,0x000000)",
      "Rop(copypen)",
      "Brush(solid,0xFFFFFF)",
      "RoundRect(10,20,50,52,8,8)",
      "MoveTo(10,28)",
      "LineTo(50,28)",
      "Font(Verdana,8,400)",
      "BkMode(transparent)",
      "TextColor(0x000000)",
      "DrawText(22,20,38,28,left,\"UFB1\")",
      "Font(,0,400)",
      "MoveTo(10,28)",
      "LineTo(18,28)",
      "Polygon(12,30 16,28 12,26)",
      "MoveTo(50,36)",
      "LineTo(42,36)",
      "Polygon(44,38 48,36 44,34)",
      "Brush(solid,0xFFFFFF)",
      "Pen(solid,0,0x000000)",
  };
  EXPECT_EQ(dc.Calls(), expected);
}

// With 0x8000 the backdrop and the name are left out and the body is hollow. Drawing in notxorpen
// mode lets a second call at the same place take the outline away again, which a filled body would
// spoil for the content under it.
TEST(LibraryDrawing, UserFunctionBlockFollowingTheMouse) {
  LibraryDrawing drawing;
  const UFB ufb = MakeUfb();
  RecordingDC dc;
  drawing.UFB_Draw(dc, {10, 20}, ufb, 0x8000);
  const Calls expected = {
      "Pen(solid,0,0x000000)",
      "Brush(solid,0xFFFFFF)",
      "Pen(solid,0,0x000000)",
      "Rop(notxorpen)",
      "Brush(hollow)",
      "RoundRect(10,20,50,52,8,8)",
      "MoveTo(10,28)",
      "LineTo(50,28)",
      "MoveTo(10,28)",
      "LineTo(18,28)",
      "Polygon(12,30 16,28 12,26)",
      "MoveTo(50,36)",
      "LineTo(42,36)",
      "Polygon(44,38 48,36 44,34)",
      "Brush(solid,0xFFFFFF)",
      "Pen(solid,0,0x000000)",
  };
  EXPECT_EQ(dc.Calls(), expected);
}

// A library of a plain symbol without drawing (index 0) and a function block with
// one input pin (index 1), with a pin length and editor mode other than the defaults.
class LibraryV200Drawing : public ::testing::Test {
 protected:
  static constexpr int kPinLength = 12;

  LibraryV200Drawing() {
    MakeSymbol(*library_.AppendNewSymbol(), false, "LAMP");
    block_ = library_.AppendNewSymbol();
    MakeSymbol(*block_, true, "CTU");
    AddPin(*block_, 'L', 'I', 0, 16, "IN");
    library_.SetPinLen(kPinLength);
    library_.SetEditor(1);
  }

  // Takes a new context for every drawing, so that two results can be compared as whole lists. The
  // index must lead to a symbol that draws something, or the check for 1 fails.
  Calls DrawnByIndex(short index, uint16_t flags = LibraryDrawing::kDrawNormal) {
    RecordingDC dc;
    EXPECT_EQ(library_.Draw(index, 100, 100, dc, flags), 1);
    return dc.Calls();
  }

  LibraryV200 library_;
  // The symbol at index 1 of library_, kept so that tests can draw it directly; the fixture does
  // not delete it.
  SymbolV200* block_ = nullptr;
};

// The direct drawing is given the fixture's pin length and editor mode by hand, and the library
// has to reach the same calls from its own settings.
TEST_F(LibraryV200Drawing, DrawByIndexUsesTheLibrarysPinLengthAndEditorMode) {
  LibraryDrawing drawing;
  RecordingDC direct;
  ASSERT_EQ(drawing.Draw(block_, 100, 100, direct, LibraryDrawing::kDrawNormal, kPinLength, true), 1);
  EXPECT_EQ(DrawnByIndex(1), direct.Calls());
  // A drawing with the default settings has to differ; otherwise the match above would not show
  // that the library passes its own values on.
  RecordingDC defaults;
  drawing.Draw(block_, 100, 100, defaults, LibraryDrawing::kDrawNormal, LibraryV200::kDefaultPinLength, false);
  EXPECT_NE(DrawnByIndex(1), defaults.Calls());

  RecordingDC bySymbol;
  EXPECT_EQ(library_.Draw(block_, 100, 100, bySymbol, LibraryDrawing::kDrawNormal), 1);
  EXPECT_EQ(bySymbol.Calls(), direct.Calls());

  RecordingDC none;
  // Index 0 is a symbol without drawing data, 2 lies just past the last symbol and -1 before the
  // first. All three return 0 and leave the context untouched.
  for (short index : {short{0}, short{2}, short{-1}}) {
    EXPECT_EQ(library_.Draw(index, 100, 100, none, LibraryDrawing::kDrawNormal), 0) << index;
  }
  EXPECT_EQ(library_.Draw(nullptr, 100, 100, none, LibraryDrawing::kDrawNormal), 0);
  EXPECT_TRUE(none.Calls().empty());
}

// Setting a colour through the library must also renew the pen used for drawing. The block has one
// pin, so the new colour of kind 14 appears exactly once.
TEST_F(LibraryV200Drawing, ColoursReachThePens) {
  EXPECT_EQ(library_.GetColors(14), 0x80FF40u);
  EXPECT_EQ(library_.SetColors(14, 0x123456), 1);
  EXPECT_EQ(library_.GetColors(14), 0x123456u);
  EXPECT_EQ(library_.SetColors(16, 0x654321), 0);
  EXPECT_EQ(library_.SetColors(0, 0x654321), 0);
  EXPECT_EQ(library_.GetColors(16), 0u);
  const Calls drawn = DrawnByIndex(1);
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "Pen(solid,0,0x123456)"), 1);  // the pin line
  library_.DefaultColors();
  EXPECT_EQ(library_.GetColors(14), 0x80FF40u);
}

TEST_F(LibraryV200Drawing, BlackAndWhiteModeBlackensThePensNotTheFills) {
  EXPECT_EQ(library_.IsBlackAndWhite(), 0);
  // Kept as the reference for the end of the test, where switching the mode off has to bring back
  // the same calls one for one.
  const Calls coloured = DrawnByIndex(1);
  library_.SetBlackAndWhiteMode(1);
  EXPECT_EQ(library_.IsBlackAndWhite(), 1);
  for (int kind = 1; kind <= LibraryDrawing::kColorCount; ++kind) EXPECT_EQ(library_.GetColors(kind), 0u) << kind;
  const Calls black = DrawnByIndex(1);
  for (const std::string& call : black) {
    if (call.rfind("Pen(", 0) == 0) {
      EXPECT_EQ(call, "Pen(solid,0,0x000000)");
    }
  }
  // The body keeps its fill colour, the outline pen turns black.
  EXPECT_EQ(std::count(black.begin(), black.end(), "Brush(solid,0xE0F0F0)"), 1);
  EXPECT_EQ(black.front(), "Pen(solid,0,0x000000)");
  library_.SetBlackAndWhiteMode(0);
  EXPECT_EQ(library_.IsBlackAndWhite(), 0);
  EXPECT_EQ(DrawnByIndex(1), coloured);
}

// Creating answers 1 when it makes the objects and 0 when they exist already. After deletion
// GetPen still answers, but with a null pen that draws nothing. Close releases the objects as
// well, and a closed library can create them anew.
TEST_F(LibraryV200Drawing, DrawObjectsFromConstructionUntilClose) {
  EXPECT_EQ(library_.CreateDrawObjects(), 0);  // made by the constructor
  EXPECT_EQ(library_.DeleteDrawObjects(), 1);
  EXPECT_EQ(library_.GetDrawing().GetPen(1).style, platform::PenStyle::kNull);
  EXPECT_EQ(library_.CreateDrawObjects(), 1);
  EXPECT_EQ(platform::DescribePen(library_.GetDrawing().GetPen(1)), "Pen(solid,0,0x0000FF)");
  EXPECT_EQ(library_.Close(), 1);
  EXPECT_FALSE(library_.GetDrawing().HasDrawObjects());
  EXPECT_EQ(library_.CreateDrawObjects(), 1);
}

// The same sequence goes once to a LibraryDrawing and once through the library, and the two lists
// must be equal. The library supplies its own pin length to DrawBlockType, which the direct call
// is given as kPinLength. The call with a null block stands in the forwarded sequence alone, so
// equal lists also show that it draws nothing.
TEST_F(LibraryV200Drawing, TextsFieldsBlocksAndUserBlocksForwarded) {
  LibraryDrawing drawing;
  const UFB ufb = MakeUfb();
  const tagFONTDESCRIPTOR font = Font("Arial", 10);
  const tagTEXTATTRIBUTES attributes = Attributes(1, 1);
  RecordingDC direct;
  drawing.DrawBlockType(*block_, direct, 100, 100, LibraryDrawing::kDrawNormal, kPinLength);
  drawing.DrawTextA(direct, {10, 20}, "A\nBC", font, attributes);
  drawing.DrawField(direct, {10, 20}, "AB", font, attributes);
  EXPECT_EQ(drawing.UFB_Draw(direct, {10, 20}, ufb, 0), 1);
  RecordingDC forwarded;
  library_.DrawBlockType(block_, forwarded, 100, 100, LibraryDrawing::kDrawNormal);
  library_.DrawBlockType(nullptr, forwarded, 100, 100, LibraryDrawing::kDrawNormal);
  library_.DrawTextA(forwarded, {10, 20}, "A\nBC", font, attributes);
  library_.DrawField(forwarded, {10, 20}, "AB", font, attributes);
  EXPECT_EQ(library_.UFB_Draw(forwarded, {10, 20}, ufb, 0), 1);
  EXPECT_EQ(forwarded.Calls(), direct.Calls());
}

}  // namespace
