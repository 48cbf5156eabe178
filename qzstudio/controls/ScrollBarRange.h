// Scroll bar settings in the system's terms: positions min..max, a page of `page`
// (the last position a full page can start at is max - page + 1).
#pragma once

#include <cstdint>

struct ScrollBarRange {
  bool enabled = false;
  int32_t min = 0;
  int32_t max = 0;
  int32_t page = 0;
  bool operator==(const ScrollBarRange&) const = default;
};
