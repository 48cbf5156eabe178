/*
 * Converts between device points, logical units and sheet coordinates shifted by the origin
 * offset, and keeps zoom, centre and scroll bars in step with one another. Conversions build a
 * fresh mapping through ComputeMapping, which in the fit layout also rewrites zoom_ and clears the
 * window bars. Zoom changes end in CenterOnPoint, which recomputes extents, ranges and positions
 * before handing them to the bars. scroll_ holds the wanted ranges and positions, bars_ what the
 * window shows; scrolling changes scroll_ first, then recovers centre_ from it so that a later
 * zoom stays on the visible spot.
 */
#include "qzstudio/schemaeditor/ViewGeometry.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/Format.h"

using platform::Mapping;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

constexpr ScrollAxis kAxes[] = {ScrollAxis::kHorizontal, ScrollAxis::kVertical};

int32_t Truncated(float v) { return static_cast<int32_t>(v); }

int32_t Along(ScrollAxis axis, Point p) { return axis == ScrollAxis::kHorizontal ? p.x : p.y; }
int32_t Along(ScrollAxis axis, Size s) { return axis == ScrollAxis::kHorizontal ? s.cx : s.cy; }

// Rounds down, where C++ division cuts towards zero: -1 / 8 is 0 with a remainder, so q becomes
// -1. The 64-bit operands keep the sum in SnapValue from overflowing.
int32_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int32_t>(q);
}

// The nearest multiple of the step; a remainder of step / 2 (integer halving) or
// more rounds up.
int32_t SnapValue(int32_t v, int32_t step) {
  if (step <= 0) return v;
  // With step 8, 3 gives 7 / 8 = 0 and 4 gives 8 / 8 = 1, so they snap to 0 and 8; -5 gives -1 and
  // snaps to -8.
  return FloorDiv(static_cast<int64_t>(v) + step - step / 2, step) * step;
}

// A ratio of two lengths; a zero denominator gives no limit.
float Ratio(int32_t numerator, int32_t denominator) {
  // The callers take the smaller of two ratios, so the largest float leaves the choice to the
  // other axis.
  if (denominator == 0) return std::numeric_limits<float>::max();
  return static_cast<float>(numerator) / static_cast<float>(denominator);
}

}  // namespace

ViewGeometry::ViewGeometry(int32_t width, int32_t height) : width_(width), height_(height) {
  RecomputeExtents();
  for (ScrollState& s : scroll_) s = ScrollState{ScrollBarRange{true, 0, 1000, 10}, 0};
}

void ViewGeometry::Trace(const std::string& text) const {
  if (trace_) trace_(text);
}

void ViewGeometry::SetClientSize(int32_t cx, int32_t cy) {
  clientWidth_ = cx;
  clientHeight_ = cy;
}

void ViewGeometry::SetScrollBarSizes(int32_t cx, int32_t cy) { barSize_ = Size{cx, cy}; }

Rect ViewGeometry::GetUsableClientRect() const {
  Rect u{0, 0, clientWidth_, clientHeight_};
  // Bar room is taken from both sides, so the area stays centred: a client width of 800 with bars
  // of 16 leaves 16 to 784.
  if (layout_ == kZoomLayout) {
    u.left += barSize_.cx;
    u.right -= barSize_.cx;
    u.top += barSize_.cy;
    u.bottom -= barSize_.cy;
  }
  return u;
}

// Stores the size alone; margin_ and extent_ stay as they were until RecomputeExtents runs, which
// CenterOnPoint and FitToWindow do.
int ViewGeometry::SetLogicalSize(int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
  return 1;
}

void ViewGeometry::RecomputeExtents() {
  if (layout_ == kFitLayout) {
    // A margin of 2 percent on each side, cut to whole units: a width of 1000 gives a margin of 20
    // and an extent of 1040.
    margin_ = Size{width_ * 2 / 100, height_ * 2 / 100};
  } else {
    margin_ = Size{};
  }
  extent_ = Size{width_ + 2 * margin_.cx, height_ + 2 * margin_.cy};
}

