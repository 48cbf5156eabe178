// The three-dimensional edges of controls, drawn as rings of one-pixel lines.
#pragma once

#include "platform/DeviceContext.h"

namespace platform {

// One ring of an edge: the top and left sides in one colour, the bottom and right
// sides in the other; the rectangle's right and bottom lie outside it. The last pen
// stays selected.
void DrawEdgeRing(DeviceContext& dc, const Rect& r, Color topLeft, Color bottomRight);

}  // namespace platform
