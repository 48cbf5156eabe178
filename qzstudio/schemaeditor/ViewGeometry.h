// Where a sheet view's drawing lies in its window: the layout mode (fit to window or
// zoom with scroll bars), the zoom, the scroll state of both axes with the window's
// scroll bars, and the conversions between device pixels, logical units and sheet
// coordinates.
//
// The drawing has a fixed logical size W x H, reference frame included. Sheet
// coordinates are logical ones less the origin offset O = frame band + inner margin
// + 4 (56 with the defaults). The view's mapping is the anisotropic one of
// platform/Mapping.h: device = (logical - window origin) * viewport extent / window
// extent; every conversion here goes through it, so hit tests agree with drawing.
//
// Scroll settings are kept in the system's terms (positions min..max with a page):
// the view's own record of each axis, and what the window's scroll bar holds, which
// the widget shows. Operations that change the window's bars count a change
// (BarsChanged), and operations whose result must be repainted say so; the widget
// does both.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Geometry.h"
#include "platform/Mapping.h"
#include "qzstudio/controls/ScrollBarRange.h"

enum class ScrollAxis : uint8_t { kHorizontal = 0, kVertical = 1 };

// The codes of a scroll message.
enum class ScrollCode : uint8_t {
  kLineUp = 0,
  kLineDown = 1,
  kPageUp = 2,
  kPageDown = 3,
  kThumbPosition = 4,
  kThumbTrack = 5,
  kTop = 6,
  kBottom = 7,
  kEndScroll = 8,
};

// One axis' scroll settings and position.
struct ScrollState {
  ScrollBarRange range;
  int32_t position = 0;
  bool operator==(const ScrollState&) const = default;
};

// What a scroll message asks of the widget.
struct ScrollEffect {
  bool redraw = false;     // repaint the whole client area
  bool endScroll = false;  // the scroll-ended hook runs
};

class ViewGeometry {
 public:
  enum Layout : int32_t { kZoomLayout = 0, kFitLayout = 1 };
  static constexpr float kZoomIncrement = 0.2f;
  static constexpr int32_t kAutoScrollEdge = 20;

  ViewGeometry(int32_t width, int32_t height);

  // Debug traces of the computations (off while no sink is set).
  void SetTrace(std::function<void(std::string_view)> trace) { trace_ = std::move(trace); }

  // --- The window: client size in pixels and the thickness of its scroll bars.
  void SetClientSize(int32_t cx, int32_t cy);
  platform::Rect GetViewClientRect() const { return platform::Rect{0, 0, clientWidth_, clientHeight_}; }
  void SetScrollBarSizes(int32_t cx, int32_t cy);
  // The client rectangle; in zoom mode moved in by the bar sizes on all four sides.
  platform::Rect GetUsableClientRect() const;

  // --- Layout, extents and mapping.
  Layout GetLayout() const { return layout_; }
  bool IsFitLayout() const { return layout_ == kFitLayout; }
  float GetZoom() const { return zoom_; }
  int32_t GetLogicalWidth() const { return width_; }
  int32_t GetLogicalHeight() const { return height_; }
  platform::Size GetExtent() const { return extent_; }
  // The blank border per side in fit mode (none in zoom mode).
  platform::Size GetFitMargins() const { return margin_; }
  // Stores the logical size and answers 1; the next centring takes it up.
  int SetLogicalSize(int32_t width, int32_t height);
  void RecomputeExtents();
  // The window and viewport extents of the current layout (origins 0). In fit mode it
  // hides the window's scroll bars and makes the zoom the fit factor.
  platform::Mapping ComputeMapping();
  // ComputeMapping with the scroll positions as window origin (or 0), which it keeps.
  platform::Mapping PrepareMapping(bool useScroll);
  platform::Point GetWindowOrigin() const { return windowOrigin_; }

