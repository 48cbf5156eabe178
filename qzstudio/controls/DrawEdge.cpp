#include "qzstudio/controls/DrawEdge.h"

namespace {

using platform::Brush;
using platform::Color;
using platform::Rect;

// One ring of one pixel: the top and left lines in one colour, the bottom and right
// lines in the other (they own the corners they share).
void DrawRing(platform::DeviceContext& dc, const Rect& r, Color topLeft, Color bottomRight) {
  dc.FillRect(Rect{r.left, r.top, r.right - 1, r.top + 1}, Brush::Solid(topLeft));
  dc.FillRect(Rect{r.left, r.top, r.left + 1, r.bottom - 1}, Brush::Solid(topLeft));
  dc.FillRect(Rect{r.left, r.bottom - 1, r.right, r.bottom}, Brush::Solid(bottomRight));
  dc.FillRect(Rect{r.right - 1, r.top, r.right, r.bottom}, Brush::Solid(bottomRight));
}

}  // namespace

void DrawEdge(platform::DeviceContext& dc, const Rect& rect, EdgeStyle style, const EdgeColors& c) {
  const Rect inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  if (style == EdgeStyle::kRaised) {
    DrawRing(dc, rect, c.light, c.darkShadow);
    DrawRing(dc, inner, c.highlight, c.shadow);
  } else {
    DrawRing(dc, rect, c.shadow, c.highlight);
    DrawRing(dc, inner, c.darkShadow, c.light);
  }
}
