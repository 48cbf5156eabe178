// What the sheet view's tools draw while they carry something, and what they insert.
// Every ghost is drawn in XOR straight onto the screen: drawing it again at the same
// place erases it, and the client view's XOR object count tells whether one is shown,
// so that erasing draws exactly once more and the sheet is never repainted for it.
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/docview/qt/FileChooser.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaWire.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"

using platform::Point;
using platform::Rect;

namespace {

// Draws the feedback of the placing tools and hands the finished result to the sheet. Tracking a
// component, wire, text or bookmark follows one cycle: erase with the state last drawn, change
// that state, then draw again and set the XOR count to 1 if band redraw is allowed. The erase has
// to come before ghostPoint_, wire_, textTemplate_ or bookmark_ changes, or the second pass lands
// elsewhere and the old ghost stays on screen. Placing these four also erases first, then passes
// the kept sheet coordinates to the sheet editor. carried_ tells the shared cancel and redraw
// paths which ghost is meant.
constexpr uint32_t kWireGhost = 0x1C2;
constexpr uint32_t kTextGhost = 0xC0D0;
constexpr uint32_t kBookmarkGhost = 0xC0;
constexpr int32_t kMarkInset = 4;
constexpr int32_t kMarkTick = 5;
constexpr int32_t kMarkCross = 10;

Point Offset(Point p, Point by) { return Point{p.x + by.x, p.y + by.y}; }

}  // namespace

// A move of the whole selection is recognised by dragMove_ and hitIndex_, because PickAtPoint
// leaves carried_ idle for it; the other ghosts are told apart by carried_. The erase runs before
// the state below is reset, since it must draw exactly what is on screen.
void SchemaEditorView::CancelPlacement() {
  if (GetXorObjectCount() != 0) {
    if (dragMove_ && hitIndex_ == kWholeSelection) {
      ClientDC dc(*this);
      DrawMovingSelection(dc, DragOffset());
    } else if (carried_ == kCarryComponent) {
      ErasePlacementGhost();
    } else if (carried_ == kCarryWire) {
      EraseWireGhost();
    } else if (carried_ == kCarryText) {
      EraseTextGhost();
    } else if (carried_ == kCarryBookmark) {
      EraseBookmarkGhost();
    } else if (carried_ == kCarryPaste) {
      ErasePasteGhost();
    }
  }
  // With this cleared, TrackBookmark and EndBookmark return at once, so a later release adds no
  // square.
  bookmarkArmed_ = false;
  // A drag changes no object before its release, so putting current_ back on dragStart_ is all
  // there is to undo. Capture is ended here for a selection drag only; the right-button path ends
  // it for the placing tools.
  if (dragMove_) {
    dragMove_ = false;
    overSelection_ = false;
    current_ = dragStart_;
    EndCapture();
  }
  SetXorObjectCount(0);
}

// Draws without erasing first, so the context must not show the ghost yet: a second XOR pass would
// remove it. A wire or bookmark has a ghost only between press and release, hence the capture
// test.
void SchemaEditorView::DrawCarriedFeedback(platform::MappedDeviceContext& dc) {
  if (carried_ == kCarryComponent && tool_ == kPlaceComponent) {
    DrawPlacementGhost(dc, ghostPoint_);
    SetXorObjectCount(1);
  } else if (carried_ == kCarryWire && IsCapturing()) {
    DrawWireGhost(dc, kWireGhost);
    SetXorObjectCount(1);
  } else if (carried_ == kCarryText && tool_ == kPlaceText) {
    DrawTextGhost(dc);
    SetXorObjectCount(1);
  } else if (carried_ == kCarryBookmark && bookmarkArmed_ && IsCapturing()) {
    DrawBookmarkGhost(dc);
  } else if (carried_ == kCarryPaste && tool_ == kPaste) {
    DrawPasteGhost(dc);
    SetXorObjectCount(1);
  }
}

// ---- Moving the selection -----------------------------------------------------------------

