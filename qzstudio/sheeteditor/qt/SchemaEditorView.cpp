/*
 * Shows a sheet on the screen and gives the editor its view-side services: colours, timers, zoom,
 * geometry, rulers and the spatial index. The constructor ties view, sheet, document and back view
 * together, and the destructor unties them. OnDraw composes the sheet offscreen, copies it to the
 * screen and then adds the feedback of the pointer and of a drag. Zooming, scrolling and resizing
 * re-arm the timers and bring the rulers up to date, while OnTick ages the timers and acts on
 * those that have run out.
 */
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <utility>

#include "commons/xml/IdeGlobals.h"
#include "platform/qt/QtBitmap.h"
#include "platform/qt/QtDeviceContext.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/schemaeditor/qt/RulerView.h"
#include "qzstudio/sheeteditor/qt/SchemaAnimation.h"
#include "qzstudio/splashscreen/BitmapResources.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "symengine/libraryv200/LibraryV200.h"

using platform::Color;
using platform::Point;
using platform::Rect;

namespace {

// A device context on a pixel of its own, for measuring texts.
struct MeasuringSurface {
  // The image is declared before the painter, so it is built first and destroyed last, as a
  // QPainter needs of its device.
  QImage image{1, 1, QImage::Format_RGB32};
  QPainter painter{&image};
};
// The surface is the first base, so its painter is already built when the device context receives
// it. The order of the bases must stay.
class MeasuringDevice : private MeasuringSurface, public platform::QtDeviceContext {
 public:
  MeasuringDevice() : platform::QtDeviceContext(MeasuringSurface::painter) {}
};

// The images of the view's list: their side, and the colour that leaves the sheet seen.
constexpr int32_t kImageSize = 32;
constexpr Color kImageTransparent = 0xFF00FF;

// Cursor slots and their resources.
constexpr std::pair<int, uint16_t> kCursors[] = {
    {1, kCursorZoomIn},       {2, kCursorZoomOut},         {3, kCursorZoomWindow}, {4, kCursorSelectArea},
    {5, kCursorPointer},      {10, kCursorPlaceComponent}, {11, kCursorPlaceWire}, {12, kCursorPlaceText},
    {13, kCursorPlaceBitmap}, {14, kCursorOverSelection},  {15, kCursorOverWire},  {16, kCursorOverlap},
    {17, kCursorBookmark},    {18, kCursorPasteBlock}};

// The colours every scheme sets, in their order: symbol library colours 1 to 6, then
// renderer colours by index.
constexpr Color kLibraryColors[] = {0x000000, 0x004000, 0x004000, 0x5C5C5C, 0x808080, 0x404000};
// Index 9 is listed twice. The entries are applied in order, so 0xFFFF00 stands until a scheme row
// sets index 9 again.
constexpr std::pair<int, Color> kRendererColors[] = {{9, 0x00FF00},  {10, 0x0000FF}, {11, 0x000000}, {9, 0xFFFF00},
                                                     {17, 0x5C0000}, {18, 0x5C0000}, {19, 0x5C0000}, {12, 0x40FFFF},
                                                     {15, 0xFFFFFF}, {16, 0xFF0000}};
struct SchemeColors {
  int scheme;
  Color grid, wire, selectedWire, rail, nodeNumber;
};
constexpr SchemeColors kSchemes[] = {{0, 0x000000, 0xFF0000, 0x0000FF, 0x000000, 0x000000},
                                     {5, 0x000000, 0xFF2020, 0x0000FF, 0x000000, 0x40FFFF}};

}  // namespace

