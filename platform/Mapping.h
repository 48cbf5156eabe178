// The mapping of logical units onto device pixels in the manner of the system's
// anisotropic mapping mode: on each axis
//   device  = (logical - window origin) * viewport extent / window extent + viewport origin
//   logical = (device - viewport origin) * window extent / viewport extent + window origin
// rounded half away from zero. Everything that converts a point of a mapped surface
// (drawing, hit tests, scroll positions) goes through these functions, so that what
// is drawn and what is hit agree to the pixel.
#pragma once

#include <cstdint>

#include "platform/Geometry.h"

namespace platform {

struct Mapping {
  Point windowOrigin;
  Size windowExtent{1, 1};
  Point viewportOrigin;
  Size viewportExtent{1, 1};
  bool operator==(const Mapping&) const = default;
};

// v * numerator / denominator rounded half away from zero; 0 for a zero denominator.
int32_t ScaleRounded(int64_t v, int64_t numerator, int64_t denominator);

Point LogicalToDevice(const Mapping& mapping, Point logical);
Point DeviceToLogical(const Mapping& mapping, Point device);
// Both corners of a rectangle.
Rect LogicalToDevice(const Mapping& mapping, const Rect& logical);
Rect DeviceToLogical(const Mapping& mapping, const Rect& device);
// Lengths without the origins (signs kept).
Size LogicalToDevice(const Mapping& mapping, Size logical);
Size DeviceToLogical(const Mapping& mapping, Size device);

}  // namespace platform
