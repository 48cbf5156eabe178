// SchemaEditorBackView: drawing a sheet and its single objects.
#include <algorithm>
#include <string>

#include "commons/xml/IdeGlobals.h"
#include "platform/DrawTextFormat.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/schemaeditor/SchemaBitmap.h"
#include "qzstudio/schemaeditor/SchemaBookmarkSquare.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaReference.h"
#include "qzstudio/schemaeditor/SchemaText.h"
#include "qzstudio/schemaeditor/SchemaWire.h"
#include "qzstudio/schemaeditor/renderer/SchemaEditorBackView.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"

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

// SymbolDrawWord translates the view's own flags into these bits, and DrawUFB passes the ghost bit
// directly. They belong to the symbol drawing interface and must not be mixed with the kGhost,
// kSelected and similar flags of the view.
constexpr uint16_t kSymbolGhost = 0x8000;
constexpr uint16_t kSymbolSelected = 0x0002;
constexpr uint16_t kSymbolNormal = 0x0001;
constexpr uint16_t kSymbolNoTexts = 0x4000;
constexpr uint16_t kSymbolEvidenced = 0x0004;
constexpr uint32_t kFieldDrawFlags = 0x2001;
constexpr uint32_t kCaptionDrawFlags = 0x8001;
constexpr uint32_t kReferenceFormat = 0x12;
// Component type for which DrawComponentLinks reads linkFields[0] as the index of the object to
// connect to.
constexpr uint16_t kLogicalLinkType = 64;
constexpr int kPageSummarySubType = SchemaEditor::kPageSummarySubType;
// Distance between two zone marks of the printed page frame, used for columns and rows alike.
constexpr int32_t kZone = 100;
constexpr uint32_t kCentredCell = platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE;

// The centre bit is tested first, so it wins when both bits are set. Without either bit the text
// is left aligned: kReferenceFormat is 0x12, which holds neither 0x04 nor 0x08, so reference
// labels are drawn to the left.
platform::TextAlign FormatAlign(uint32_t bits) {
  if (bits & 0x04) return platform::TextAlign::kCenter;
  if (bits & 0x08) return platform::TextAlign::kRight;
  return platform::TextAlign::kLeft;
}

// Each view flag is mapped on its own, so states combine: kSelected with kSimplified gives 0x0002
// | 0x4000 = 0x4002. View flags without a counterpart here, such as kDotted, are dropped.
uint16_t SymbolDrawWord(uint32_t flags) {
  uint16_t word = 0;
  if (flags & SchemaEditorBackView::kGhost) word |= kSymbolGhost;
  if (flags & SchemaEditorBackView::kSelected) word |= kSymbolSelected;
  if (flags & SchemaEditorBackView::kNormal) word |= kSymbolNormal;
  if (flags & SchemaEditorBackView::kSimplified) word |= kSymbolNoTexts;
  if (flags & SchemaEditorBackView::kEvidenced) word |= kSymbolEvidenced;
  return word;
}

// The text block style of a symbol field.
SchemaTextBlockStyle FieldStyle(const tagTEXTATTRIBUTES& field, Color text, Color frame) {
  SchemaTextBlockStyle style;
  style.placement = field.anchor;
  style.textColor = text;
  style.fillColor = 0;
  style.frame = 0;
  style.frameColor = frame;
  style.fill = 1;
  style.anchorMarker = 0;
  style.horizontalAlign = field.alignment;
  style.verticalAlign = field.byte23;
  return style;
}

// Whether two rectangles share a point, edges included.
bool Meet(const Rect& a, const Rect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

Rect Shifted(const Rect& r, Point by) { return Rect{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y}; }

// Falls back to a default constructed font when there is no descriptor for the kind, so callers
// need no null check.
TextBlockFont DefaultFont(int kind) {
  const FontDescriptor* descriptor = GetDefaultFontDescriptor(kind);
  return descriptor != nullptr ? TextBlockFont::Of(*descriptor) : TextBlockFont{};
}

}  // namespace

// Selection takes precedence over evidence. An evidenced object gets the look of a selected one,
// but with kSelected cleared and kEvidenced set, so code that tests kSelected for handles or
// colours does not take it for selected.
uint32_t SchemaEditorBackView::StateFlags(uint16_t index, uint32_t normal, uint32_t selected) const {
  if (sheet_.IsSelected(index)) return selected;
  if (sheet_.IsEvidenced(index)) return (selected | kEvidenced) & ~kSelected;
  return normal;
}

// For objects that have no evidenced look: unlike StateFlags, this tells apart only selected and
// not selected.
uint32_t SchemaEditorBackView::SelectedOr(uint16_t index, uint32_t normal) const {
  return sheet_.IsSelected(index) ? kComponentSelected : normal;
}

uint32_t SchemaEditorBackView::ReferenceState(uint16_t index) const {
  return StateFlags(index, kReferenceNormal, kReferenceSelected);
}

// Quick rejection for blocks that extend right and down from their anchor: once the anchor is past
// the right or bottom edge, no part of the block can reach back into the clip. It must not be used
// for other placements, and it rejects nothing when the rendering does not cull.
bool SchemaEditorBackView::BelowOrRightOfClip(const Rect& clip, Point anchor) const {
  return rendering_.Culls() && (anchor.x > clip.right || anchor.y > clip.bottom);
}