SchemaEditorView::SchemaEditorView(SchemaEditorDoc& document, QWidget* parent)
    : kQC_ClientView(kLogicalWidth, kLogicalHeight, parent),
      doc_(document),
      animation_(std::make_unique<SchemaAnimation>(*this)),
      images_(platform::SplitStrip(LoadBitmapResource(kBitmapDebugLeds), kImageSize)) {
  for (const auto& [slot, resource] : kCursors) SetCursorHandle(slot, LoadCursorResource(resource));
  ViewGeometry& geometry = Geometry();
  geometry.SetFrameShown(1);
  Painting().SetGridShown(1);
  Painting().SetGridStep(8);
  geometry.SetSnapStep(8);
  geometry.SetZoomLimits(0.1f, 8.0f);
  geometry.SetZoomStep(1.2f);
  SetXorObjectCount(0);
  // The back view owns this index. It is separate from quadrants_, which serves the view itself.
  doc_.GetBackView().SetAreaIndex(std::make_unique<Quadrants>());

  SchemaEditor& sheet = Sheet();
  quadrants_.SetSchema(&sheet);
  SchemaEditorBackView& renderer = doc_.GetBackView();
  renderer.SetOwnerView(this);
  sheet.SetView(this);
  doc_.SetEditorView(this);
  sheet.SetLabelsDirty(0);
  SetColorScheme(0);
  SelectPointerTool();
  sheet.SetClipboardTransfer(&GetClipboardTransfer());
  sheet.SetEditorSide(true);  // the copied extent is the editor's, shared by every sheet
  sheet.GetNodeManager().SetRails(0, geometry.GetUsableSheetSize().cx);
  sheet.SetSheetSize(kLogicalWidth, kLogicalHeight);
  renderer.SetView(this);
  renderer.SetSheetSize(kLogicalWidth, kLogicalHeight);
  RearmTimers();
}

SchemaEditorView::~SchemaEditorView() {
  // The links of the document and the sheet are cleared only while they still point here, so
  // another view that has taken them over keeps them.
  if (doc_.GetEditorView() == this) doc_.SetEditorView(nullptr);
  if (Sheet().GetView() == this) Sheet().SetView(nullptr);
  doc_.GetBackView().SetView(nullptr);
  doc_.GetBackView().SetOwnerView(nullptr);
  doc_.GetBackView().SetAreaIndex(nullptr);
}

// ---- Colours ------------------------------------------------------------------------

void SchemaEditorView::SetColorScheme(int scheme) {
  SchemaEditorBackView& renderer = doc_.GetBackView();
  if (LibraryV200* library = renderer.GetLibrary()) {
    // Library kinds count from 1 and the table from 0: kind 1 takes entry 0, kind 6 entry 5.
    for (int kind = 1; kind <= 6; ++kind) library->SetColors(kind, kLibraryColors[kind - 1]);
  }
  for (const auto& [index, color] : kRendererColors) renderer.SetColor(index, color);
  // A scheme without a row keeps just the common colours set above. Scheme 5 gives wires 0xFF2020;
  // scheme 3 matches nothing and leaves them 0xFFFF00.
  for (const SchemeColors& s : kSchemes) {
    if (s.scheme != scheme) continue;
    Painting().ApplyColorScheme(scheme);
    Painting().SetColorSlot(5, s.grid);
    renderer.SetColor(9, s.wire);
    renderer.SetColor(10, s.selectedWire);
    renderer.SetColor(11, s.rail);
    renderer.SetColor(12, s.nodeNumber);
  }
}

// ---- Painting -----------------------------------------------------------------------

void SchemaEditorView::OnDraw(platform::MappedDeviceContext& dc) {
  SchemaEditorBackView& renderer = doc_.GetBackView();
  renderer.SetPrintScale(Geometry().GetZoom());
  // Posted before the early returns, so the main frame hears of a paint even when no sheet is
  // drawn.
  PostMessageToMainFrame(USERMSG_SHEETVIEW_PAINTED, 0, 0);
  if (!IsReady()) {
    dc.SaveState();
    // The viewport's rectangle is in pixels, so the fill needs the mapping switched off.
    dc.ResetMapping();
    dc.FillRect(Rect{0, 0, viewport()->width(), viewport()->height()}, platform::Brush::Solid(Painting().GetColor(2)));
    dc.RestoreState();
    return;
  }
  if (IsLoading()) return;
  SchemaEditor& sheet = Sheet();
  // All four conditions must hold. The sheet is then not composed again during the drag, and only
  // the feedback below is drawn.
  const bool skipFull =
      IsCapturing() && sheet.GetSelectionCount() > kLargeSelection && sheet.IsEditMode(1) && Geometry().IsFitLayout();
  if (!skipFull) {
    {
      // The inner block ends the offscreen context before its picture is copied to the screen.
      OffscreenDC memory(*this);
      DrawClientBackground(memory);
      if (sheet.GetLabelsDirty() != 0) {
        sheet.RefreshLabels();
        sheet.SetLabelsDirty(0);
      }
      // The order of the calls is the stacking order: the LEDs lie under the sheet's drawing, the
      // animation's labels above the nodes.
      animation_->Paint(memory, SchemaAnimation::Layer::kLeds);
      renderer.DrawSheet(memory, DragOffset());
      renderer.DrawNodes(memory, GetIDEConfiguration().ideOptions.nodenums == 0);
      animation_->Paint(memory, SchemaAnimation::Layer::kLabels);
      // The live-control process alone does not count as running; its bit is masked out. Any other
      // process bit, or a run state other than 'S', keeps a large moving selection out of the
      // picture.
      const bool running = (GetRunningProcessMask().load() & ~SchemaEditorDoc::kLiveControlProcess) != 0 ||
                           GetPLCStatus().GetRunState() != 'S';
      if (!running && largeSelection_) DrawMovingSelection(memory, DragOffset());
    }
    CopyOffscreenToScreen();
  }
  if (PointerInClient()) {
    ClientDC client(*this);
    DrawCarriedFeedback(client);
  }
  if (!overSelection_) DrawOverlays(dc);
  // The small selection's counterpart of the offscreen drawing above: it goes straight onto the
  // client area, and one XOR object is noted as drawn.
  if (!largeSelection_ && dragMove_ && IsCapturing() && hitIndex_ == kWholeSelection) {
    ClientDC client(*this);
    DrawMovingSelection(client, DragOffset());
    SetXorObjectCount(1);
  }
  // Not measured here while the pointer is captured, so painting during a drag does not replace
  // the frame.
  if (!IsCapturing()) sheet.GetSelectionListExtent(selectionFrame_);
  SetPainted(true);
  AllowBandRedraw();
  UpdateRulers(true);
}