Mapping ViewGeometry::ComputeMapping() {
  Mapping m;
  m.windowExtent = extent_;
  if (layout_ == kFitLayout) {
    HideScrollBars();
    const Rect u = GetUsableClientRect();
    const float sx = Ratio(u.Width(), extent_.cx);
    const float sy = Ratio(u.Height(), extent_.cy);
    // The smaller ratio lets the whole extent fit: ratios of 0.8 across and 0.5 down give a zoom
    // of 0.5.
    zoom_ = sy <= sx ? sy : sx;
  }
  m.viewportExtent =
      Size{Truncated(static_cast<float>(extent_.cx) * zoom_), Truncated(static_cast<float>(extent_.cy) * zoom_)};
  if (layout_ == kZoomLayout && extent_.cx != 0 && extent_.cy != 0) {
    // Sizes the system's 16-bit device coordinates could not hold; traced only.
    if (m.viewportExtent.cx / extent_.cx * extent_.cx > 32767) Trace("Dx Extension GT 32767\n");
    if (m.viewportExtent.cy / extent_.cy * extent_.cy > 32767) Trace("Dy Extension GT 32767\n");
  }
  return m;
}

Mapping ViewGeometry::PrepareMapping(bool useScroll) {
  Mapping m = ComputeMapping();
  windowOrigin_ = useScroll ? Point{scroll_[0].position, scroll_[1].position} : Point{};
  m.windowOrigin = windowOrigin_;
  return m;
}

int ViewGeometry::SetFrameGeometry(int32_t band, int32_t zoneWidth, int32_t zoneHeight) {
  frameBand_ = band;
  zone_ = Size{zoneWidth, zoneHeight};
  return 1;
}

int32_t ViewGeometry::SetInnerMargin(int32_t margin) { return std::exchange(innerMargin_, margin); }

int32_t ViewGeometry::SetFrameShown(int32_t shown) { return std::exchange(frameShown_, shown); }

int32_t ViewGeometry::SetSnapStep(int32_t step) { return std::exchange(snapStep_, step); }

Point ViewGeometry::DeviceToSheet(Point device, Point* raw) {
  const Point logical = platform::DeviceToLogical(PrepareMapping(true), device);
  // SnapToGrid takes off the origin offset itself, so it gets the logical point, while raw
  // receives the shifted but unsnapped one.
  const int32_t o = GetOriginOffset();
  if (raw) *raw = Point{logical.x - o, logical.y - o};
  return SnapToGrid(logical);
}

Point ViewGeometry::SheetToDevice(Point sheet) {
  const int32_t o = GetOriginOffset();
  return LogicalToDevice(Point{sheet.x + o, sheet.y + o});
}

Point ViewGeometry::LogicalToDevice(Point logical) { return platform::LogicalToDevice(PrepareMapping(true), logical); }

Rect ViewGeometry::LogicalRectToDevice(const Rect& logical) {
  return platform::LogicalToDevice(PrepareMapping(true), logical);
}

Rect ViewGeometry::DeviceRectToLogical(const Rect& device, bool useScroll) {
  return platform::DeviceToLogical(PrepareMapping(useScroll), device);
}

Size ViewGeometry::DeviceSizeToLogical(Size device) { return platform::DeviceToLogical(PrepareMapping(true), device); }

Size ViewGeometry::LogicalSizeToDevice(Size logical) {
  return platform::LogicalToDevice(PrepareMapping(true), logical);
}

int32_t ViewGeometry::LogicalLengthToDevice(int32_t length) {
  // Leaves out the scroll origin, which would shift a length. One axis is enough, as zoom_ scales
  // both, and CenterOnPoint uses it for the vertical position too.
  Mapping m = ComputeMapping();
  return platform::LogicalToDevice(m, Point{length, 0}).x;
}

Size ViewGeometry::GetUsableSheetSize() const {
  const int32_t o = GetOriginOffset();
  return Size{width_ - 2 * o, height_ - 2 * o};
}

Point ViewGeometry::GetUsableSheetCorner() const {
  const Size s = GetUsableSheetSize();
  return Point{s.cx, s.cy};
}

Rect ViewGeometry::GetUsableSheetRect(bool rebased) const {
  const int32_t o = GetOriginOffset();
  // The extra 1 puts right and bottom just past the last usable coordinate: width 1000 and offset
  // 20 give 0 to 961, or 20 to 981 when not rebased.
  if (rebased) return Rect{0, 0, width_ - 2 * o + 1, height_ - 2 * o + 1};
  return Rect{o, o, width_ - o + 1, height_ - o + 1};
}

Rect ViewGeometry::GetVisibleSheetRect(bool inSheet) {
  Rect r = DeviceRectToLogical(GetViewClientRect());
  int32_t low = 0;
  Size high{width_, height_};
  if (inSheet) {
    const int32_t o = GetOriginOffset();
    r = Rect{r.left - o, r.top - o, r.right - o, r.bottom - o};
    low = o;
    high = Size{width_ - o, height_ - o};
  }
  r.left = std::max(r.left, low);
  r.top = std::max(r.top, low);
  r.right = std::min(r.right, high.cx);
  r.bottom = std::min(r.bottom, high.cy);
  return r;
}

