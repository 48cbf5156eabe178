// SchemaEditorBackView: the sheet renderer. It owns the sheet model of one sheet
// (the document embeds one, a print job holds its own), the colours and pens sheets
// are drawn with, a text block drawer and a font cache, and the state that decides
// how a sheet is drawn: screen or printer, colour or black and white, the drawing
// scale, the document's mode letter and the sheet size. Drawing for a view it visits
// only the objects that can reach into the area drawn (the context's clip, else the
// view's window): it keeps the spatial index of the live objects its view gives it,
// made again whenever the sheet's revision moved. Printing, detached or without an
// index, it draws every object. It draws on any
// platform::DeviceContext already prepared for sheet units: one drawing unit is one
// sheet unit, and drawing coordinates are sheet coordinates plus the view's origin
// offset (SheetToDrawing). It reaches the view it draws for through RenderingView.
//
// Colours 9 to 19 are the IDE colour table's entries of the same index (wires,
// selected wires, rails, node numbers, node squares, node number background and
// border, reference texts), 26 is kept and 27 frames the references; 0x00BBGGRR.
//
// Draw flags of the single-object operations (DrawSheet builds them per state):
// 0x0001 normal (texts, captions), 0x0002 and 0x0100 set for components and wires,
// 0x0010 texts without background, 0x0040 XOR ghost (drawing twice erases), 0x0080
// dotted, 0x0800 selected, 0x1000 evidenced, 0x4000 simplified (components without
// their symbol texts; texts: the frame only), 0x8000 texts with their frame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commons/drawing/FontCache.h"
#include "platform/DeviceContext.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "qzstudio/schemaeditor/renderer/RenderingView.h"
#include "qzstudio/schemaeditor/renderer/SheetAreaIndex.h"
#include "qzstudio/schemaeditor/renderer/TextBlockDrawer.h"
#include "qzstudio/schemaeditor/renderer/kQC_BackView.h"

class LibraryDrawing;
class LibraryV200;
class SchemaBitmap;
class SchemaBookmarkSquare;
class SchemaComponent;
class SchemaReference;
class SchemaText;
struct UFB;

// A 16-bit offset or point as the sheet's tools pass them.
struct ShortPoint {
  int16_t x = 0;
  int16_t y = 0;
};

// A bookmark square being drawn by a tool: its area (sheet coordinates), the pen's
// colour and width.
struct BookmarkArea {
  platform::Rect area;
  platform::Color color = 0;
  uint8_t penWidth = 0;
};

class SchemaEditorBackView : public kQC_BackView {
 public:
  // Draw flags.
  static constexpr uint32_t kNormal = 0x0001;
  static constexpr uint32_t kSheetObject = 0x0002;
  static constexpr uint32_t kNoBackground = 0x0010;
  static constexpr uint32_t kGhost = 0x0040;
  static constexpr uint32_t kDotted = 0x0080;
  static constexpr uint32_t kPlaced = 0x0100;
  static constexpr uint32_t kSelected = 0x0800;
  static constexpr uint32_t kEvidenced = 0x1000;
  static constexpr uint32_t kSimplified = 0x4000;
  static constexpr uint32_t kFramed = 0x8000;
  // The words the sheet drawing uses.
  static constexpr uint32_t kComponentNormal = 0x103;
  static constexpr uint32_t kComponentSelected = 0x902;
  static constexpr uint32_t kTextSelected = 0x8880;
  static constexpr uint32_t kBookmarkSelected = 0x0880;
  static constexpr uint32_t kReferenceNormal = 0x183;
  static constexpr uint32_t kReferenceSelected = 0x982;
  static constexpr uint32_t kReferenceEvidenced = 0x1182;

