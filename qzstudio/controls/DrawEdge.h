// The two-pixel 3-D edge of buttons and sunken fields, drawn inside a rectangle:
// a raised edge is light at the top and left and dark at the bottom and right, a
// sunken one the other way round.
#pragma once

#include "platform/DeviceContext.h"

struct EdgeColors {
  platform::Color light;       // the outer light line of a raised edge
  platform::Color highlight;   // the inner light line of a raised edge
  platform::Color shadow;      // the inner dark line of a raised edge
  platform::Color darkShadow;  // the outer dark line of a raised edge
};

enum class EdgeStyle { kRaised, kSunken };

void DrawEdge(platform::DeviceContext& dc, const platform::Rect& rect, EdgeStyle style, const EdgeColors& colors);
