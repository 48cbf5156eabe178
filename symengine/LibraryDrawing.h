// LibraryDrawing: what a symbol library draws with and the drawing routines that do
// not depend on a particular symbol: the 15 drawing colours and the pens made from
// them, black-and-white mode, the two font holders, texts and fields placed around
// an anchor, pin lines and pin squares of function blocks, ellipses and arcs, the
// drawing records of a symbol, and user function blocks.
//
// Everything is drawn on a platform::DeviceContext in its logical units; every
// routine leaves the context with the pen, brush and font it had before the call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "commons/drawing/FontCache.h"
#include "platform/DeviceContext.h"
#include "symengine/DrawingRecord.h"
#include "symengine/TextRecords.h"
#include "symengine/kQC_Plugs.h"
#include "symengine/symengine_api.h"

class SymbolV200;
class kQC_Plugs;
struct UFB;

class SYMENGINE_API LibraryDrawing {
 public:
  static constexpr int kColorCount = 15;
  // The longest line of a text; longer lines are cut.
  static constexpr std::size_t kMaxLineLength = 255;

  // Draw flags.
  static constexpr uint16_t kDrawNormal = 0x0001;    // pen 1, texts, pin names and titles
  static constexpr uint16_t kDrawSelected = 0x0002;  // pen 2 (without 0x0004)
  static constexpr uint16_t kDrawMarked = 0x0004;    // pen 3 (without 0x0002)
  static constexpr uint16_t kDrawNoTexts = 0x4000;   // no text records
  static constexpr uint16_t kDrawMoving = 0x8000;    // pen 4 with NOT XOR: the outline following the mouse

  // Drawing-record kinds (their layouts: DrawingRecord).
  static constexpr uint8_t kRecordLine = DrawingRecord::kLine;
  static constexpr uint8_t kRecordText = DrawingRecord::kText;
  static constexpr uint8_t kRecordArc = DrawingRecord::kArc;
  static constexpr uint8_t kRecordEllipse = DrawingRecord::kEllipse;
  static constexpr uint8_t kRecordField = DrawingRecord::kField;

  // Default colours, pens and brush created.
  LibraryDrawing();
  // A drawing of its own with the colours and the black-and-white mode of `other`:
  // its own pens and fonts, so it may draw on another thread than `other`.
  LibraryDrawing(const LibraryDrawing& other);
  LibraryDrawing& operator=(const LibraryDrawing&) = delete;

  // Colours by kind 1 to 15 (0x00BBGGRR). SetColors answers 0 for another kind and
  // changes nothing, else stores the colour, rebuilds the pens and answers 1.
  // GetColors answers 0 in black-and-white mode and for another kind.
  int SetColors(int kind, uint32_t color);
  uint32_t GetColors(int kind) const;
  // The colour as stored, also in black-and-white mode (0 for another kind).
  uint32_t GetStoredColor(int kind) const;
  void DefaultColors();
  void SetBlackAndWhiteMode(bool on);
  bool IsBlackAndWhite() const { return blackAndWhite_; }

  // Pens of the colour kinds and the pattern brush. Create answers 0 when they
  // already exist; Delete answers 1.
  int CreateDrawObjects();
  int DeleteDrawObjects();
  void CreateBlockTypeBrushes();
  void DeleteBlockTypeBrushes();
  bool HasDrawObjects() const { return created_; }
  // The pen of a colour kind (a null pen for kinds 8 to 10 and while the objects do
  // not exist), and the pattern brush.
  platform::Pen GetPen(int kind) const;
  const platform::Brush& GetPatternBrush() const { return patternBrush_; }

  // Outline pen of the draw flags (later choices win: bit 0, bit 1 without bit 2,
  // bit 2 without bit 1, bit 15); selects it with a transparent background and its
  // raster operation. Answers whether a pen was selected.
  bool SelectOutlinePen(platform::DeviceContext& dc, uint16_t flags) const;

  // A symbol at (x, y): the outline pen of the flags, the body of a function block
  // (block kind 1), the records of the first drawing info at the symbol's drawing
  // origin, then every pin (pin line of a function block, square, and with flag
  // bit 0 the pin name) placed from (x, y). `pinLength` and `editorMode` are the
  // owning library's. Answers 1, or 0 for a null symbol and for a symbol that has no
  // drawing info and is not a function block.
  int Draw(SymbolV200* symbol, int x, int y, platform::DeviceContext& dc, uint16_t flags, int pinLength,
           bool editorMode);
  // Backdrop, body, title band (in the current pen) and, with flag bit 0, the title
  // of a function block whose body starts at (x, y).
  void DrawBlockType(const SymbolV200& symbol, platform::DeviceContext& dc, int x, int y, uint16_t flags,
                     int pinLength);
  // The drawing offset of a net pin in editor mode: (0, L) on the left edge,
  // (2L, L) on the right edge, else (0, 0).
  static platform::Point GetNetPlugOffsets(const kQC_Plugs& pin, int pinLength);