bool SchemaEditorView::PointerInClient() const {
  return viewport()->rect().contains(QPoint(lastDevice_.x, lastDevice_.y));
}

// From a start of (100, 50) to a current point of (116, 42) the offset is (16, -8).
Point SchemaEditorView::DragOffset() const { return Point{current_.x - dragStart_.x, current_.y - dragStart_.y}; }

std::unique_ptr<platform::MappedDeviceContext> SchemaEditorView::CreateClientDC() {
  // This context draws on a one-pixel image, so it serves to measure texts; nothing drawn with it
  // reaches the screen.
  return std::make_unique<platform::MappedDeviceContext>(std::make_unique<MeasuringDevice>());
}

// ---- Reset, timers and hooks ----------------------------------------------------------

int SchemaEditorView::ResetView() {
  CancelPlacement();
  // The zoom is set before scrolling to the corner, and the rulers follow last because they read
  // the window origin that results.
  SetZoom(1.0f, false);
  Sheet().RefreshLabels();
  ShowSheetCorner();
  ResetRulers();
  RearmTimers();
  InvalidateDrawing();
  return 1;
}

void SchemaEditorView::OnEditRefresh() {
  SelectPointerTool();
  ResetView();  // the labels refreshed, the timers re-armed
}

void SchemaEditorView::OnDocumentChanged() {
  GetWorkspaceState().CountModification();
  doc_.MarkItemModified();
}

void SchemaEditorView::ResetSpatialIndex(int32_t width, int32_t height) {
  quadrants_.ResetCellBounds();
  quadrants_.SetSheetSize(width, height);
}

int SchemaEditorView::OnAreaSelected(int history, int kind, SelectionRecord* selection, int /*radius*/, int /*extra*/,
                                     uint8_t* changed) {
  return static_cast<int>(Sheet().ApplySelection(history != 0, static_cast<uint8_t>(kind), selection, changed));
}

// A timer goes from armed to expired in OnTick, and from expired to consumed in ConsumeTimer. It
// then rests until it is armed again here.
void SchemaEditorView::RearmTimer(int index) {
  Timer& timer = timers_[static_cast<std::size_t>(index)];
  timer.start = Clock().Now();
  timer.state = kArmed;
}

void SchemaEditorView::RearmTimers() {
  RearmTimer(kAnimationTimer);
  RearmTimer(kPinHelpTimer);
}

// Answers 1 once for each expiry, so the caller's action runs a single time per arming.
int SchemaEditorView::ConsumeTimer(int index) {
  Timer& timer = timers_[static_cast<std::size_t>(index)];
  if (timer.state != kExpired) return 0;
  timer.state = kConsumed;
  return 1;
}

