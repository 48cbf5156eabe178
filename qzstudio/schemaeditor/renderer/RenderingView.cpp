/*
 * Coordinate and size questions go to the view's ViewGeometry and drawing goes to ViewPainting,
 * with the view taken from Target() on each call, so SetView and SetDetached take effect at once.
 * Without a target, conversions hand their argument back unchanged, visibility tests pass and
 * nothing is drawn.
 */
#include "qzstudio/schemaeditor/renderer/RenderingView.h"

#include "qzstudio/schemaeditor/RenderedView.h"
#include "qzstudio/schemaeditor/ViewGeometry.h"
#include "qzstudio/schemaeditor/ViewPainting.h"

using platform::Point;
using platform::Rect;
using platform::Size;

int32_t RenderingView::GetOriginOffset() const {
  RenderedView* view = Target();
  return view ? view->Geometry().GetOriginOffset() : ViewGeometry::kDefaultOriginOffset;
}

// Sheet coordinate 0 lies at the origin offset in drawing coordinates, so all three insets take
// that one value.
void RenderingView::GetRailInsets(int32_t& side, int32_t& top, int32_t& bottom) const {
  side = top = bottom = GetOriginOffset();
}

Rect RenderingView::DeviceToLogicalRect(const Rect& device) const {
  RenderedView* view = Target();
  return view ? view->Geometry().DeviceRectToLogical(device, true) : device;
}

// While attached, the argument plays no part: the view's own client rectangle is converted
// instead.
Rect RenderingView::ClientToLogicalRect(const Rect& rect) const {
  RenderedView* view = Target();
  return view ? view->Geometry().DeviceRectToLogical(view->Geometry().GetViewClientRect(), true) : rect;
}

Size RenderingView::LogicalToDeviceSize(Size size) const {
  RenderedView* view = Target();
  return view ? view->Geometry().LogicalSizeToDevice(size) : size;
}

Size RenderingView::DeviceToLogicalSize(Size size) const {
  RenderedView* view = Target();
  return view ? view->Geometry().DeviceSizeToLogical(size) : size;
}

Rect RenderingView::GetClientRect(const Rect& rect) const {
  RenderedView* view = Target();
  return view ? view->Geometry().GetViewClientRect() : rect;
}

// True without a target, so a detached renderer culls nothing.
bool RenderingView::IsPointVisible(const Rect& rect, Point point) const {
  return Target() == nullptr || ViewGeometry::PointInRect(rect, point);
}

bool RenderingView::RectTouches(const Rect& rect, const Rect& other) const {
  return Target() == nullptr || ViewGeometry::RectCornerInside(rect, other);
}

void RenderingView::DrawPickMark(platform::DeviceContext& dc, Point point, int32_t size) const {
  if (RenderedView* view = Target()) view->Painting().DrawMarkerSquare(dc, view->Geometry(), point, size);
}

// DrawFrameRect is called without a view object; the target only decides whether to draw.
void RenderingView::DrawOutline(platform::DeviceContext& dc, const Rect& rect) const {
  if (Target() != nullptr) ViewPainting::DrawFrameRect(dc, rect);
}

bool RenderingView::ShowsSelectionHandles() const {
  RenderedView* view = Target();
  return view != nullptr && view->ShowsSelectionHandles();
}