  static constexpr int16_t kCapacity = 20000;
  static constexpr int16_t kPickRadius = 4;
  static constexpr int32_t kPickMarkSize = 6;
  static constexpr int32_t kClipMargin = 100;
  static constexpr int32_t kLabelClipMargin = 80;
  // How far past its pick extent an object may draw (texts, captions, fields, marks).
  static constexpr int32_t kSeenMargin = 400;
  // How far right of and below its node a node number may reach.
  static constexpr int32_t kNodeNumberReach = 100;
  static constexpr platform::Color kTealColor = 0x808000;
  static constexpr platform::Color kGreyDottedColor = 0x5C5C5C;
  static constexpr platform::Color kErrorColor = 0x0000FF;
  static constexpr platform::Color kGhostFrameColor = 0x808080;
  static constexpr platform::Color kUnconnectedNodeColor = 0x004000;
  static constexpr platform::Color kLogicalLinkColor = 0x800040;
  static constexpr platform::Color kGroupChainColor = 0x2DB017;
  static constexpr float kSmallestLabelScale = 0.5f;
  static constexpr const char* kNodeFontFace = "Bookman Old Style";

  SchemaEditorBackView();
  virtual ~SchemaEditorBackView();
  SchemaEditorBackView(const SchemaEditorBackView&) = delete;
  SchemaEditorBackView& operator=(const SchemaEditorBackView&) = delete;

  // Stores the view in the rendering view; 1.
  virtual int SetView(RenderedView* view);

  // ---- Resources and colours ------------------------------------------------------
  // Frees the sheet model's tables, the checker brush and the drawing objects (until
  // the next CreateDrawingObjects, which every SetColor makes).
  void FreeResources();
  void CreateDrawingObjects(bool recreate, bool keepImageList);
  void DeleteDrawingObjects(bool keepImageList);
  bool HasDrawingObjects() const { return created_; }
  // Indexes other than 9 to 19, 26 and 27 (low 8 bits) are ignored; the pens are
  // made again either way.
  void SetColor(int index, platform::Color color);
  // Black and white: 0xFFFFFF for 13, 14, 15, 26 and 27, else 0; otherwise the
  // stored colour, 0 for an index outside the table.
  platform::Color GetColor(int index) const;

  // ---- State ------------------------------------------------------------------------
  SchemaEditor& GetSchemaEditor() { return sheet_; }
  RenderingView& GetRenderingView() { return rendering_; }
  platform::Size GetSheetSize() const { return platform::Size{sheetWidth_, sheetHeight_}; }
  void SetSheetSize(int32_t width, int32_t height) {
    sheetWidth_ = width;
    sheetHeight_ = height;
  }
  void SetPrinting(bool on) { printing_ = on; }
  bool IsPrinting() const { return printing_; }
  void SetPrintScale(float scale) { scale_ = scale; }
  float GetPrintScale() const { return scale_; }
  void SetBlackAndWhite(bool on) { blackAndWhite_ = on; }
  bool IsBlackAndWhite() const { return blackAndWhite_; }
  void SetMode(char mode) { mode_ = mode; }
  char GetMode() const { return mode_; }
  // The symbol library components are drawn from: the sheet's, else the IDE's.
  LibraryV200* GetLibrary() const;
  // What the library's symbols are drawn with: a drawing of the renderer's own (a print
  // job's, apart from the windows'), or null for the library's.
  void SetSymbolDrawing(LibraryDrawing* drawing) { symbolDrawing_ = drawing; }
  // The spatial index the drawing for a view finds its objects with (null: none).
  void SetAreaIndex(std::unique_ptr<SheetAreaIndex> index);

  // ---- Coordinates --------------------------------------------------------------------
  // Sheet to drawing coordinates: the source point (when given) copied in first, then
  // the origin offset and the scroll offset added, then the offset (when given).
  void SheetToDrawing(platform::Point& point, const platform::Point* source = nullptr,
                      const ShortPoint* offset = nullptr) const;
  platform::Point ShortPointToDrawing(ShortPoint point, ShortPoint second, bool add) const;
  platform::Rect SheetRectToDrawing(const platform::Rect& rect) const;
  platform::Point ToDrawing(platform::Point sheet) const;