void SchemaEditorView::OnTick() {
  // The count stops at 2, so the test for 1 below holds on one tick only, until the count is set
  // back.
  if (tickState_ < 2) ++tickState_;
  const auto now = Clock().Now();
  for (Timer& timer : timers_) {
    if (timer.state == kConsumed) continue;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - timer.start).count();
    // Whole seconds count: 1999 ms is still 1 second.
    if (ms / 1000 >= kTimerSeconds) timer.state = kExpired;
  }
  if (tickState_ == 1 && tool_ == kPointer) PickAtPoint(current_);
  // The mode is tested first, so outside a debug diagram the expired timer is left unconsumed.
  if (doc_.GetMode() == SchemaEditorDoc::kDebug && ConsumeTimer(kAnimationTimer)) animation_->Restart();
  // ConsumeTimer comes first, so the expiry is used up even when the tool, the cursor or the
  // option rules out a tooltip. The next chance comes after the timers are re-armed.
  if (ConsumeTimer(kPinHelpTimer) && GetTool() == kToolSelectAdd && cursorState_ == 0 &&
      GetIDEConfiguration().ideOptions.pinhelp != 0) {
    // A pin under the pointer has precedence; the component's tooltip is tried only when no pin
    // gave one.
    if (!ShowPinTooltip(current_)) ShowComponentTooltip(current_);
  }
}

void SchemaEditorView::RestartAnimation() {
  if (doc_.GetMode() != SchemaEditorDoc::kDebug) return;
  // Marked consumed so that the next tick does not restart the animation a second time.
  timers_[static_cast<std::size_t>(kAnimationTimer)].state = kConsumed;
  animation_->Restart();
}

void SchemaEditorView::OnBeforeZoom() {
  // The rulers stay frozen until OnZoomChanged enables them again, so the two hooks must come in
  // pairs.
  for (RulerView* ruler : {topRuler_, leftRuler_})
    if (ruler != nullptr) ruler->setUpdatesEnabled(false);
}

void SchemaEditorView::OnZoomChanged(float /*zoom*/) {
  for (RulerView* ruler : {topRuler_, leftRuler_})
    if (ruler != nullptr) ruler->setUpdatesEnabled(true);
  UpdateRulers(true);
  RearmTimers();
}

void SchemaEditorView::OnScrolled() {
  RearmTimers();
  UpdateRulers(true);
}

void SchemaEditorView::ShowSheetCorner() {
  for (ScrollAxis axis : {ScrollAxis::kHorizontal, ScrollAxis::kVertical}) {
    // Plays a scroll thumb dragged to 0 and then released there, on each axis.
    OnScroll(axis, ScrollCode::kThumbTrack, 0);
    OnScroll(axis, ScrollCode::kThumbPosition, 0);
  }
}

bool SchemaEditorView::ShowsSheetCorner() {
  const ViewGeometry& g = Geometry();
  return !g.IsFitLayout() && g.GetScrollState(ScrollAxis::kHorizontal).position == 0 &&
         g.GetScrollState(ScrollAxis::kVertical).position == 0;
}

void SchemaEditorView::OnScrollEnded() {
  if (doc_.GetMode() != SchemaEditorDoc::kDebug || GetPLCStatus().GetRunState() != PLCStatus::kRunning) return;
  WatchManager& animation = GetWatchInfoManager().GetAnimationManager();
  animation.SetActive(0);
  animation.ClearEntryFlag8();
  DrawAnimationPlaceholders();
}

int SchemaEditorView::DrawAnimationPlaceholders() { return animation_->DrawAnimationPlaceholders(); }

void SchemaEditorView::SaveZoom() {
  ViewGeometry& g = Geometry();
  const Rect client = g.GetViewClientRect();
  // The centre is kept in sheet coordinates, so it still names the same spot after the window or
  // the zoom has changed. A client area of 800 by 600 saves the sheet point under pixel (400,
  // 300).
  const Point centre = g.DeviceToSheet(Point{client.Width() / 2, client.Height() / 2});
  savedZoom_ = g.GetZoom();
  savedCentre_ = ShortPoint{static_cast<int16_t>(centre.x), static_cast<int16_t>(centre.y)};
}

void SchemaEditorView::RestoreZoom() {
  // Zoom first, then centre: the scroll position that centres a point depends on the zoom.
  SetZoom(savedZoom_, true);
  CenterOnPoint(Point{savedCentre_.x, savedCentre_.y}, true);
}