void SchemaEditorView::DrawMovingSelection(platform::MappedDeviceContext& dc, Point offset) {
  SchemaEditor& sheet = Sheet();
  SchemaEditorBackView& renderer = doc_.GetBackView();
  // Worked out afresh on each pass, the erasing one included, so it describes the offset last
  // drawn. SetToolCursor reads it to choose the overlap cursor.
  overlap_ = false;
  // Above this count one dotted frame stands for all objects, which keeps the cost of a move step
  // independent of the selection's size. The frame is 4 units wider on each side: edges 100 and
  // 200 moved by 10 give 106 and 214.
  if (sheet.GetSelectionCount() > kLargeSelection) {
    Rect frame = selectionFrame_;
    frame = Rect{frame.left + offset.x - 4, frame.top + offset.y - 4, frame.right + offset.x + 4,
                 frame.bottom + offset.y + 4};
    overlap_ = quadrants_.Overlaps(frame);
    renderer.DrawDottedFrame(dc, renderer.SheetRectToDrawing(frame), kLargeSelectionColor, true);
    return;
  }
  for (int p = 0; p < sheet.GetSelectionCount(); ++p) {
    const uint16_t index = sheet.GetSelectionObjectIndex(p);
    SchemaObject* object = sheet.GetObject(index);
    // Members that are not primary are skipped, so a group is drawn once, through its primary
    // object.
    if (object == nullptr || !sheet.IsPrimary(index)) continue;
    Rect extent;
    object->GetPicksExtent(extent, nullptr);
    const Rect moved{extent.left + offset.x, extent.top + offset.y, extent.right + offset.x, extent.bottom + offset.y};
    // One overlapping object is enough; the remaining ones are then drawn without being tested.
    overlap_ = overlap_ || quadrants_.Overlaps(moved);
    switch (object->GetType()) {
      case kSchemaComponent: {
        auto* component = static_cast<SchemaComponent*>(object);
        renderer.DrawComponent(SchemaEditorBackView::kGhost, true,
                               renderer.ToDrawing(Offset(component->PickPoint(0), offset)), component->symbolIndex,
                               component, dc);
        break;
      }
      case kSchemaWire: {
        auto* wire = static_cast<SchemaWire*>(object);
        renderer.DrawWire(kWireGhost, renderer.ToDrawing(Offset(wire->PickPoint(0), offset)),
                          renderer.ToDrawing(Offset(wire->PickPoint(1), offset)), wire->GetRouteStyle(), 0, dc, 0);
        break;
      }
      case kSchemaText:
        renderer.DrawTextObject(dc, kTextGhost, static_cast<SchemaText*>(object),
                                renderer.ToDrawing(Offset(object->PickPoint(0), offset)));
        break;
      // Types without a ghost shape of their own show their moved pick extent as a dotted frame.
      default: renderer.DrawDottedFrame(dc, renderer.SheetRectToDrawing(moved), kLargeSelectionColor, true); break;
    }
  }
}

// ---- Place component ------------------------------------------------------------------------

void SchemaEditorView::TrackComponentPlacement(Point p) {
  // Leaving the client area ends a captured placement; the next move inside draws the ghost again.
  if (!PointerInClient()) {
    if (IsCapturing()) {
      ErasePlacementGhost();
      EndCapture();
    }
    return;
  }
  const Rect rect = Geometry().ClampRectToUsableSheet(Rect{p.x, p.y, p.x + symbolSize_.cx, p.y + symbolSize_.cy});
  ErasePlacementGhost();
  // The corner comes from the clamped rectangle, not from the pointer. PlaceComponent uses this
  // same point, so the component lands where the ghost stood. It is kept even if no ghost may be
  // drawn now.
  ghostPoint_ = Point{rect.left, rect.top};
  if (!IsBandRedrawAllowed()) return;
  ClientDC dc(*this);
  DrawPlacementGhost(dc, ghostPoint_);
  SetXorObjectCount(1);
}