Point ViewGeometry::ClampToSheet(Point p) const {
  const int32_t o = GetOriginOffset();
  // Points up to twice the origin offset before sheet point 0 are kept. The inner max keeps the
  // upper bound from falling below the lower one, which std::clamp requires.
  return Point{std::clamp(p.x, -2 * o, std::max(-2 * o, width_)), std::clamp(p.y, -2 * o, std::max(-2 * o, height_))};
}

bool ViewGeometry::IsInsideUsableSheet(Point p) const {
  const Size s = GetUsableSheetSize();
  return 0 <= p.x && p.x <= s.cx && 0 <= p.y && p.y <= s.cy;
}

Point ViewGeometry::ClampPointToUsableSheet(Point p) const {
  const Size s = GetUsableSheetSize();
  return Point{std::min(std::max(p.x, 0), s.cx), std::min(std::max(p.y, 0), s.cy)};
}

Rect ViewGeometry::ClampRectToUsableSheet(Rect r) const {
  const Size s = GetUsableSheetSize();
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  // Past the right or bottom the rectangle is moved, keeping its size: with a usable width of 960,
  // 900 to 1000 becomes 860 to 960. Past the left or top it was cut instead, so -10 to 50 became 0
  // to 50.
  if (r.right > s.cx) {
    r.left -= r.right - s.cx;
    r.right = s.cx;
  }
  if (r.bottom > s.cy) {
    r.top -= r.bottom - s.cy;
    r.bottom = s.cy;
  }
  return r;
}

Point ViewGeometry::SnapToGrid(Point logical) const {
  const int32_t o = GetOriginOffset();
  return SnapSheetPoint(Point{logical.x - o, logical.y - o});
}

Point ViewGeometry::SnapSheetPoint(Point p) const {
  return Point{SnapValue(p.x, snapStep_), SnapValue(p.y, snapStep_)};
}

Rect ViewGeometry::SnapRectToGrid(const Rect& r, int32_t step) {
  if (step <= 0) return r;
  const auto snap = [step](int32_t v) { return v % step < step / 2 ? step * (v / step) : step * ((v + step) / step); };
  return Rect{snap(r.left), snap(r.top), snap(r.right), snap(r.bottom)};
}

// All four edges count as inside, so the two rectangle tests below also accept corners that lie
// exactly on an edge.
bool ViewGeometry::PointInRect(const Rect& r, Point p) {
  return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
}

bool ViewGeometry::RectInsideRect(const Rect& outer, const Rect& inner) {
  return PointInRect(outer, Point{inner.left, inner.top}) && PointInRect(outer, Point{inner.right, inner.bottom});
}

bool ViewGeometry::RectCornerInside(const Rect& r, const Rect& other) {
  return PointInRect(r, Point{other.left, other.top}) || PointInRect(r, Point{other.right, other.top}) ||
         PointInRect(r, Point{other.left, other.bottom}) || PointInRect(r, Point{other.right, other.bottom});
}

std::string ViewGeometry::GetZoneColumnLabel(int32_t index) {
  if (index < 0) return "?";
  std::string label;
  // Labels run A to Z for 0 to 25, then AA to AZ for 26 to 51.
  if (index / 26 != 0) label += 'A';
  label += static_cast<char>('A' + index % 26);
  return label;
}

std::string ViewGeometry::GetZoneReference(Point sheet) const {
  const int32_t o = GetOriginOffset();
  const Point l{sheet.x + o, sheet.y + o};
  // Zone sizes of 0 or less are refused here, before the divisions below. With zones of 100 by
  // 100, logical point 250,120 gives column index 2 and row 2, so C2.
  if (l.x < 0 || l.x >= extent_.cx || l.y < 0 || l.y >= extent_.cy || zone_.cx <= 0 || zone_.cy <= 0) return "--";
  return platform::Format("%s%ld", GetZoneColumnLabel(l.x / zone_.cx), l.y / zone_.cy + 1);
}

void ViewGeometry::SetZoomLimits(float minimum, float maximum) {
  zoomMin_ = minimum;
  zoomMax_ = maximum;
}

float ViewGeometry::ClampZoom(float zoom) const {
  if (zoom > zoomMax_) return zoomMax_;
  if (zoom < zoomMin_) return zoomMin_;
  return zoom;
}