  // --- Frame geometry and the origin offset.
  static constexpr int32_t kDefaultFrameBand = 20;
  static constexpr int32_t kDefaultInnerMargin = 32;
  // The origin offset of the default frame, which every sheet view keeps.
  static constexpr int32_t kDefaultOriginOffset = kDefaultFrameBand + kDefaultInnerMargin + 4;
  // The usable width of a sheet `width` wide under the default frame: where the sheet
  // draws its right rail, and where its nets meet that rail.
  static constexpr int32_t DefaultUsableWidth(int32_t width) { return width - 2 * kDefaultOriginOffset; }
  int32_t GetOriginOffset() const { return frameBand_ + innerMargin_ + 4; }
  int32_t GetFrameBand() const { return frameBand_; }
  platform::Size GetZoneSize() const { return zone_; }
  int SetFrameGeometry(int32_t band, int32_t zoneWidth, int32_t zoneHeight);
  int32_t SetInnerMargin(int32_t margin);
  int32_t GetInnerMargin() const { return innerMargin_; }
  int32_t SetFrameShown(int32_t shown);
  bool IsFrameShown() const { return frameShown_ != 0; }
  int32_t SetSnapStep(int32_t step);
  int32_t GetSnapStep() const { return snapStep_; }

  // --- Conversions, each under the mapping with the scroll origin.
  // The snapped sheet point of a device point; `raw` (optional) the unsnapped one.
  platform::Point DeviceToSheet(platform::Point device, platform::Point* raw = nullptr);
  platform::Point SheetToDevice(platform::Point sheet);
  platform::Point LogicalToDevice(platform::Point logical);
  platform::Rect LogicalRectToDevice(const platform::Rect& logical);
  platform::Rect DeviceRectToLogical(const platform::Rect& device, bool useScroll = true);
  platform::Size DeviceSizeToLogical(platform::Size device);
  platform::Size LogicalSizeToDevice(platform::Size logical);
  // A logical length at the current zoom.
  int32_t LogicalLengthToDevice(int32_t length);

  // --- The sheet area (sheet coordinates unless said otherwise).
  platform::Size GetUsableSheetSize() const;
  platform::Point GetUsableSheetCorner() const;
  platform::Rect GetUsableSheetRect(bool rebased) const;
  // The client area in logical units, clamped to the drawing; `inSheet`: moved by -O
  // and clamped to O..W-O, O..H-O.
  platform::Rect GetVisibleSheetRect(bool inSheet);
  // x to -2O..W, y to -2O..H.
  platform::Point ClampToSheet(platform::Point p) const;
  bool IsInsideUsableSheet(platform::Point p) const;
  platform::Point ClampPointToUsableSheet(platform::Point p) const;
  platform::Rect ClampRectToUsableSheet(platform::Rect r) const;
  // A logical point to the sheet point on the snap grid: the nearest multiple of the
  // step, a remainder of half a step rounding up (also below 0).
  platform::Point SnapToGrid(platform::Point logical) const;
  // Each value to the nearest multiple of the snap step, without the origin offset.
  platform::Point SnapSheetPoint(platform::Point p) const;
  static platform::Rect SnapRectToGrid(const platform::Rect& r, int32_t step);
  // Edges included.
  static bool PointInRect(const platform::Rect& r, platform::Point p);
  static bool RectInsideRect(const platform::Rect& outer, const platform::Rect& inner);
  static bool RectCornerInside(const platform::Rect& r, const platform::Rect& other);

  // --- Zones of the reference frame.
  // A to Z, then AA to AZ (and again AA for 52 on); "?" for a negative index.
  static std::string GetZoneColumnLabel(int32_t index);
  // The zone of a sheet point, such as "C12", or "--" outside the drawing.
  std::string GetZoneReference(platform::Point sheet) const;