// Catches objects whose anchor lies outside the clip while their body reaches into it. An inverted
// extent, with left greater than right or top greater than bottom, counts as empty and never meets
// the clip.
bool SchemaEditorBackView::ExtentMeets(const SchemaObject& object, const Rect& clip) const {
  Rect extent;
  object.GetPicksExtent(extent, nullptr);
  return extent.left <= extent.right && extent.top <= extent.bottom && Meet(SheetRectToDrawing(extent), clip);
}

// True when ten logical units come out less than ten device units high, that is, when the sheet is
// shown reduced. DrawSheet then adds kSimplified, which leaves the texts out of the symbols.
bool SchemaEditorBackView::IsSmall() const { return rendering_.LogicalToDeviceSize(Size{10, 10}).cy < 10; }

// Takes ownership of the index. Clearing the remembered revision makes the next RefreshIndex fill
// the new index even though the sheet itself has not changed.
void SchemaEditorBackView::SetAreaIndex(std::unique_ptr<SheetAreaIndex> index) {
  index_ = std::move(index);
  indexedRevision_.reset();
}

// Returns no area while printing, when the rendering does not cull, or without an index; DrawSheet
// then passes a null area on to its drawing passes.
std::optional<Rect> SchemaEditorBackView::SeenArea(const DeviceContext& dc) const {
  if (printing_ || !rendering_.Culls() || index_ == nullptr) return std::nullopt;
  const Rect window = rendering_.DeviceToLogicalRect(rendering_.GetClientRect(Rect{}));
  // A clip already set on the device context narrows the area to the part being repainted;
  // otherwise the whole client window counts. The margin keeps objects just outside that area in
  // the pass.
  return dc.State().clip.value_or(window).Inflated(kSeenMargin);
}

// Rebuilds the whole index when the sheet revision differs from the one last indexed, and
// otherwise returns at once. An edit that leaves the revision unchanged is therefore not seen
// here.
void SchemaEditorBackView::RefreshIndex() {
  if (indexedRevision_ == sheet_.GetRevision()) return;
  indexedRevision_ = sheet_.GetRevision();
  std::vector<std::pair<uint16_t, Rect>> extents;
  // The covered area starts at the sheet size and grows with objects that stick out to the right
  // or below. The extents are collected first because the index needs its final size before
  // anything is inserted: on a sheet 1000 wide with an object reaching x = 1200, Restart gets 1201
  // as its width.
  int32_t right = sheetWidth_, bottom = sheetHeight_;
  ForEachLive([&](uint16_t index, SchemaObject& object) {
    Rect extent;
    object.GetPicksExtent(extent, nullptr);
    extents.emplace_back(index, extent);
    if (extent.left <= extent.right) right = std::max(right, extent.right);
    if (extent.top <= extent.bottom) bottom = std::max(bottom, extent.bottom);
  });
  index_->Restart(right + 1, bottom + 1);
  unindexed_.clear();
  for (const auto& [index, extent] : extents) {
    if (extent.left <= extent.right && extent.top <= extent.bottom && index_->Holds(extent)) {
      index_->Insert(extent, index);
    } else {
      // Objects with an empty extent, or with one the index cannot hold, are kept aside.
      // ObjectsMeeting adds them to every result, so they are not lost from the drawing.
      unindexed_.push_back(index);
    }
  }
}

// Takes an area in drawing coordinates and returns the indices of the objects to consider for it.
// The result refers to the member meeting_, which the next call overwrites, so callers must not
// keep it across another query.
const std::vector<uint16_t>& SchemaEditorBackView::ObjectsMeeting(const Rect& area) {
  RefreshIndex();
  // The drawing position of the sheet's zero point is the offset between both systems. Subtracting
  // it takes the area back to sheet coordinates, in which the index is kept: with an origin of
  // (10, 20), a left edge of 110 becomes 100.
  const Point origin = ToDrawing(Point{});
  const Rect sheetArea = Shifted(area, Point{-origin.x, -origin.y});
  index_->Collect(sheetArea, meeting_);
  // The cells are coarse on a large sheet: only the objects themselves meeting the area.
  std::erase_if(meeting_, [&](uint16_t index) {
    const SchemaObject* object = sheet_.GetObject(index);
    Rect extent;
    if (object != nullptr) object->GetPicksExtent(extent, nullptr);
    return object == nullptr || !Meet(extent, sheetArea);
  });
  // These are added after the extent test on purpose, since they must stay in the result whatever
  // their extent says. The same holds for the selected objects and their copies below.
  meeting_.insert(meeting_.end(), unindexed_.begin(), unindexed_.end());
  for (int i = 0; i < sheet_.GetSelectionCount(); ++i) {
    const SelectionEntry& entry = sheet_.GetSelectionEntry(i);
    for (const uint16_t index : {entry.object, entry.copy})
      if (index != kNoIndex) meeting_.push_back(index);
  }
  // An object can come from the index and from the selection at once. Sorting brings such
  // duplicates together for unique, which removes only neighbours, and also returns the indices in
  // ascending order.
  std::sort(meeting_.begin(), meeting_.end());
  meeting_.erase(std::unique(meeting_.begin(), meeting_.end()), meeting_.end());
  return meeting_;
}

