// SheetAreaIndex: what the sheet renderer asks of a spatial index of a sheet's live
// objects: start over for a size, whether a rectangle fits in it, an object's
// extent listed under its database index, and the indexes listed where a rectangle
// lies (each once, in ascending order). A sheet view gives its renderer one; a
// renderer without one (a print job's) visits every object.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

class SheetAreaIndex {
 public:
  virtual ~SheetAreaIndex() = default;
  virtual void Restart(int32_t width, int32_t height) = 0;
  virtual bool Holds(const platform::Rect& rect) const = 0;
  virtual void Insert(const platform::Rect& rect, uint16_t index) = 0;
  virtual void Collect(const platform::Rect& rect, std::vector<uint16_t>& out) const = 0;
};