void SchemaEditorView::DrawPlacementGhost(platform::MappedDeviceContext& dc, Point at) {
  SchemaEditorBackView& renderer = doc_.GetBackView();
  renderer.DrawComponent(SchemaEditorBackView::kGhost, true, renderer.ToDrawing(at), symbolIndex_, nullptr, dc);
  DrawPlacementMarks(dc, at);
}

// Inside the symbol's rectangle: two ticks along the edges at each corner and a cross
// through the centre, in XOR.
void SchemaEditorView::DrawPlacementMarks(platform::MappedDeviceContext& dc, Point at) {
  SchemaEditorBackView& renderer = doc_.GetBackView();
  // The marks lie inside the symbol: one at x = 100 with a width of 50 is marked from 104 to 146.
  const Rect r = renderer.SheetRectToDrawing(Rect{
      at.x + kMarkInset, at.y + kMarkInset, at.x + symbolSize_.cx - kMarkInset, at.y + symbolSize_.cy - kMarkInset});
  const int saved = dc.SaveState();
  dc.SelectPen(platform::Pen{platform::PenStyle::kSolid, 0, kPlacementMarkColor});
  // The result is NOT (screen XOR pen); applying it twice with the same pen gives the screen's old
  // value back, so this one routine both draws and erases.
  dc.SetRasterOp(platform::RasterOp::kNotXorPen);
  dc.SetBackgroundMode(platform::BackgroundMode::kTransparent);
  const auto line = [&dc](Point from, Point to) {
    dc.MoveTo(from);
    dc.LineTo(to);
  };
  for (const Point corner :
       {Point{r.left, r.top}, Point{r.right, r.top}, Point{r.left, r.bottom}, Point{r.right, r.bottom}}) {
    // Ticks point inwards: a corner on r.left gets +5, one on r.right gets -5, and the same holds
    // for top and bottom.
    const int32_t dx = corner.x == r.left ? kMarkTick : -kMarkTick;
    const int32_t dy = corner.y == r.top ? kMarkTick : -kMarkTick;
    line(corner, Point{corner.x + dx, corner.y});
    line(corner, Point{corner.x, corner.y + dy});
  }
  const Point centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  line(Point{centre.x - kMarkCross, centre.y}, Point{centre.x + kMarkCross, centre.y});
  line(Point{centre.x, centre.y - kMarkCross}, Point{centre.x, centre.y + kMarkCross});
  dc.RestoreState(saved);
}

// Relies on ghostPoint_ still being the point last drawn, so a caller erases before moving it.
void SchemaEditorView::ErasePlacementGhost() {
  if (GetXorObjectCount() == 0) return;
  ClientDC dc(*this);
  DrawPlacementGhost(dc, ghostPoint_);
  SetXorObjectCount(0);
}

// Leaves tool_ and carried_ alone: the next move shows the ghost again and another press places
// one more component. Without a selected library component nothing is placed.
void SchemaEditorView::PlaceComponent() {
  ErasePlacementGhost();
  kQC_String name;
  if (GetSelectedLibraryComponent(name) < 0) return;
  ComponentPlacement placement;
  placement.symbolName = name;
  placement.symbolIndex = symbolIndex_;
  placement.rect = Rect{ghostPoint_.x, ghostPoint_.y, ghostPoint_.x + symbolSize_.cx, ghostPoint_.y + symbolSize_.cy};
  uint16_t index = kNoIndex;
  if (Sheet().PlaceComponent(placement, nullptr, &index) == 1) InvalidateDrawing();
}

// ---- Wire -------------------------------------------------------------------------------------

void SchemaEditorView::BeginWire(Point p) {
  // Both ends start at p, and EndWire drops a wire whose ends coincide, so a click without a drag
  // adds nothing. The zero count makes the first TrackWire draw without erasing.
  wire_ = WireSketch{p, p, 2};
  SetXorObjectCount(0);
  carried_ = kCarryWire;
}