// Draws in layers, so later ones lie on top: rails, page frame, bitmaps, the objects in the
// switch, reference labels and finally component links. The filter limits only the objects in the
// switch. The result counts the objects that passed it, including those of types the switch does
// not draw, and is 0 without a filter.
int SchemaEditorBackView::DrawSheet(DeviceContext& dc, Point /*ignored*/, const Rect* filter) {
  if (mode_ == 'D' || mode_ == 'N') DrawPowerRails(dc);
  if (printing_) DrawPageFrame(dc);
  const Rect window = printing_ ? Rect{} : rendering_.DeviceToLogicalRect(rendering_.GetClientRect(Rect{}));
  const Rect clip = window.Inflated(kClipMargin);
  const uint32_t small = IsSmall() ? kSimplified : 0;
  const bool handles = rendering_.ShowsSelectionHandles();
  const std::optional<Rect> seen = SeenArea(dc);
  // Points into the local optional, so it is valid only until this method returns.
  const Rect* area = seen ? &*seen : nullptr;
  DrawBitmaps(dc, area);
  int count = 0;
  ForEachLiveIn(area, [&](uint16_t index, SchemaObject& object) {
    if (filter != nullptr) {
      Rect extent;
      object.GetPicksExtent(extent, nullptr);
      if (!ExtentTouchesRect(extent, *filter)) return;
      ++count;
    }
    switch (object.GetType()) {
      case kSchemaComponent: {
        auto& component = static_cast<SchemaComponent&>(object);
        const Point at = ToDrawing(component.PickPoint(0));
        // The anchor test is the cheap one and is tried first. The extent test keeps a component
        // whose anchor is off the window but whose body is still partly visible.
        if (rendering_.IsPointVisible(clip, at) || ExtentMeets(component, clip))
          DrawComponent(StateFlags(index, kComponentNormal, kComponentSelected) | small, false, at,
                        component.symbolIndex, &component, dc);
        break;
      }
      case kSchemaWire: {
        auto& wire = static_cast<SchemaWire&>(object);
        const Point start = ToDrawing(wire.PickPoint(0));
        const Point end = ToDrawing(wire.PickPoint(1));
        // A wire can cross the window with both ends outside it, which only the extent test
        // notices.
        if (rendering_.IsPointVisible(clip, start) || rendering_.IsPointVisible(clip, end) || ExtentMeets(wire, clip))
          DrawWire(SelectedOr(index, kComponentNormal), start, end, wire.GetRouteStyle(), 0, dc, 0);
        if (sheet_.IsSelected(index) && handles) {
          rendering_.DrawPickMark(dc, start, kPickMarkSize);
          rendering_.DrawPickMark(dc, end, kPickMarkSize);
        }
        break;
      }
      case kSchemaText: {
        auto& text = static_cast<SchemaText&>(object);
        DrawTextObject(dc, sheet_.IsSelected(index) ? kTextSelected : kNormal, &text, ToDrawing(text.PickPoint(0)));
        rendering_.DrawPickMark(dc, ToDrawing(text.PickPoint(1)), kPickMarkSize);
        rendering_.DrawPickMark(dc, ToDrawing(text.PickPoint(2)), kPickMarkSize);
        break;
      }
      case kSchemaError: DrawErrorMarker(dc, &object, ToDrawing(object.PickPoint(0))); break;
      case kSchemaBookmarkSquare:
        DrawBookmark(dc, sheet_.IsSelected(index) ? kBookmarkSelected : kNormal, nullptr,
                     static_cast<SchemaBookmarkSquare*>(&object));
        break;
      default: break;
    }
  });
  DrawReferences(dc, area);
  if (GetIDEConfiguration().ideOptions.loglinks != 0 && !printing_) DrawComponentLinks(dc);
  return count;
}

// The symbol is drawn first and the field texts over it. With saveContext the device state is put
// back afterwards; DrawSheet passes false and so does without that save for each component.
void SchemaEditorBackView::DrawComponent(uint32_t flags, bool saveContext, Point at, int16_t symbolIndex,
                                         SchemaComponent* component, DeviceContext& dc, int) {
  if (saveContext) dc.SaveState();
  DrawSymbol(symbolIndex, at, dc, SymbolDrawWord(flags));
  DrawComponentFields(dc, flags, component, at);
  if (saveContext) dc.RestoreState();
}

// A drawing set on the view takes the place of the library's own, for symbols and for UFB drawing
// alike.
LibraryDrawing& SchemaEditorBackView::SymbolDrawingOf(LibraryV200& library) const {
  return symbolDrawing_ != nullptr ? *symbolDrawing_ : library.GetDrawing();
}

void SchemaEditorBackView::DrawSymbol(int16_t symbolIndex, Point at, DeviceContext& dc, uint16_t word) {
  LibraryV200* library = GetLibrary();
  if (library == nullptr) return;
  SymbolDrawingOf(*library).Draw(library->GetSymbolPtr(symbolIndex), at.x, at.y, dc, word, library->GetPinLen(),
                                 library->IsEditor() != 0);
}

