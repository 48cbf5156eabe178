// The three-dimensional edges of controls, drawn as rings of one-pixel lines.
#pragma once

#include "platform/DeviceContext.h"
#include "platform/SystemColors.h"

namespace platform {

// One ring of an edge: the top and left sides in one colour, the bottom and right
// sides in the other; the rectangle's right and bottom lie outside it. The last pen
// stays selected.
void DrawEdgeRing(DeviceContext& dc, const Rect& r, Color topLeft, Color bottomRight);

enum class EdgeStyle { kRaised, kSunken };

// The two-pixel edge of buttons and sunken fields inside `rect`, in the system
// colours: raised, light and button highlight at the top and left, dark shadow and
// button shadow at the bottom and right; sunken the other way round. The pen is put
// back.
void DrawEdge(DeviceContext& dc, const Rect& rect, EdgeStyle style, SysColorSource colors);

// A bump edge on all four sides of `rect`: a raised outer ring (white, grey) round a
// sunken inner one. The pen is put back.
void DrawBumpEdge(DeviceContext& dc, const Rect& rect);

}  // namespace platform
