#include "platform/DrawEdge.h"

namespace platform {

void DrawEdgeRing(DeviceContext& dc, const Rect& r, Color topLeft, Color bottomRight) {
  dc.SelectPen(Pen{PenStyle::kSolid, 1, topLeft});
  dc.Polyline({{r.left, r.bottom - 1}, {r.left, r.top}, {r.right - 1, r.top}});
  dc.SelectPen(Pen{PenStyle::kSolid, 1, bottomRight});
  dc.Polyline({{r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left - 1, r.bottom - 1}});
}

}  // namespace platform