// Draws the field texts of a component and nothing for a ghost, for which DrawComponent leaves
// just the symbol. Field offsets are relative to the component's first pick point, the same point
// DrawSheet passes to DrawComponent.
void SchemaEditorBackView::DrawComponentFields(DeviceContext& dc, uint32_t flags, SchemaComponent* component, Point) {
  if (component == nullptr || (flags & kGhost)) return;
  ComponentV200* data = component->GetData();
  if (data == nullptr || data->GetFieldCount() == 0) return;
  const Point origin = ToDrawing(component->PickPoint(0));
  const TextBlockFont font = DefaultFont(2);
  const uint32_t drawFlags = kFieldDrawFlags | (blackAndWhite_ ? TextBlockDrawer::kBlackAndWhite : 0);
  for (int i = 0; i < data->GetFieldCount(); ++i) {
    ShowFieldItem* field = data->GetField(i);
    if (field == nullptr) continue;
    const SchemaTextBlockStyle style = FieldStyle(field->attributes, GetColor(17), blackAndWhite_ ? 0 : 0xFFFFFF);
    Size size;
    textDrawer_.DrawTextBlock(dc, drawFlags, Point{origin.x + field->x, origin.y + field->y},
                              field->text.GetSafeString(), font, style, &size);
    // Drawing also updates the data: the size measured for the text is stored in the field, so
    // these two words describe the field as last drawn.
    field->words[0] = static_cast<uint32_t>(size.cx);
    field->words[1] = static_cast<uint32_t>(size.cy);
  }
}

// The route between the two ends is worked out anew on each call from the routing style. The
// colour argument is not used; the pen comes from the renderer's set and depends on kSelected
// alone.
void SchemaEditorBackView::DrawWire(uint32_t flags, Point start, Point end, uint8_t routing, Color, DeviceContext& dc,
                                    int pickMarks) {
  Point route[SchemaWire::kMaxRoutePoints];
  const int count = SchemaWire::RoutePoints(start, end, routing, route);
  if (count > 0) {
    // A transparent background leaves what lies under the gaps of a broken line untouched, while
    // the opaque mode fills those gaps.
    const BackgroundMode mode =
        dc.SetBackgroundMode((flags & (kDotted | kSelected)) ? BackgroundMode::kTransparent : BackgroundMode::kOpaque);
    // The exclusive-or operation lets a ghost be removed by drawing it a second time at the same
    // place, which brings back the earlier pixels.
    const platform::RasterOp op =
        dc.SetRasterOp((flags & kGhost) ? platform::RasterOp::kNotXorPen : platform::RasterOp::kCopyPen);
    {
      // The inner block ends the life of the scoped pen right after the line, before the raster
      // operation and background mode are put back.
      std::optional<platform::ScopedPen> pen;
      SelectRendererPen(pen, dc, (flags & kSelected) ? &Pens::selectedWire : &Pens::wire);
      dc.Polyline(std::vector<Point>(route, route + count));
    }
    dc.SetRasterOp(op);
    dc.SetBackgroundMode(mode);
  }
  // Only bit 0 asks for marks at the ends. They are drawn even if the route came out empty.
  if (pickMarks & 1) {
    rendering_.DrawPickMark(dc, start, kPickMarkSize);
    rendering_.DrawPickMark(dc, end, kPickMarkSize);
  }
}

void SchemaEditorBackView::DrawTextObject(DeviceContext& dc, uint32_t flags, SchemaText* text, Point at) {
  if (text == nullptr) return;
  textDrawer_.DrawTextBlock(dc, flags | (blackAndWhite_ ? TextBlockDrawer::kBlackAndWhite : 0), at, text->GetText(),
                            TextBlockFont::Of(text->font), text->style);
}

// The image is decoded on every call, and nothing is drawn if that fails. A ghost shows just a
// dotted frame instead of the picture: for a 100 by 50 image at (10, 20) the area is (10, 20, 110,
// 70) and the frame lies four units outside it.
void SchemaEditorBackView::DrawBitmap(DeviceContext& dc, uint32_t flags, SchemaBitmap* bitmap, Point at) {
  platform::Bitmap image;
  if (bitmap == nullptr || !bitmap->Decode(image)) return;
  const Rect area{at.x, at.y, at.x + image.width, at.y + image.height};
  if (flags & kGhost)
    DrawDottedFrame(dc, area.Inflated(4), kGhostFrameColor, true);
  else
    dc.DrawBitmap(image, area, platform::BlitOp::kSourceCopy);
  if (flags & kSelected) DrawDottedFrame(dc, area.Inflated(4), kGhostFrameColor, false);
}

// Bitmaps have their own pass, which DrawSheet runs before the other objects, so that components
// and wires are not covered by a picture.
void SchemaEditorBackView::DrawBitmaps(DeviceContext& dc, const Rect* area) {
  ForEachLiveIn(area, [&](uint16_t index, SchemaObject& object) {
    if (object.GetType() != kSchemaBitmap) return;
    DrawBitmap(dc, SelectedOr(index, kComponentNormal), static_cast<SchemaBitmap*>(&object),
               ToDrawing(object.PickPoint(0)));
    for (int pick = 0; pick < object.GetPickCount(); ++pick)
      rendering_.DrawPickMark(dc, ToDrawing(object.PickPoint(pick)), kPickMarkSize);
  });
}

// The marker is a hollow square of 16 units centred on the point. The scoped pen and brush restore
// the previous ones on return.
void SchemaEditorBackView::DrawErrorMarker(DeviceContext& dc, SchemaObject*, Point at) {
  platform::ScopedPen pen(dc, Pen{PenStyle::kSolid, 2, kErrorColor});
  platform::ScopedBrush brush(dc, Brush::Hollow());
  dc.Rectangle(Rect{at.x - 8, at.y - 8, at.x + 8, at.y + 8});
}

