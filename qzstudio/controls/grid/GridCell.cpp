/*
 * Computes the overlap of two cell rectangles; without one, a first exceeds its last and IsValid
 * fails.
 */
#include "qzstudio/controls/grid/GridCell.h"

#include <algorithm>

CCellRect CCellRect::Intersect(const CCellRect& other) const {
  return CCellRect(std::max(minRow, other.minRow), std::max(minCol, other.minCol), std::min(maxRow, other.maxRow),
                   std::min(maxCol, other.maxCol));
}