// Takes the zoom as given, with no ClampZoom, and puts sheet point 0,0 in the middle of the client
// area.
void ViewGeometry::SetZoom(float zoom) {
  layout_ = kZoomLayout;
  zoom_ = zoom;
  CenterOnPoint(Point{}, true);
}

void ViewGeometry::ZoomInKeepCentre() {
  layout_ = kZoomLayout;
  // Adds a fixed amount, where ZoomToRect and ZoomOutAtPoint scale by zoomStep_. Coming from the
  // fit layout, it starts from the zoom that was fitted last.
  zoom_ = ClampZoom(zoom_ + kZoomIncrement);
  CenterOnPoint(centre_, true);
}

void ViewGeometry::ZoomOutKeepCentre() {
  layout_ = kZoomLayout;
  zoom_ = ClampZoom(zoom_ - kZoomIncrement);
  CenterOnPoint(centre_, true);
}

void ViewGeometry::ZoomToRect(const Rect& sheetRect) {
  // Set before the conversions below: the fit layout would recompute zoom_ and leave no room for
  // the scroll bars.
  layout_ = kZoomLayout;
  Rect r = sheetRect;
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  const Point c{r.left + ((r.right - r.left) >> 1), r.top + ((r.bottom - r.top) >> 1)};
  const Rect u = GetUsableClientRect();
  const Rect span = LogicalRectToDevice(r);
  if (span.Width() < 4 && span.Height() < 4) {
    zoom_ *= zoomStep_;
  } else {
    // The smaller ratio shows the whole rectangle: a usable client of 800 by 600 and a rectangle
    // of 400 by 200 give min(2, 3) = 2.
    zoom_ = std::min(Ratio(u.Width(), r.Width()), Ratio(u.Height(), r.Height()));
  }
  zoom_ = ClampZoom(zoom_);
  CenterOnPoint(c, true);
}

void ViewGeometry::ZoomOutAtPoint(Point device) {
  // Must be converted before zoom_ and layout_ change, as the mapping depends on both. The centre
  // comes back snapped to the grid.
  const Point centre = ClampToSheet(DeviceToSheet(device));
  zoom_ = ClampZoom(zoom_ / zoomStep_);
  layout_ = kZoomLayout;
  CenterOnPoint(centre, true);
}

void ViewGeometry::FitToWindow() {
  layout_ = kFitLayout;
  // Only a starting value; ComputeMapping replaces it during the centring below.
  zoom_ = 1.0f;
  RecomputeExtents();
  const int32_t o = GetOriginOffset();
  CenterOnPoint(Point{width_ / 2 - o, height_ / 2 - o}, true);
}

void ViewGeometry::CenterOnPoint(Point sheet, bool updateBars) {
  centre_ = sheet;
  RecomputeExtents();
  // Run for its effect on zoom_, which the fit layout derives from the extents just recomputed.
  PrepareMapping(true);
  if (updateBars) UpdateScrollRanges();
  const Rect c = DeviceRectToLogical(GetViewClientRect());
  const int32_t o = GetOriginOffset();
  // Not limited to the bar range; SetWindowBar limits only the copy the bar shows.
  scroll_[0].position = sheet.x + o - c.Width() / 2;
  scroll_[1].position = sheet.y + o - c.Height() / 2;
  deviceScrollOrigin_ = Point{LogicalLengthToDevice(scroll_[0].position), LogicalLengthToDevice(scroll_[1].position)};
  Trace(
      platform::Format("$$$$$ Bar Position %ld,%ld Point(%ld,%ld) LogicalClient(%ld,%ld) DeviceCenter(%ld,%ld) $$$$$\n",
                       scroll_[0].position, scroll_[1].position, sheet.x, sheet.y, c.Width() / 2, c.Height() / 2,
                       deviceScrollOrigin_.x, deviceScrollOrigin_.y));
  if (updateBars) ApplyScrollBars();
}

// The inverse of the centring: position = centre + O - half the logical client.
void ViewGeometry::KeepScrolledCentre() {
  const Rect c = DeviceRectToLogical(GetViewClientRect());
  const int32_t o = GetOriginOffset();
  centre_ = Point{scroll_[0].position - o + c.Width() / 2, scroll_[1].position - o + c.Height() / 2};
}

void ViewGeometry::CenterOnDevicePoint(Point device) { CenterOnPoint(ClampToSheet(DeviceToSheet(device)), true); }

