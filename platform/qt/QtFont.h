// The one way a stored font description becomes a Qt font: its face drawn by the
// DejaVu face that stands in for it, its height in pixels.
#pragma once

#include <QFont>
#include <map>
#include <string>

#include "platform/DeviceContext.h"

namespace platform {

// Line height per em of each face measured so far, so that a cell height costs one
// measurement per face.
using FontLineHeights = std::map<std::string, double>;

// A positive height is the cell (line) height, a negative one the character (em)
// height, 0 the default of 13 pixels; heights are held to 1..4096 pixels. Weight,
// italic, underline and strike-out carry over.
QFont ToQFont(const Font& font, FontLineHeights& lineHeights);
// The same with a cache of the calling thread.
QFont ToQFont(const Font& font);

}  // namespace platform
