/*
 * Draws control borders as two nested one-pixel rings, each made of two polylines in different
 * colours. The ring function changes the selected pen, so the edge functions save the pen first
 * and select it again at the end.
 */
#include "platform/DrawEdge.h"

namespace platform {

// For (0, 0, 4, 4) the second line runs (3, 0), (3, 3), (-1, 3). Drawn last, it takes over the
// shared corners, and its end one unit outside lets the bottom-left corner be painted even when an
// end point is excluded.
void DrawEdgeRing(DeviceContext& dc, const Rect& r, Color topLeft, Color bottomRight) {
  dc.SelectPen(Pen{PenStyle::kSolid, 1, topLeft});
  dc.Polyline({{r.left, r.bottom - 1}, {r.left, r.top}, {r.right - 1, r.top}});
  dc.SelectPen(Pen{PenStyle::kSolid, 1, bottomRight});
  dc.Polyline({{r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left - 1, r.bottom - 1}});
}

void DrawEdge(DeviceContext& dc, const Rect& rect, EdgeStyle style, SysColorSource colors) {
  // This has to be a copy, since State() returns a reference to the state that the rings change.
  const Pen pen = dc.State().pen;
  const Rect inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  const Color light = colors(kColorLight);
  const Color highlight = colors(kColorButtonHighlight);
  const Color shadow = colors(kColorButtonShadow);
  const Color darkShadow = colors(kColorDarkShadow);
  if (style == EdgeStyle::kRaised) {
    DrawEdgeRing(dc, rect, light, darkShadow);
    DrawEdgeRing(dc, inner, highlight, shadow);
  } else {
    DrawEdgeRing(dc, rect, shadow, highlight);
    DrawEdgeRing(dc, inner, darkShadow, light);
  }
  dc.SelectPen(pen);
}

void DrawBumpEdge(DeviceContext& dc, const Rect& rect) {
  constexpr Color kLight = 0xFFFFFF;
  constexpr Color kShadow = 0x808080;
  const Pen pen = dc.State().pen;
  DrawEdgeRing(dc, rect, kLight, kShadow);
  DrawEdgeRing(dc, Rect{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, kShadow, kLight);
  dc.SelectPen(pen);
}

}  // namespace platform