void ViewGeometry::UpdateScrollRanges() {
  if (layout_ == kFitLayout) {
    for (ScrollState& s : scroll_) {
      s.range.enabled = false;
      s.position = 0;
    }
    return;
  }
  const Rect client = GetViewClientRect();
  const Rect c = DeviceRectToLogical(client);
  Trace(platform::Format("Area logica contenibile dalla view (%ld,%ld)-(%ld,%ld)=[%ld,%ld] Totale=(%ld,%ld)\n", c.left,
                         c.top, c.right, c.bottom, c.Width(), c.Height(), extent_.cx, extent_.cy));
  const Point first = LogicalToDevice(Point{0, 0});
  const Point last = LogicalToDevice(Point{width_, height_});
  // A bar is needed when either edge of the sheet lies outside the client, so a small sheet that
  // is scrolled partly out also gets one.
  const bool needed[] = {first.x < client.left || last.x > client.right,
                         first.y < client.top || last.y > client.bottom};
  const int32_t visible[] = {c.Width(), c.Height()};
  static constexpr const char* kTraces[] = {"BarH Min=%ld,Max=%ld,Page=%ld\n", "BarV Min=%ld,Max=%ld,Page=%ld\n"};
  for (ScrollAxis axis : kAxes) {
    const std::size_t i = Index(axis);
    ScrollBarRange& r = scroll_[i].range;
    const int32_t extent = Along(axis, extent_);
    r.enabled = needed[i];
    r.page = needed[i] ? extent * 10 / 100 : 0;
    if (needed[i]) {
      // The range lets either end of the extent reach the middle of the client. Extent 1000 and
      // visible 400 give page 100, min -200 and max 900; the last start, 900 - 100 = 800, shows
      // 1000 in the middle.
      r.min = -(visible[i] / 2);
      r.max = extent - visible[i] / 2 + r.page;
    }
    Trace(platform::Format(kTraces[i], r.min, r.max, r.page));
  }
}

void ViewGeometry::SetWindowBar(ScrollAxis axis, const ScrollState& bar) {
  ScrollState& target = bars_[Index(axis)];
  ScrollState shown = bar;
  // The bar keeps its position where a page can start.
  const ScrollBarRange& r = shown.range;
  // With max 900 and page 100 the limit is 801. min is applied last, so it wins if the two cross.
  shown.position = std::max(r.min, std::min(shown.position, r.max - std::max(r.page - 1, 0)));
  // Refreshed even when the bar is unchanged, to drop a position left from dragging.
  trackPosition_[Index(axis)] = shown.position;
  if (shown == target) return;
  target = shown;
  ++barsChanged_;
}

void ViewGeometry::ApplyScrollBars() {
  static constexpr const char* kTraces[] = {"$$$ BAR: BarH %ld %ld %ld %ld\n", "$$$ BAR: BarV %ld %ld %ld %ld\n"};
  for (ScrollAxis axis : kAxes) {
    const ScrollState& s = scroll_[Index(axis)];
    if (!s.range.enabled) {
      SetWindowBar(axis, ScrollState{});
      continue;
    }
    SetWindowBar(axis, s);
    Trace(platform::Format(kTraces[Index(axis)], s.range.min, s.range.max, s.range.page, s.position));
  }
}

void ViewGeometry::HideScrollBars() {
  for (ScrollAxis axis : kAxes) SetWindowBar(axis, ScrollState{});
}

bool ViewGeometry::HasNoScrollBars() const { return !scroll_[0].range.enabled && !scroll_[1].range.enabled; }

void ViewGeometry::ScrollToOrigin() {
  for (ScrollState& s : scroll_) {
    // Starts 4 units before logical 0, unless the last page start is lower still: max 60 and page
    // 100 give -40.
    s.position = -4;
    if (s.position + s.range.page > s.range.max) s.position = s.range.max - s.range.page;
  }
  KeepScrolledCentre();
  ApplyScrollBars();
}

Point ViewGeometry::GetScrollPositions(bool tracking) const {
  if (tracking) return Point{trackPosition_[0], trackPosition_[1]};
  return Point{bars_[0].position, bars_[1].position};
}