  // ---- Whole sheet --------------------------------------------------------------------
  // Rails, page frame (printing), bitmaps, the objects, references and component
  // links. With a filter, only objects whose pick extent has a corner inside it are
  // drawn; the answer is how many passed it (0 without a filter).
  int DrawSheet(platform::DeviceContext& dc, platform::Point ignored = {}, const platform::Rect* filter = nullptr);
  // Node squares and numbers (the view draws them after the sheet).
  void DrawNodes(platform::DeviceContext& dc, bool hideNumbers);
  void DrawPowerRails(platform::DeviceContext& dc);
  void DrawPageFrame(platform::DeviceContext& dc);
  void DrawComponentLinks(platform::DeviceContext& dc);
  // With an area (drawing coordinates), only what may reach into it.
  void DrawReferences(platform::DeviceContext& dc, const platform::Rect* area = nullptr);
  void DrawBitmaps(platform::DeviceContext& dc, const platform::Rect* area = nullptr);
  // The area a drawing on `dc` for the view can reach (its clip, else the view's
  // window, widened by kSeenMargin); none when printing, detached or without an
  // index: everything.
  std::optional<platform::Rect> SeenArea(const platform::DeviceContext& dc) const;
  // The live objects that may draw into the area (drawing coordinates), in database
  // order: those the spatial index lists under it, those it cannot hold (outside
  // the grid, without picks) and the selected objects with their copies.
  const std::vector<uint16_t>& ObjectsMeeting(const platform::Rect& area);

  // ---- Single objects (points in drawing coordinates) ----------------------------------
  void DrawComponent(uint32_t flags, bool saveContext, platform::Point at, int16_t symbolIndex,
                     SchemaComponent* component, platform::DeviceContext& dc, int ignored = 0);
  void DrawComponentFields(platform::DeviceContext& dc, uint32_t flags, SchemaComponent* component, platform::Point at);
  void DrawWire(uint32_t flags, platform::Point start, platform::Point end, uint8_t routing, platform::Color unused,
                platform::DeviceContext& dc, int pickMarks);
  void DrawTextObject(platform::DeviceContext& dc, uint32_t flags, SchemaText* text, platform::Point at);
  void DrawBitmap(platform::DeviceContext& dc, uint32_t flags, SchemaBitmap* bitmap, platform::Point at);
  void DrawErrorMarker(platform::DeviceContext& dc, SchemaObject* error, platform::Point at);
  // From the area record, or from the object (its picks 0 and 7 and its style's
  // frame colour); the offset moves both corners.
  void DrawBookmark(platform::DeviceContext& dc, uint32_t flags, const BookmarkArea* area,
                    SchemaBookmarkSquare* bookmark, const ShortPoint* offset = nullptr);
  void DrawBookmarkCaption(platform::DeviceContext& dc, const char* caption, platform::Point at);
  // `at` in sheet coordinates; the text as a label shows it (SchemaReference::Shown)
  // placed by the placement code and drawn when it touches the clip rectangle.
  void DrawReferenceText(platform::DeviceContext& dc, const platform::Rect& clip, uint32_t state, uint32_t formatBits,
                         int placement, platform::Point at, const char* text, int normalColor, int selectedColor,
                         int evidencedColor);
  void DrawReferenceFrame(uint32_t flags, platform::DeviceContext& dc, platform::Point at, platform::Size size,
                          platform::Color color);
  void DrawReferenceGhost(uint32_t flags, platform::DeviceContext& dc, SchemaReference* reference, ShortPoint offset);
  int DrawUFB(platform::DeviceContext& dc, platform::Point at, const UFB& ufb, uint32_t flags);
  void DrawDottedFrame(platform::DeviceContext& dc, const platform::Rect& rect, platform::Color color, bool xorMode);
  void DrawOutline(platform::DeviceContext& dc, const platform::Rect& rect);
  // A square of `size` device pixels (at least 4 units a side) round the point in the
  // teal pen.
  void DrawScaledMark(platform::DeviceContext& dc, platform::Point at, int32_t size);
  // The outline of the component's symbol at the point in the grey dotted pen.
  void DrawSymbolBounds(platform::DeviceContext& dc, platform::Point at, SchemaComponent* component);

  // ---- Auxiliary ---------------------------------------------------------------------
  // Inverts four checkered bands 4 units wide along the inside of the rectangle.
  void InvertFrame(platform::DeviceContext& dc, const platform::Rect& rect);
  // The live objects whose pick extent has a corner inside the rectangle.
  int CountObjectsInRect(const platform::Rect& rect);
  static bool ExtentTouchesRect(const platform::Rect& extent, const platform::Rect& rect);
  static bool PointInRect(const platform::Rect& rect, platform::Point point);
  static std::string GetZoneLetter(int32_t zone);