void SchemaEditorView::DrawWireGhost(platform::MappedDeviceContext& dc, uint32_t flags) {
  SchemaEditorBackView& renderer = doc_.GetBackView();
  renderer.DrawWire(flags, renderer.ToDrawing(wire_.start), renderer.ToDrawing(wire_.end), wire_.routing, 0, dc, 0);
}

void SchemaEditorView::EraseWireGhost() {
  if (GetXorObjectCount() == 0) return;
  ClientDC dc(*this);
  DrawWireGhost(dc, kWireGhost);
  SetXorObjectCount(0);
}

void SchemaEditorView::TrackWire(Point p) {
  if (!IsCapturing() || carried_ != kCarryWire) return;
  EraseWireGhost();
  wire_.end = Geometry().ClampPointToUsableSheet(p);
  if (!IsBandRedrawAllowed()) return;
  ClientDC dc(*this);
  DrawWireGhost(dc, kWireGhost);
  SetXorObjectCount(1);
}

void SchemaEditorView::CycleWireRouting() {
  if (!IsCapturing()) return;
  // Remembered first, because the erase sets the count to 0. The ghost is drawn again only if it
  // was showing.
  const bool shown = GetXorObjectCount() != 0;
  EraseWireGhost();
  // Starting from 2 the routing runs 0, 1, 2 and round again.
  wire_.routing = static_cast<uint8_t>((wire_.routing + 1) % 3);
  if (!shown) return;
  ClientDC dc(*this);
  DrawWireGhost(dc, kWireGhost);
  SetXorObjectCount(1);
}

void SchemaEditorView::EndWire() {
  if (carried_ != kCarryWire) return;
  EraseWireGhost();
  // Makes a second call do nothing; the tool stays, and BeginWire sets carried_ again at the next
  // press. The editing test follows the erase, so the ghost goes even when no wire may be added.
  carried_ = kCarryIdle;
  if (wire_.start.x == wire_.end.x && wire_.start.y == wire_.end.y) return;
  if (!doc_.IsEditingAllowed()) return;
  uint16_t index = kNoIndex;
  if (Sheet().AddWire(wire_.start, wire_.end, wire_.routing, false, &index) == 1) InvalidateDrawing();
}

// ---- Text, bitmap and paste: the point they would be placed at -------------------------------

void SchemaEditorView::TrackPlacementPoint(Point p) {
  // Keeps the point unclamped; the release checks whether it lies inside the usable sheet before
  // placing.
  if (!PointerInClient() && IsCapturing()) {
    EndCapture();
    return;
  }
  current_ = p;
}

// ---- Text -------------------------------------------------------------------------------------

void SchemaEditorView::RenewTextTemplate() {
  textTemplate_.CopyFrom(SchemaText());
  textTemplate_.RemoveAllPicks();
  // DrawTextGhost reads pick 0 for its position, so the template must hold a pick even before the
  // first move.
  textTemplate_.AddPick(SchemaObject::MakePick(Point{0, 0}, SchemaObject::kPickRadius));
  textTemplate_.SetText("Text");
}

void SchemaEditorView::DrawTextGhost(platform::MappedDeviceContext& dc) {
  SchemaEditorBackView& renderer = doc_.GetBackView();
  renderer.DrawTextObject(dc, kTextGhost, &textTemplate_, renderer.ToDrawing(textTemplate_.PickPoint(0)));
}

void SchemaEditorView::EraseTextGhost() {
  if (GetXorObjectCount() == 0) return;
  ClientDC dc(*this);
  DrawTextGhost(dc);
  SetXorObjectCount(0);
}

void SchemaEditorView::TrackText(Point p) {
  if (!PointerInClient()) {
    if (IsCapturing()) {
      EraseTextGhost();
      EndCapture();
    }
    return;
  }
  EraseTextGhost();
  current_ = p;
  // The old pick is replaced, not joined by another, because the ghost is drawn at pick 0.
  textTemplate_.RemoveAllPicks();
  textTemplate_.AddPick(SchemaObject::MakePick(p, SchemaObject::kPickRadius));
  if (!IsBandRedrawAllowed()) return;
  ClientDC dc(*this);
  DrawTextGhost(dc);
  SetXorObjectCount(1);
}