// A view that shows the sheet's corner (as a reset leaves it) keeps showing it at
// any size; any other keeps its centre.
void SchemaEditorView::OnSize(int cx, int cy) {
  RearmTimers();
  Sheet().RefreshLabels();
  // Asked before the base class handles the new size, since that may move the scroll positions the
  // answer rests on.
  const bool corner = ShowsSheetCorner();
  kQC_ClientView::OnSize(cx, cy);
  if (corner) ShowSheetCorner();
  UpdateRulers(false);
}

// ---- Geometry services -----------------------------------------------------------------

int32_t SchemaEditorView::SnapToGrid(int32_t value, bool floor) {
  // With a step of 8, 13 becomes 8 with floor and 16 without, while -13 becomes -16 both ways:
  // without floor the value moves away from zero. Multiples of the step, and any value when the
  // step is not positive, come back unchanged.
  const int32_t step = Geometry().GetSnapStep();
  if (step <= 0 || value % step == 0) return value;
  const int32_t down = value - (value % step + step) % step;  // toward minus infinity
  if (floor) return down;
  return value > 0 ? down + step : down;
}

// An object without picks gives (0, 0) for both points, and the result is 1 in either case.
int SchemaEditorView::GetObjectAnchor(const SchemaObject& object, Point& first, Point& centre) {
  const bool picked = object.GetPickCount() > 0;
  first = picked ? object.PickPoint(0) : Point{};
  centre = picked ? object.GetCenter() : Point{};
  return 1;
}

int SchemaEditorView::GetUsableSheetRect(Rect& rect) {
  const platform::Size usable = Geometry().GetUsableSheetSize();
  rect = Rect{0, 0, usable.cx, usable.cy};
  return 1;
}

// Moves the rectangle without changing its size. On a sheet 1000 wide, one from 950 to 1030 is
// shifted by -30 to 920 to 1000. The right and bottom tests come last, so they decide when a
// rectangle is larger than the sheet. The correction may be null.
int SchemaEditorView::ClampRectToSheet(Rect& rect, Point* correction) {
  Rect limits;
  GetUsableSheetRect(limits);
  Point shift;
  if (rect.left < limits.left) shift.x = limits.left - rect.left;
  if (rect.top < limits.top) shift.y = limits.top - rect.top;
  if (rect.right > limits.right) shift.x = limits.right - rect.right;
  if (rect.bottom > limits.bottom) shift.y = limits.bottom - rect.bottom;
  rect = Rect{rect.left + shift.x, rect.top + shift.y, rect.right + shift.x, rect.bottom + shift.y};
  if (correction != nullptr) *correction = shift;
  return 1;
}

void SchemaEditorView::NormalizeRect(Rect& rect) {
  if (rect.left > rect.right) std::swap(rect.left, rect.right);
  if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
}

// Handles 0 to 2 run along the top from left to right, 3 and 4 are the left and right middles, and
// 5 to 7 run along the bottom. Any other number moves no edge, but the rectangle is still limited
// to the bounds. Without normalize, a dragged edge may end up past the opposite one.
void SchemaEditorView::ResizeRectByHandle(Rect& rect, Point point, const Rect& bounds, int handle, bool normalize) {
  const bool left = handle == 0 || handle == 3 || handle == 5;
  const bool right = handle == 2 || handle == 4 || handle == 7;
  const bool top = handle >= 0 && handle <= 2;
  const bool bottom = handle >= 5 && handle <= 7;
  if (left) rect.left = point.x;
  if (right) rect.right = point.x;
  if (top) rect.top = point.y;
  if (bottom) rect.bottom = point.y;
  rect.left = std::max(rect.left, bounds.left);
  rect.top = std::max(rect.top, bounds.top);
  rect.right = std::min(rect.right, bounds.right);
  rect.bottom = std::min(rect.bottom, bounds.bottom);
  if (normalize) NormalizeRect(rect);
}

// The point is also a result: it comes back in device coordinates, even when the index is out of
// range and nothing is drawn.
void SchemaEditorView::DrawImageAt(platform::MappedDeviceContext& dc, Point& point,
                                   const std::vector<platform::Bitmap>& images, int index, bool centre) {
  doc_.GetBackView().SheetToDrawing(point);
  point = platform::LogicalToDevice(dc.GetMapping(), point);
  if (index < 0 || static_cast<std::size_t>(index) >= images.size()) return;
  const int32_t shift = centre ? kImageSize / 2 : 0;
  dc.SaveState();
  // The point is already in pixels, and without the mapping the image keeps its size at every
  // zoom.
  dc.ResetMapping();
  platform::DrawTransparentBitmap(dc, images[static_cast<std::size_t>(index)], point.x - shift, point.y - shift,
                                  kImageTransparent);
  dc.RestoreState();
}