  TextBlockDrawer& GetTextDrawer() { return textDrawer_; }
  FontCache& GetFontCache() { return fonts_; }

 protected:
  // Draws a component's symbol through the library with the symbol-draw word (0x8000
  // ghost, 0x0002 selected, 0x0001 normal with texts, 0x4000 without texts, 0x0004
  // evidenced).
  virtual void DrawSymbol(int16_t symbolIndex, platform::Point at, platform::DeviceContext& dc, uint16_t word);

 private:
  struct Pens {
    platform::Pen teal, wire, selectedWire, rail, greyDotted;
  };
  // Selects a pen of the renderer for the scope's lifetime when the drawing objects
  // exist; otherwise the current pen stays.
  void SelectRendererPen(std::optional<platform::ScopedPen>& scope, platform::DeviceContext& dc,
                         platform::Pen Pens::*which) const;
  bool IsSmall() const;
  // Whether a block placed below and right of `anchor` (placement 7) cannot touch the
  // clip rectangle: the anchor lies right of it or below it.
  bool BelowOrRightOfClip(const platform::Rect& clip, platform::Point anchor) const;
  // Whether the object's pick extent (in drawing coordinates) meets the clip rectangle.
  bool ExtentMeets(const SchemaObject& object, const platform::Rect& clip) const;
  template <class Visit>
  void ForEachLive(Visit visit);
  // ForEachLive over ObjectsMeeting(*area), or over all when `area` is null.
  template <class Visit>
  void ForEachLiveIn(const platform::Rect* area, Visit visit);
  // Makes the spatial index again when the sheet changed since it was made.
  void RefreshIndex();
  // The word of an object's state: `selected` for a selected item, for an evidenced
  // one that word with 0x1000 instead of 0x800, else `normal`.
  uint32_t StateFlags(uint16_t index, uint32_t normal, uint32_t selected) const;
  // Wires and bitmaps: 0x902 selected, else `normal`.
  uint32_t SelectedOr(uint16_t index, uint32_t normal) const;
  uint32_t ReferenceState(uint16_t index) const;
  // The font the sheet measures its labels with, so that each frame holds its text.
  void SelectLabelFont(platform::DeviceContext& dc);
  LibraryDrawing& SymbolDrawingOf(LibraryV200& library) const;
  // The references drawn by DrawReferences: not owned by the page summary component.
  SchemaComponent* ReferenceOwner(uint16_t index) const;

  char mode_ = 'N';
  SchemaEditor sheet_;
  RenderingView rendering_;
  bool blackAndWhite_ = false;
  bool printing_ = false;
  int32_t sheetWidth_ = 1000;
  int32_t sheetHeight_ = 1000;
  bool created_ = false;
  std::optional<platform::Brush> checker_;
  std::array<platform::Color, 28> colors_{};
  Pens pens_;
  FontCache fonts_;
  TextBlockDrawer textDrawer_;
  float scale_ = 0.0f;
  bool small_ = false;
  LibraryDrawing* symbolDrawing_ = nullptr;
  std::unique_ptr<SheetAreaIndex> index_;
  std::vector<uint16_t> unindexed_;
  std::vector<uint16_t> meeting_;
  std::optional<uint32_t> indexedRevision_;
};

template <class Visit>
void SchemaEditorBackView::ForEachLive(Visit visit) {
  uint16_t index = 0;
  for (SchemaItem* item = sheet_.GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
       item = sheet_.GetNextItem(index, kMaskInUse, kAtCurrentTime))
    if (item->object != nullptr) visit(index, *item->object);
}

template <class Visit>
void SchemaEditorBackView::ForEachLiveIn(const platform::Rect* area, Visit visit) {
  if (area == nullptr) return ForEachLive(visit);
  const uint32_t now = sheet_.GetTimeStamp();
  for (const uint16_t index : ObjectsMeeting(*area)) {
    const SchemaItem* item = sheet_.GetItem(index);
    if (item == nullptr || (item->flags & kMaskInUse) == 0 || item->object == nullptr ||
        !Schema::IsAlive(now, item->creationTime, item->deletionTime))
      continue;
    visit(index, *item->object);
  }
}