void SchemaEditorView::PlaceText() {
  EraseTextGhost();
  if (!doc_.IsEditingAllowed()) return;
  if (Sheet().AddText(current_, textTemplate_, false) == 1) InvalidateDrawing();
}

// ---- Bitmap -----------------------------------------------------------------------------------

// The picture file comes from the file chooser (its bitmap variant with a preview
// where one is registered), in the import and export folder.
void SchemaEditorView::PlaceBitmap() {
  FileChooserRequest request = FileChooserRequest::Make(false, "Place Bitmap", kBitmapFilter, "bmp");
  request.dialogId = kDialogBitmapFile;  // the chooser with a preview, once registered
  const std::optional<std::string> chosen = ChooseInImpExpFolder(request, "*.bmp");
  // Cancelling the chooser leaves the template and carried_ as they were.
  if (!chosen) return;
  bitmapTemplate_.CopyFrom(SchemaBitmap());
  bitmapTemplate_.lines.AddItem(new kQC_String(chosen->c_str()), 0);
  carried_ = kCarryIdle;
  if (!doc_.IsEditingAllowed()) return;
  Sheet().AddBitmap(current_, bitmapTemplate_, false);
  InvalidateDrawing();
}

// ---- Bookmark square ----------------------------------------------------------------------------

void SchemaEditorView::BeginBookmark(Point p) {
  // An empty area at the press point; EndBookmark discards it if it is still empty at the release.
  // bookmark_ feeds the ghost, while the template holds the caption and style of the object to be
  // added.
  bookmark_ = BookmarkArea{Rect{p.x, p.y, p.x, p.y}, kBookmarkColor, 0};
  bookmarkTemplate_.CopyFrom(SchemaBookmarkSquare());
  bookmarkTemplate_.caption = kBookmarkCaption;
  bookmarkTemplate_.style.frameColor = kBookmarkColor;
  bookmarkArmed_ = true;
  SetXorObjectCount(0);
}

void SchemaEditorView::DrawBookmarkGhost(platform::MappedDeviceContext& dc) {
  doc_.GetBackView().DrawBookmark(dc, kBookmarkGhost, &bookmark_, nullptr);
}

void SchemaEditorView::EraseBookmarkGhost() {
  if (GetXorObjectCount() == 0) return;
  ClientDC dc(*this);
  DrawBookmarkGhost(dc);
  SetXorObjectCount(0);
}

// The edges stay where the handle leaves them (not normalised) until the release.
void SchemaEditorView::TrackBookmark(Point p, int handle) {
  // Serves two drags: a new square, with kBookmarkCorner as its handle, and an existing one pulled
  // by the pick that was hit.
  if (!IsCapturing() || !bookmarkArmed_) return;
  EraseBookmarkGhost();
  Rect usable;
  GetUsableSheetRect(usable);
  ResizeRectByHandle(bookmark_.area, p, usable, handle, false);
  if (!IsBandRedrawAllowed()) return;
  ClientDC dc(*this);
  DrawBookmarkGhost(dc);
  SetXorObjectCount(1);
}

void SchemaEditorView::EndBookmark() {
  if (!bookmarkArmed_) return;
  EraseBookmarkGhost();
  bookmarkArmed_ = false;
  // Only after the erase, which needs the area as drawn. A drag from x = 50 back to x = 20 leaves
  // left 50 and right 20; this turns them into 20 and 50.
  NormalizeRect(bookmark_.area);
  if (IsRectEmpty(bookmark_.area) || !doc_.IsEditingAllowed()) return;
  uint16_t index = kNoIndex;
  if (Sheet().AddBookmark(bookmark_.area, bookmarkTemplate_, false, &index) == 1) InvalidateDrawing();
}