// Draws either a bookmark object or a plain area. If both are given the bookmark decides colour,
// width and corners; if neither is given nothing happens.
void SchemaEditorBackView::DrawBookmark(DeviceContext& dc, uint32_t flags, const BookmarkArea* area,
                                        SchemaBookmarkSquare* bookmark, const ShortPoint* offset) {
  if (area == nullptr && bookmark == nullptr) return;
  const bool dotted = (flags & (kDotted | kSelected)) != 0;
  const Color color = bookmark != nullptr ? bookmark->style.frameColor : area->color;
  const int32_t width = bookmark != nullptr ? 0 : area->penWidth;
  // Pick points 0 and 7 are used as the opposite corners of the square.
  Rect r = bookmark != nullptr ? Rect{bookmark->PickPoint(0).x, bookmark->PickPoint(0).y, bookmark->PickPoint(7).x,
                                      bookmark->PickPoint(7).y}
                               : area->area;
  // The offset is added in sheet coordinates, before the rectangle is converted for drawing.
  if (offset != nullptr) r = Rect{r.left + offset->x, r.top + offset->y, r.right + offset->x, r.bottom + offset->y};
  dc.SaveState();
  dc.SetBackgroundMode(dotted ? BackgroundMode::kTransparent : BackgroundMode::kOpaque);
  if (flags & kGhost) dc.SetRasterOp(platform::RasterOp::kNotXorPen);
  dc.SelectPen(Pen{dotted ? PenStyle::kDot : PenStyle::kSolid, width, color});
  dc.SelectBrush(Brush::Hollow());
  dc.Rectangle(SheetRectToDrawing(r));
  dc.RestoreState();
  if (bookmark == nullptr) return;
  if (flags & kSelected)
    for (int pick = 0; pick < bookmark->GetPickCount(); ++pick)
      rendering_.DrawPickMark(dc, ToDrawing(bookmark->PickPoint(pick)), kPickMarkSize);
  // The caption belongs to the normal state only and starts four units inside the corner of the
  // frame.
  if (flags & kNormal) {
    const Point at = ToDrawing(bookmark->PickPoint(0));
    DrawBookmarkCaption(dc, bookmark->caption.GetSafeString(), Point{at.x + 4, at.y + 4});
  }
}

void SchemaEditorBackView::DrawBookmarkCaption(DeviceContext& dc, const char* caption, Point at) {
  SchemaTextBlockStyle style;
  style.placement = 7;
  style.horizontalAlign = 1;
  style.verticalAlign = 1;
  style.frame = 1;
  style.fill = 1;
  style.anchorMarker = 0;
  // In black and white the frame and the text turn to 0, while the fill stays the same.
  style.frameColor = blackAndWhite_ ? 0 : 0x800040;
  style.fillColor = 0xFFFFFF;
  style.textColor = blackAndWhite_ ? 0 : 0x2050C0;
  textDrawer_.DrawTextBlock(dc, kCaptionDrawFlags | (blackAndWhite_ ? TextBlockDrawer::kBlackAndWhite : 0), at, caption,
                            DefaultFont(2), style);
}

void SchemaEditorBackView::SelectLabelFont(DeviceContext& dc) {
  const TextBlockFont font = TextBlockFont::Of(sheet_.GetLabelFont());
  fonts_.Select(font.face, font.style, font.height);
  // Without a usable font the one already selected in the device context stays in force.
  if (const platform::Font* selected = fonts_.GetFont()) dc.SelectFont(*selected);
}

// Follows the link of the item to the component whose label the reference shows. Returns null for
// a missing item or owner, for an owner that is not a component, and for a page summary;
// DrawReferences then draws neither text nor frame.
SchemaComponent* SchemaEditorBackView::ReferenceOwner(uint16_t index) const {
  const SchemaItem* item = sheet_.GetItem(index);
  if (item == nullptr) return nullptr;
  SchemaObject* owner = sheet_.GetObject(item->link);
  if (owner == nullptr || owner->GetType() != kSchemaComponent || owner->GetSubType() == kPageSummarySubType)
    return nullptr;
  return static_cast<SchemaComponent*>(owner);
}

// Works in two passes: first all texts, so the label font is selected just once, then the frames.
// Both passes skip references without an owner, so a frame never appears without its component.
void SchemaEditorBackView::DrawReferences(DeviceContext& dc, const Rect* area) {
  const Rect clip = SheetRectToDrawing(rendering_.ClientToLogicalRect(Rect{}).Inflated(kLabelClipMargin));
  const platform::Font font = dc.State().font;
  const BackgroundMode mode = dc.SetBackgroundMode(BackgroundMode::kTransparent);
  SelectLabelFont(dc);
  uint32_t state = kReferenceNormal;
  ForEachLiveIn(area, [&](uint16_t index, SchemaObject& object) {
    if (object.GetType() != kSchemaReference) return;
    SchemaComponent* owner = ReferenceOwner(index);
    if (owner == nullptr) return;
    state = ReferenceState(index);
    DrawReferenceText(dc, clip, state, kReferenceFormat, 7, object.PickPoint(0), owner->GetLabelText().c_str(), 17, 18,
                      19);
  });
  // The font and background mode are put back by hand, since this method does not save the whole
  // device state.
  dc.SelectFont(font);
  dc.SetBackgroundMode(mode);
  // The frames are an aid on the screen and are left out of the printed sheet.
  if (printing_) return;
  const Pen pen{(state & kDotted) ? PenStyle::kDot : PenStyle::kSolid, 0, GetColor(27)};
  ForEachLiveIn(area, [&](uint16_t index, SchemaObject& object) {
    if (object.GetType() != kSchemaReference || ReferenceOwner(index) == nullptr) return;
    const auto& reference = static_cast<SchemaReference&>(object);
    DrawReferenceFrame(pen.style == PenStyle::kDot ? kDotted : 0, dc, ToDrawing(reference.PickPoint(0)),
                       Size{reference.GetWidth(), reference.GetHeight()}, pen.color);
  });
}