  // One drawing record at `origin` (lines, texts with flag bit 0 and without bit 14,
  // arcs and ellipses; every other kind and every record too short for its kind is
  // skipped). The record's first word is set to 0 as every use of a record does.
  void DrawRecord(platform::DeviceContext& dc, platform::Point origin, unsigned char* record, std::size_t length,
                  uint16_t flags);

  // Pin line of a function block's pin in pen 14 and the direction mark (a filled
  // triangle, or a diamond for a bidirectional pin) in the current brush.
  void DrawBlockPin(platform::DeviceContext& dc, const tagPLUGSV200& pin, int x, int y, int pinLength) const;
  // The 5 x 5 square on a pin in pen 5.
  void DrawPlug(platform::DeviceContext& dc, int x, int y, int pinX, int pinY) const;

  // Texts: a transparent block of lines placed around the anchor by the attributes
  // (text colour: the caller's), and a field: the block on a filled box.
  void DrawTextA(platform::DeviceContext& dc, platform::Point anchor, const char* text, const tagFONTDESCRIPTOR& font,
                 const tagTEXTATTRIBUTES& attributes);
  void DrawField(platform::DeviceContext& dc, platform::Point anchor, const char* text, const tagFONTDESCRIPTOR& font,
                 const tagTEXTATTRIBUTES& attributes);
  // Block size (widest line + 1 by lines x line height) and line height of a text
  // in the selected font.
  static void GetTextSize(platform::DeviceContext& dc, platform::Size* size, int* lineHeight, const char* text);
  // Copies the next line (at most kMaxLineLength characters; buffer of
  // kMaxLineLength + 1) into the buffer; an empty line becomes one blank. Answers
  // the text after the line's separator, or null when nothing follows.
  static const char* GetTextSingleLine(char* buffer, const char* text);
  // Every line of a text, as GetTextSingleLine takes them one by one.
  static std::vector<std::string> GetTextLines(const char* text);
  // Places a block and its line `lineIndex` around the anchor by the attributes'
  // anchor code; any other code leaves both rectangles untouched.
  static void GetRectangles(platform::Rect* block, platform::Rect* line, platform::Point anchor, platform::Size size,
                            int lineIndex, int lineHeight, const tagTEXTATTRIBUTES& attributes);
  static void SnapIt(platform::Rect* rect, int grid);
  // Font "Verdana" 8 and anchor code 1 with the pin-name colour. 1.
  int GetPinsFontStuffs(tagFONTDESCRIPTOR* font, tagTEXTATTRIBUTES* attributes) const;
  // Size of the sample text "Tarvex" in the pin-name font: (block width, line height). 1.
  int GetComponentTextSize(platform::DeviceContext& dc, platform::Size* size);

  // Unfilled ellipse in the box of two opposite corners; unfilled circular arc
  // counter-clockwise around `centre` from `start` to `end`.
  static void DrawEllipse2P(platform::DeviceContext& dc, platform::Point a, platform::Point b);
  static void DrawArc(platform::DeviceContext& dc, platform::Point centre, platform::Point start, platform::Point end);
  // 1 right-above, 2 left-above, 4 left-below, 8 right-below (y grows downward);
  // a point on an axis gets the union of the two quadrants it separates.
  static int GiveQuadrant(int cx, int cy, int px, int py);
  static void AdjustPoints(int q1, int q2, int* x1, int* y1, int* x2, int* y2);
  static void QuadrantSwap(int* a, int* b);

  // A user function block at `position`; only flag bit 15 (moving outline) counts. 1.
  int UFB_Draw(platform::DeviceContext& dc, platform::Point position, const UFB& ufb, unsigned flags);

  FontCache& SymbolFonts() { return symbolFonts_; }

 private:
  enum class Measure { kBlock, kExtent };
  struct TextLayout;

  static TextLayout LayOutText(platform::DeviceContext& dc, platform::Point anchor, const char* text,
                               const tagTEXTATTRIBUTES& attributes, Measure measure);
  void DrawPinName(platform::DeviceContext& dc, const kQC_Plugs& pin, int x, int y, int pinLength, bool editorMode);
  static void DrawTextLines(platform::DeviceContext& dc, const TextLayout& layout, platform::Point offset,
                            platform::Point grow);

  std::array<uint32_t, kColorCount> colors_{};
  std::array<platform::Pen, kColorCount> pens_{};
  platform::Brush patternBrush_ = platform::Brush::Hollow();
  bool created_ = false;
  bool blackAndWhite_ = false;
  FontCache symbolFonts_;
  FontCache ufbFonts_;
};
