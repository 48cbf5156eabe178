// Points, sizes and rectangles in 32-bit logical units. Rectangles follow the GDI
// rules: right and bottom are excluded.
#pragma once

#include <cstdint>

namespace platform {

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int32_t cx = 0;
  int32_t cy = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  // Grown by `by` on every side (shrunk for a negative `by`).
  Rect Inflated(int32_t by) const { return Rect{left - by, top - by, right + by, bottom + by}; }
  bool operator==(const Rect&) const = default;
};

}  // namespace platform