// The cheap tests come first: scale, then anchor, and only then is the text measured and placed.
// The label is drawn if its finished block touches the clip.
void SchemaEditorBackView::DrawReferenceText(DeviceContext& dc, const Rect& clip, uint32_t state, uint32_t formatBits,
                                             int placement, Point at, const char* text, int normalColor,
                                             int selectedColor, int evidencedColor) {
  const char* shown = SchemaReference::Shown(text);
  int colorIndex = normalColor;
  if (state & kSelected) colorIndex = selectedColor;
  // Tested last, so the evidenced colour wins if both bits are set.
  if (state & kEvidenced) colorIndex = evidencedColor;
  dc.SetTextColor(blackAndWhite_ ? 0 : GetColor(colorIndex));
  // Below this scale labels are left out on the screen, but a printed sheet keeps them at any
  // scale.
  if (!printing_ && scale_ < kSmallestLabelScale) return;
  const Point anchor = ToDrawing(at);
  if (placement == 7 && BelowOrRightOfClip(clip, anchor)) return;  // its block lies there too
  Size size;
  int32_t blockHeight = 0;
  FontCache::MeasureTextLines(dc, &size, &blockHeight, shown);
  // The height of one line is taken from a sample letter, separately from the size of the whole
  // text, which may have several lines.
  const int32_t lineHeight = dc.MeasureTextBlock("A").cy;
  Rect block{anchor.x, anchor.y, anchor.x, anchor.y};
  Rect line = block;
  FontCache::PlaceText(&block, &line, anchor, size, 0, lineHeight, placement);
  if (rendering_.RectTouches(clip, block)) dc.DrawText(shown, block, FormatAlign(formatBits));
}

// The frame lies two units outside the given size: at (100, 50) with a size of 40 by 12 it runs
// from (98, 48) to (142, 64). It is a polyline whose fifth point repeats the first to close it, so
// no brush is involved and the text inside is not painted over.
void SchemaEditorBackView::DrawReferenceFrame(uint32_t flags, DeviceContext& dc, Point at, Size size, Color color) {
  dc.SaveState();
  dc.SelectPen(Pen{(flags & kDotted) ? PenStyle::kDot : PenStyle::kSolid, 0, color});
  dc.SetRasterOp((flags & kGhost) ? platform::RasterOp::kNotXorPen : platform::RasterOp::kCopyPen);
  const Rect r{at.x - 2, at.y - 2, at.x + size.cx + 2, at.y + size.cy + 2};
  dc.Polyline({Point{r.left, r.top}, Point{r.right, r.top}, Point{r.right, r.bottom}, Point{r.left, r.bottom},
               Point{r.left, r.top}});
  dc.RestoreState();
}

// Shows a reference moved by the offset without changing the reference itself. If kGhost is not
// set, the given flags are replaced and the frame is drawn dotted in copy mode.
void SchemaEditorBackView::DrawReferenceGhost(uint32_t flags, DeviceContext& dc, SchemaReference* reference,
                                              ShortPoint offset) {
  if (reference == nullptr) return;
  Point at = reference->PickPoint(0);
  SheetToDrawing(at, nullptr, &offset);
  DrawReferenceFrame((flags & kGhost) ? flags : kDotted | kSheetObject, dc, at,
                     Size{reference->GetWidth(), reference->GetHeight()}, 0xFF0000);
}

// Returns 1 whether or not there was a library to draw with, so the result does not tell if
// anything was drawn.
int SchemaEditorBackView::DrawUFB(DeviceContext& dc, Point at, const UFB& ufb, uint32_t flags) {
  if (LibraryV200* library = GetLibrary())
    SymbolDrawingOf(*library).UFB_Draw(dc, at, ufb, (flags & kGhost) ? kSymbolGhost : 0);
  return 1;
}

// With xorMode, a second call with the same rectangle removes the frame again; without it the
// frame is painted over what is there.
void SchemaEditorBackView::DrawDottedFrame(DeviceContext& dc, const Rect& rect, Color color, bool xorMode) {
  dc.SaveState();
  dc.SelectPen(Pen{PenStyle::kDot, 0, color});
  dc.SelectBrush(Brush::Hollow());
  dc.SetRasterOp(xorMode ? platform::RasterOp::kNotXorPen : platform::RasterOp::kCopyPen);
  dc.Rectangle(rect);
  dc.RestoreState();
}