void SchemaEditorView::RepaintNow() {
  InvalidateDrawing();
  // repaint() paints before it returns, unlike update(), which waits for the event loop.
  viewport()->repaint();
}

void SchemaEditorView::InvalidateSelection() {
  Rect extent;
  Sheet().GetSelectedObjectsExtent(extent, false);
  const int32_t o = Geometry().GetOriginOffset();
  Rect device =
      Geometry().LogicalRectToDevice(Rect{extent.left + o, extent.top + o, extent.right + o, extent.bottom + o});
  NormalizeRect(device);
  // The margin is added after the conversion, so it is 4 pixels at any zoom.
  InvalidateRect(QRect(QPoint(device.left - 4, device.top - 4), QPoint(device.right + 4, device.bottom + 4)));
}

void SchemaEditorView::RebuildSpatialIndex() {
  const platform::Size usable = Geometry().GetUsableSheetSize();
  quadrants_.ResetCellBounds();
  quadrants_.SetSheetSize(usable.cx, usable.cy);
  SchemaEditor& sheet = Sheet();
  Rect limits;
  GetUsableSheetRect(limits);
  uint16_t index = 0;
  for (SchemaItem* item = sheet.GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
       item = sheet.GetNextItem(index, kMaskInUse, kAtCurrentTime)) {
    // Selected items stay out of the index, so a changed selection calls for a rebuild, as
    // RefreshSelectionFrame does.
    if (item->object == nullptr || sheet.IsSelected(index)) continue;
    const uint8_t type = item->object->GetType();
    if (type < kSchemaComponent || type > kSchemaBitmap) continue;
    Rect extent;
    item->object->GetPicksExtent(extent, nullptr);
    // A text not inside the sheet's limits is left out; the other types are entered wherever they
    // lie.
    if (type == kSchemaText && !Schema::IsRectInside(limits, extent)) continue;
    quadrants_.Insert(extent, index);
  }
}

void SchemaEditorView::RefreshSelectionFrame() {
  // The flag tells OnDraw how to show a moving selection: a large one within the offscreen
  // picture, a small one directly on the client area.
  largeSelection_ = false;
  if (Sheet().GetSelectionCount() > kLargeSelection) {
    Sheet().GetSelectionListExtent(selectionFrame_);
    largeSelection_ = true;
  }
  RebuildSpatialIndex();
}

// ---- Rulers -----------------------------------------------------------------------------

void SchemaEditorView::SetRulers(RulerView* top, RulerView* left) {
  // Either ruler may be null; the methods that use them test each one.
  topRuler_ = top;
  leftRuler_ = left;
}

void SchemaEditorView::ResetRulers() {
  ViewGeometry& g = Geometry();
  // The mapping is brought up to date before the window origin is read from it; UpdateRulers keeps
  // the same order.
  g.PrepareMapping(true);
  if (topRuler_ != nullptr) topRuler_->SetScrollOffset(g.GetWindowOrigin().x, true);
  if (leftRuler_ != nullptr) leftRuler_->SetScrollOffset(g.GetWindowOrigin().y, true);
}

void SchemaEditorView::UpdateRulers(bool redraw) {
  if (topRuler_ == nullptr && leftRuler_ == nullptr) return;
  ViewGeometry& g = Geometry();
  g.PrepareMapping(true);
  const Point origin = g.GetWindowOrigin();
  for (RulerView* ruler : {topRuler_, leftRuler_}) {
    if (ruler == nullptr) continue;
    const bool horizontal = ruler == topRuler_;
    ruler->SetLength(horizontal ? g.GetLogicalWidth() : g.GetLogicalHeight());
    ruler->SetFontName("Verdana");
    ruler->SetScale(g.GetZoom(), false);
    ruler->SetScrollOffset(horizontal ? origin.x : origin.y, false);
    ruler->MarkDirty();
    // Without redraw the new values are stored and the ruler is marked dirty, but no repaint is
    // requested here.
    if (redraw) ruler->update();
  }
}