std::optional<Rect> ViewGeometry::ScrollTo(ScrollAxis axis, int32_t position) {
  const ScrollState& bar = bars_[Index(axis)];
  const int32_t target = std::max(std::min(position, bar.range.max - bar.range.page), bar.range.min);
  int32_t& stored = scroll_[Index(axis)].position;
  const int32_t d = target - stored;
  if (d == 0) return std::nullopt;
  // Changes scroll_ only; the caller moves the bar as well, as AutoScroll does with
  // SetWindowBarPosition.
  stored = target;
  KeepScrolledCentre();
  const Rect client = GetViewClientRect();
  if (axis == ScrollAxis::kHorizontal) {
    return d <= 0 ? Rect{client.left, client.top, client.left + 1 - d, client.bottom}
                  : Rect{client.right - d, client.top, client.right, client.bottom};
  }
  return d <= 0 ? Rect{client.left, client.top, client.right, client.top + 1 - d}
                : Rect{client.left, client.bottom - d, client.right, client.bottom};
}

void ViewGeometry::SetWindowBarPosition(ScrollAxis axis, int32_t position) {
  ScrollState bar = bars_[Index(axis)];
  bar.position = position;
  SetWindowBar(axis, bar);
}

int32_t ViewGeometry::ClampScrollPos(ScrollAxis axis, int32_t position) const {
  const ScrollBarRange& r = scroll_[Index(axis)].range;
  if (position < r.min) return r.min;
  return std::min(position, r.max - r.page);
}

// A twentieth of a page but at least 1, so a page of 100 steps by 5 and a page of 10 still moves.
int32_t ViewGeometry::GetLineStep(ScrollAxis axis) const { return std::max(scroll_[Index(axis)].range.page / 20, 1); }

ScrollEffect ViewGeometry::Scroll(ScrollAxis axis, ScrollCode code, int32_t trackPosition) {
  ScrollState& s = scroll_[Index(axis)];
  switch (code) {
    case ScrollCode::kLineUp:
    case ScrollCode::kLineDown:
    case ScrollCode::kPageUp:
    case ScrollCode::kPageDown: {
      const bool line = code == ScrollCode::kLineUp || code == ScrollCode::kLineDown;
      const bool back = code == ScrollCode::kLineUp || code == ScrollCode::kPageUp;
      const int32_t step = line ? GetLineStep(axis) : s.range.page;
      s.position = ClampScrollPos(axis, s.position + (back ? -step : step));
      KeepScrolledCentre();
      ApplyScrollBars();
      return ScrollEffect{true, false};
    }
    // kThumbTrack has already stored the position, so only the bar has to catch up.
    case ScrollCode::kThumbPosition: ApplyScrollBars(); return ScrollEffect{};
    case ScrollCode::kThumbTrack:
      s.position = ClampScrollPos(axis, trackPosition);
      // The raw thumb position is kept, while s.position holds the limited one; the bar itself is
      // not touched during the drag.
      trackPosition_[Index(axis)] = trackPosition;
      KeepScrolledCentre();
      return ScrollEffect{true, false};
    case ScrollCode::kEndScroll: return ScrollEffect{false, true};
    case ScrollCode::kTop:
    case ScrollCode::kBottom: break;
  }
  return ScrollEffect{};
}

bool ViewGeometry::AutoScroll(Point device) {
  if (layout_ == kFitLayout || HasNoScrollBars()) return false;
  const Rect c = GetViewClientRect();
  // Gives only a direction: 1 or -1 within kAutoScrollEdge of an edge or beyond it, else 0. The
  // low edge is tested last and wins in a client too narrow for both bands.
  const auto towards = [](int32_t v, int32_t low, int32_t high) {
    int32_t d = 0;
    if (v > high) d = v - high;
    if (v < low) d = v - low;
    if (v > high - kAutoScrollEdge) d = v + kAutoScrollEdge - high;
    if (v < low + kAutoScrollEdge) d = v - low - kAutoScrollEdge;
    return (d > 0) - (d < 0);
  };
  const Point old = GetScrollPositions(false);
  const Point target{old.x + 2 * towards(device.x, c.left, c.right), old.y + 2 * towards(device.y, c.top, c.bottom)};
  for (ScrollAxis axis : kAxes) {
    if (!scroll_[Index(axis)].range.enabled) continue;
    ScrollTo(axis, Along(axis, target));
    SetWindowBarPosition(axis, Along(axis, target));
  }
  const Point now = GetScrollPositions(false);
  // A move is 2 units, so a change of 0 or 1 means a limit was reached. With max 900 and page 100,
  // ScrollTo stops at 800 but the bar at 801, and that last unit does not count.
  if (std::abs(now.x - old.x) <= 1 && std::abs(now.y - old.y) <= 1) return false;
  ApplyScrollBars();
  return true;
}