// Uses the pen already selected by the caller. The hollow brush keeps the interior as it is.
void SchemaEditorBackView::DrawOutline(DeviceContext& dc, const Rect& rect) {
  platform::ScopedBrush brush(dc, Brush::Hollow());
  dc.Rectangle(rect);
}

// The size is in device units and is converted, so the mark looks equally large at different zoom
// levels, but it never falls below four logical units.
void SchemaEditorBackView::DrawScaledMark(DeviceContext& dc, Point at, int32_t size) {
  const Size logical = rendering_.DeviceToLogicalSize(Size{size, size});
  const int32_t w = std::max<int32_t>(logical.cx, 4);
  const int32_t h = std::max<int32_t>(logical.cy, 4);
  std::optional<platform::ScopedPen> pen;
  SelectRendererPen(pen, dc, &Pens::teal);
  // The far edges are computed from the near ones so that odd sizes keep their full width: for w =
  // 7 the mark runs from x - 3 to x + 4.
  rendering_.DrawOutline(dc, Rect{at.x - w / 2, at.y - h / 2, at.x - w / 2 + w, at.y - h / 2 + h});
}

void SchemaEditorBackView::DrawSymbolBounds(DeviceContext& dc, Point at, SchemaComponent* component) {
  SymbolV200* symbol = component != nullptr ? sheet_.SymbolOf(*component) : nullptr;
  if (symbol == nullptr) return;
  dc.SaveState();
  // Without the drawing objects the current pen of the context is used for the frame.
  if (HasDrawingObjects()) dc.SelectPen(pens_.greyDotted);
  dc.SetBackgroundMode(BackgroundMode::kTransparent);
  dc.SetRasterOp(platform::RasterOp::kCopyPen);
  DrawOutline(dc, Rect{at.x, at.y, at.x + symbol->GetFullXSize(), at.y + symbol->GetFullYSize()});
  dc.RestoreState();
}

void SchemaEditorBackView::DrawPowerRails(DeviceContext& dc) {
  int32_t side = 0;
  int32_t top = 0;
  int32_t bottom = 0;
  rendering_.GetRailInsets(side, top, bottom);
  std::optional<platform::ScopedPen> pen;
  SelectRendererPen(pen, dc, &Pens::rail);
  // Drawing coordinates: the rails stand on the edges of the usable sheet.
  for (const int32_t x : {side, sheetWidth_ - side}) {
    dc.MoveTo(Point{x, top});
    dc.LineTo(Point{x, sheetHeight_ - bottom});
  }
}

// Two frames, 4 and 24 units from the sheet edge, enclose a band 20 units wide that carries the
// zone marks and their labels on all four sides.
void SchemaEditorBackView::DrawPageFrame(DeviceContext& dc) {
  const int32_t w = sheetWidth_;
  const int32_t h = sheetHeight_;
  dc.SaveState();
  dc.SelectPen(Pen{PenStyle::kSolid, 0, 0});
  dc.SelectBrush(Brush::Hollow());
  dc.Rectangle(Rect{4, 4, w - 4, h - 4});
  dc.Rectangle(Rect{24, 24, w - 24, h - 24});
  // The bound w - 8 is the width of the outer frame, so each mark starts within it. For w = 1008,
  // x runs from 0 to 900, which gives ten zones with marks at 4 to 904, and the last label cell
  // ends at 1004, on the frame.
  for (int32_t x = 0; x < w - 8; x += kZone) {
    dc.Polyline({Point{x + 4, 4}, Point{x + 4, 24}});
    dc.Polyline({Point{x + 4, h - 24}, Point{x + 4, h - 4}});
  }
  for (int32_t y = 0; y < h - 8; y += kZone) {
    dc.Polyline({Point{4, y + 4}, Point{24, y + 4}});
    dc.Polyline({Point{w - 24, y + 4}, Point{w - 4, y + 4}});
  }
  dc.SelectFont(platform::Font{kNodeFontFace, 14});
  dc.SetBackgroundMode(BackgroundMode::kTransparent);
  dc.SetTextColor(GetColor(6));
  int32_t column = 0;
  // Must step exactly like the loop that draws the marks, or the letters no longer stand in their
  // zones. Letters count columns from 0, whereas the rows below are numbered from 1.
  for (int32_t x = 0; x < w - 8; x += kZone, ++column) {
    const std::string letter = GetZoneLetter(column);
    platform::DrawFormattedText(dc, letter, Rect{x + 4, 4, x + 104, 24}, kCentredCell);
    platform::DrawFormattedText(dc, letter, Rect{x + 4, h - 24, x + 104, h - 4}, kCentredCell);
  }
  int32_t row = 0;
  for (int32_t y = 0; y < h - 8; y += kZone, ++row) {
    const std::string number = std::to_string(row + 1);
    platform::DrawFormattedText(dc, number, Rect{4, y + 4, 24, y + 104}, kCentredCell);
    platform::DrawFormattedText(dc, number, Rect{w - 24, y + 4, w - 4, y + 104}, kCentredCell);
  }
  dc.RestoreState();
}

