// RenderingView: how the sheet renderer reaches the view it draws for. Attached (the
// default) with a view, every operation forwards to the view; detached (the renderers
// of print jobs), or without a view, they answer fixed values and draw nothing, so a
// renderer's drawing does not depend on any window.
#pragma once

#include <cstdint>

#include "platform/DeviceContext.h"

class RenderedView;

class RenderingView {
 public:
  virtual ~RenderingView() = default;
  virtual int IsAttached() const { return 1; }

  void SetView(RenderedView* view) { view_ = view; }
  RenderedView* GetView() const { return view_; }
  void SetDetached(int32_t detached) { detached_ = detached; }
  int32_t GetDetached() const { return detached_; }

  // The view's drawing offset: always (0, 0).
  platform::Point GetScrollOffset() const { return platform::Point{}; }
  // Sheet coordinates plus this are the view's logical coordinates (without a view,
  // the default frame's).
  int32_t GetOriginOffset() const;
  // The power rails' insets: side (x), top and bottom.
  void GetRailInsets(int32_t& side, int32_t& top, int32_t& bottom) const;
  platform::Rect DeviceToLogicalRect(const platform::Rect& device) const;
  // The view's client area in logical coordinates; detached, `rect` unchanged.
  platform::Rect ClientToLogicalRect(const platform::Rect& rect) const;
  platform::Size LogicalToDeviceSize(platform::Size size) const;
  platform::Size DeviceToLogicalSize(platform::Size size) const;
  // The view's client rectangle in device pixels; detached, `rect` unchanged.
  platform::Rect GetClientRect(const platform::Rect& rect) const;
  // Edges included; detached always true.
  bool IsPointVisible(const platform::Rect& rect, platform::Point point) const;
  // Whether a corner of `other` lies inside `rect`; detached always true.
  bool RectTouches(const platform::Rect& rect, const platform::Rect& other) const;
  // A pick mark of `size` sheet units (at most 6 pixels, none under one).
  void DrawPickMark(platform::DeviceContext& dc, platform::Point point, int32_t size) const;
  // The rectangle with the null brush and the current pen.
  void DrawOutline(platform::DeviceContext& dc, const platform::Rect& rect) const;
  bool ShowsSelectionHandles() const;
  // Whether the visibility tests can fail (attached to a view).
  bool Culls() const { return Target() != nullptr; }

 private:
  // The view while attached to one, else null.
  RenderedView* Target() const { return detached_ == 0 ? view_ : nullptr; }

  RenderedView* view_ = nullptr;
  int32_t detached_ = 0;
};