  // --- Zoom. Each operation but the limits and SetZoom clamps; all but FitToWindow
  // leave fit mode. The widget runs the zoom hooks around them and repaints.
  void SetZoomLimits(float minimum, float maximum);
  void SetZoomStep(float step) { zoomStep_ = step; }
  float GetZoomStep() const { return zoomStep_; }
  float ClampZoom(float zoom) const;
  void SetZoom(float zoom);
  void ZoomInKeepCentre();
  void ZoomOutKeepCentre();
  void ZoomToRect(const platform::Rect& sheetRect);
  void ZoomOutAtPoint(platform::Point device);
  void FitToWindow();

  // --- Centring and scrolling.
  // The sheet point in the middle of the client area, which zooming in and out and
  // resizing keep there: every centring and every scroll keeps it up to date.
  platform::Point GetCentreSheetPoint() const { return centre_; }
  // Scrolls so that the sheet point lies in the middle of the client area (the
  // positions are not clamped) and keeps it as the centre; with updateBars the
  // ranges and the bars follow.
  void CenterOnPoint(platform::Point sheet, bool updateBars);
  // The device point's sheet point, clamped into the drawing, becomes the centre.
  void CenterOnDevicePoint(platform::Point device);
  platform::Point GetDeviceScrollOrigin() const { return deviceScrollOrigin_; }
  void UpdateScrollRanges();
  void ApplyScrollBars();
  void HideScrollBars();
  bool HasNoScrollBars() const;
  void ScrollToOrigin();
  const ScrollState& GetScrollState(ScrollAxis axis) const { return scroll_[Index(axis)]; }
  // What the window's scroll bar holds (disabled: hidden, range 0..0).
  const ScrollState& GetWindowBar(ScrollAxis axis) const { return bars_[Index(axis)]; }
  // Counts every change of the window's bars.
  uint32_t BarsChanged() const { return barsChanged_; }
  // The window bars' positions, or their tracking positions while a thumb is dragged.
  platform::Point GetScrollPositions(bool tracking) const;
  // Moves the stored position to `position` within the window bar's range; answers
  // the device strip to repaint, none when nothing moved.
  std::optional<platform::Rect> ScrollTo(ScrollAxis axis, int32_t position);
  // Sets the window bar's position (the bar keeps it within its range).
  void SetWindowBarPosition(ScrollAxis axis, int32_t position);
  ScrollEffect Scroll(ScrollAxis axis, ScrollCode code, int32_t trackPosition);
  int32_t ClampScrollPos(ScrollAxis axis, int32_t position) const;
  int32_t GetLineStep(ScrollAxis axis) const;
  // A drag at a device point near or beyond the client's edge scrolls two logical
  // units towards it; answers whether the view moved (then it repaints whole).
  bool AutoScroll(platform::Point device);

 private:
  static std::size_t Index(ScrollAxis axis) { return static_cast<std::size_t>(axis); }
  void SetWindowBar(ScrollAxis axis, const ScrollState& bar);
  // The centre becomes the sheet point the scroll positions put in the middle.
  void KeepScrolledCentre();
  void Trace(const std::string& text) const;

  // Layout and zoom.
  Layout layout_ = kFitLayout;
  float zoom_ = 0.76543f;
  float zoomMin_ = 0.3f;
  float zoomMax_ = 4.0f;
  float zoomStep_ = 1.2f;
  int32_t width_;
  int32_t height_;
  platform::Size extent_;
  platform::Size margin_;
  platform::Point windowOrigin_;
  platform::Point centre_;
  platform::Point deviceScrollOrigin_;
  // Frame and grid.
  int32_t snapStep_ = 10;
  int32_t frameBand_ = kDefaultFrameBand;
  platform::Size zone_{100, 100};
  int32_t frameShown_ = 1;
  int32_t innerMargin_ = kDefaultInnerMargin;
  // Scrolling.
  ScrollState scroll_[2];
  ScrollState bars_[2];
  int32_t trackPosition_[2] = {0, 0};
  uint32_t barsChanged_ = 0;
  // The window.
  int32_t clientWidth_ = 0;
  int32_t clientHeight_ = 0;
  platform::Size barSize_;
  std::function<void(std::string_view)> trace_;
};