// Draws a small square for each active node in view and, unless hideNumbers is set, the number
// beside it. The tests run from cheap to costly, so the text is measured only for nodes near the
// clip.
void SchemaEditorBackView::DrawNodes(DeviceContext& dc, bool hideNumbers) {
  if (!printing_ && scale_ < kSmallestLabelScale) return;
  NodeManager& nodes = sheet_.GetNodeManager();
  const Rect clip = rendering_.ClientToLogicalRect(Rect{}).Inflated(kLabelClipMargin);
  dc.SaveState();
  // Kept because the loop selects other pens, while unresolved nodes are outlined with the pen the
  // caller had selected.
  const Pen before = dc.State().pen;
  fonts_.Select(kNodeFontFace, 0, 8);
  dc.SelectFont(*fonts_.GetFont());
  const Pen border{PenStyle::kSolid, 0, GetColor(16)};
  const Brush label = Brush::Solid(GetColor(15));
  const Point origin = ToDrawing(Point{});  // the same offset for every node
  for (int slot = 0; slot < nodes.GetNodeCount(); ++slot) {
    const SchemaNode* node = nodes.GetNode(static_cast<uint16_t>(slot));
    if (node == nullptr) continue;
    if (mode_ == 'L' && NodeManager::IsRailNode(*node)) continue;
    if (!(node->flags & NodeManager::kInUse) || (node->flags & NodeManager::kDetached)) continue;
    const Point at{node->x + origin.x, node->y + origin.y};
    if (BelowOrRightOfClip(clip, at)) continue;  // so is the number placed below and right of it
    if (rendering_.Culls() && (at.x < clip.left - kNodeNumberReach || at.y < clip.top - kNodeNumberReach))
      continue;  // the number cannot reach the clip
    const std::string number = std::to_string(node->number);
    const Size size = dc.MeasureString(number);
    Rect text{at.x, at.y, at.x, at.y};
    Rect line = text;
    FontCache::PlaceText(&text, &line, at, size, 0, size.cy, 7);
    // The square is skipped as well when the number's block misses the clip.
    if (!rendering_.RectTouches(clip, text) || !(node->flags & NodeManager::kActive)) continue;
    const Rect square{at.x - 2, at.y - 2, at.x + 2, at.y + 2};
    dc.SelectPen(border);
    dc.SelectBrush(Brush::Solid(GetColor((node->flags & NodeManager::kDangling) ? 14 : 13)));
    dc.Rectangle(square);
    // An unresolved node is painted a second time over the same square, so its fill replaces the
    // one chosen just before.
    if (!(node->flags & NodeManager::kResolved)) {
      dc.SelectPen(before);
      dc.SelectBrush(Brush::Solid(kUnconnectedNodeColor));
      dc.Rectangle(square);
    }
    // Only nodes with the propagated flag show a number; the others end with the square.
    if (hideNumbers || !(node->flags & NodeManager::kPropagated)) continue;
    dc.SetTextColor(GetColor(12));
    dc.SelectPen(border);
    dc.SelectBrush(label);
    dc.Rectangle(text.Inflated(1));
    dc.SetBackgroundMode(BackgroundMode::kOpaque);
    // The same colour as the label brush, so the background behind the characters blends into the
    // box.
    dc.SetBackgroundColor(GetColor(15));
    dc.DrawText(number, text, platform::TextAlign::kLeft);
  }
  dc.RestoreState();
}

// Visits every live object instead of those in the visible area, because a link can cross the
// window while both of its ends are outside.
void SchemaEditorBackView::DrawComponentLinks(DeviceContext& dc) {
  const Pen previous = dc.State().pen;
  const Pen logical{PenStyle::kDot, 0, kLogicalLinkColor};
  const Pen chain{PenStyle::kDot, 0, kGroupChainColor};
  ForEachLive([&](uint16_t, SchemaObject& object) {
    if (object.GetType() != kSchemaComponent) return;
    auto* start = static_cast<SchemaComponent*>(&object);
    const ComponentV200* data = start->GetData();
    if (data != nullptr && data->IsCompType(kLogicalLinkType) && start->linkFields[0] != kNoIndex) {
      SchemaObject* linked = sheet_.GetObject(start->linkFields[0]);
      if (linked == nullptr) return;
      dc.SelectPen(logical);
      dc.Polyline({ToDrawing(start->GetCenter()), ToDrawing(linked->GetCenter())});
      if (linked->GetType() != kSchemaComponent) return;
      // From here on the group of the linked component is drawn, not that of the component the
      // visit began with.
      start = static_cast<SchemaComponent*>(linked);
    }
    // Both fields must be set for a component to count as part of a group, although only
    // linkFields[2] is followed.
    if (start->linkFields[1] == kNoIndex || start->linkFields[2] == kNoIndex) return;
    std::vector<Point> ring{ToDrawing(start->GetCenter())};
    const SchemaComponent* member = start;
    // The step limit ends the walk if the links run into a loop that does not lead back to the
    // start. A link to something other than a component drops the whole chain undrawn.
    for (int step = 0; step < SchemaEditor::kMaxChainSteps; ++step) {
      SchemaObject* next = sheet_.GetObject(member->linkFields[2]);
      if (next == nullptr || next->GetType() != kSchemaComponent) return;
      if (next == start) break;
      member = static_cast<const SchemaComponent*>(next);
      ring.push_back(ToDrawing(member->GetCenter()));
    }
    // Three or more members are closed to a ring: A, B, C becomes A, B, C, A. With two members the
    // single line between them already is the whole connection.
    if (ring.size() > 2) ring.push_back(ring.front());
    dc.SelectPen(chain);
    dc.Polyline(ring);
  });
  dc.SelectPen(previous);
}
