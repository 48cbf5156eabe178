/*
 * Files object indexes under the grid cells their rectangles span, and answers which objects or
 * occupied areas another rectangle meets. SetSheetSize fixes the cell size that CellOf and
 * CellRect work with, so it has to come before Insert. Insert fills two things per cell: the index
 * list, read by Collect and Overlaps, and the bounds, read by TouchesOccupied. Overlaps goes on
 * from the lists to the objects themselves, for which SetSchema must have supplied the sheet.
 */
#include "qzstudio/graphicaleditor/Quadrants.h"

#include <algorithm>

#include "commons/streams/RaiseError.h"
#include "platform/Format.h"
#include "qzstudio/schemaeditor/Schema.h"
#include "qzstudio/schemaeditor/SchemaWire.h"
#include "qzstudio/schemaeditor/SheetFault.h"

namespace {

// 1000 gives 1031 / 32 = 32, times 32 = 1024; zero and negative sizes give 0.
int32_t RoundUp32(int32_t v) { return v <= 0 ? 0 : (v + 31) / 32 * 32; }

bool Contains(const platform::Rect& r, int32_t x, int32_t y) {
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// Callers try this both ways round, because when one rectangle encloses the other only the inner
// one has corners inside.
bool HasCornerIn(const platform::Rect& outer, const platform::Rect& r) {
  return Contains(outer, r.left, r.top) || Contains(outer, r.right, r.top) || Contains(outer, r.left, r.bottom) ||
         Contains(outer, r.right, r.bottom);
}

// Whether [from, to] lies in [left, right), left included and right excluded.
bool RangeIn(int32_t from, int32_t to, int32_t left, int32_t right) { return from >= left && to < right; }

// Catches a plus shape, where neither rectangle holds a corner of the other: a = (0, 10, 30, 20)
// and b = (10, 0, 20, 30).
bool Crosses(const platform::Rect& a, const platform::Rect& b) {
  return RangeIn(b.left, b.right, a.left, a.right) && RangeIn(a.top, a.bottom, b.top, b.bottom);
}

}  // namespace

void Quadrants::Clear() { ResetCellBounds(); }

void Quadrants::ResetCellBounds() {
  // A fresh Cell drops the index list along with the bounds.
  for (Cell& cell : cells_) cell = Cell{};
}

// Indexes already listed are not moved to the cells of the new size; Restart empties the cells
// first for that reason.
void Quadrants::SetSheetSize(int32_t width, int32_t height) {
  width_ = RoundUp32(width);
  height_ = RoundUp32(height);
  // At least 1, because CellOf divides by the cell size and a sheet of size 0 would make it 0.
  cellWidth_ = std::max(width_ / kCells, 1);
  cellHeight_ = std::max(height_ / kCells, 1);
}

void Quadrants::CellOf(int32_t x, int32_t y, int32_t& column, int32_t& row) const {
  column = x / cellWidth_;
  row = y / cellHeight_;
  // Integer division rounds towards zero, so -5 / 32 would land in column 0; -1 marks it as
  // outside.
  if (x < 0) column = -1;
  if (y < 0) row = -1;
}

platform::Rect Quadrants::CellRect(int32_t column, int32_t row) const {
  return platform::Rect{column * cellWidth_, row * cellHeight_, (column + 1) * cellWidth_, (row + 1) * cellHeight_};
}

void Quadrants::Normalize(platform::Rect& rect) {
  if (rect.left > rect.right) std::swap(rect.left, rect.right);
  if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
}

bool Quadrants::Intersect(platform::Rect* out, const platform::Rect& a, const platform::Rect& b, bool loose) {
  bool meet = HasCornerIn(a, b) || HasCornerIn(b, a);
  if (!meet && !loose) meet = Crosses(a, b) || Crosses(b, a);
  // The loose form accepts a match on one axis alone. It suits Insert, which already knows that
  // the rectangle spans the cell.
  if (!meet && loose) meet = RangeIn(b.left, b.right, a.left, a.right) || RangeIn(b.top, b.bottom, a.top, a.bottom);
  if (!meet) return false;
  platform::Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom)};
  // Gives a straight wire's box some extent: a left and right of 5 become 3 and 7.
  if (r.left == r.right) r.left -= 2, r.right += 2;
  if (r.top == r.bottom) r.top -= 2, r.bottom += 2;
  if (out) *out = r;
  return true;
}

void Quadrants::Restart(int32_t width, int32_t height) {
  ResetCellBounds();
  SetSheetSize(width, height);
}

// Two opposite corners are enough, provided left <= right and top <= bottom. On a 1024 wide sheet
// 1023 is the last x that fits, as 1024 / 32 is column 32.
bool Quadrants::Holds(const platform::Rect& rect) const {
  int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  CellOf(rect.left, rect.top, c1, r1);
  CellOf(rect.right, rect.bottom, c2, r2);
  return InGrid(c1, r1) && InGrid(c2, r2);
}

void Quadrants::Collect(const platform::Rect& rect, std::vector<uint16_t>& out) const {
  out.clear();
  int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  // Negative starts are moved to 0, since CellOf would answer -1 and the loops below would index
  // before the first cell.
  CellOf(std::max(rect.left, 0), std::max(rect.top, 0), c1, r1);
  CellOf(rect.right, rect.bottom, c2, r2);
  if (rect.right < 0 || rect.bottom < 0 || c1 >= kCells || r1 >= kCells) return;
  c2 = std::min(c2, kCells - 1);
  r2 = std::min(r2, kCells - 1);
  for (int32_t r = r1; r <= r2; ++r) {
    for (int32_t c = c1; c <= c2; ++c) {
      const std::vector<uint16_t>& listed = cells_[CellIndex(c, r)].indexes;
      out.insert(out.end(), listed.begin(), listed.end());
    }
  }
  // An object is listed in each cell it spans, and unique removes only neighbouring duplicates, so
  // the sort has to come first.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

void Quadrants::Insert(const platform::Rect& rect, uint16_t index) {
  int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  CellOf(rect.left, rect.top, c1, r1);
  CellOf(rect.right, rect.bottom, c2, r2);
  if (!InGrid(c1, r1) || !InGrid(c2, r2)) {
    RaiseError(kFaultCode, 0, 1, "Quadrants.cpp", __LINE__, "rectangle outside the grid");
    return;
  }
  for (int32_t r = r1; r <= r2; ++r) {
    for (int32_t c = c1; c <= c2; ++c) {
      Cell& cell = cells_[CellIndex(c, r)];
      platform::Rect part;
      if (!Intersect(&part, CellRect(c, r), rect, true)) part = rect;
      // An empty cell starts with minimums of 32000 and maximums of 0, so the first part replaces
      // both.
      cell.minX = static_cast<int16_t>(std::min<int32_t>(cell.minX, part.left));
      cell.minY = static_cast<int16_t>(std::min<int32_t>(cell.minY, part.top));
      cell.maxX = static_cast<int16_t>(std::max<int32_t>(cell.maxX, part.right));
      cell.maxY = static_cast<int16_t>(std::max<int32_t>(cell.maxY, part.bottom));
      cell.indexes.push_back(index);
    }
  }
}

bool Quadrants::TouchesOccupied(const platform::Rect& rect) const {
  int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  CellOf(rect.left, rect.top, c1, r1);
  CellOf(rect.right, rect.bottom, c2, r2);
  if (!InGrid(c1, r1) || !InGrid(c2, r2)) return true;
  for (int32_t r = r1; r <= r2; ++r) {
    for (int32_t c = c1; c <= c2; ++c) {
      const Cell& cell = cells_[CellIndex(c, r)];
      // Untouched bounds run from 32000 back to 0, and their (0, 0) corner would count as a hit
      // for a query such as (0, 0, 30, 30).
      if (cell.minX == kEmptyMin) continue;
      if (Intersect(nullptr, platform::Rect{cell.minX, cell.minY, cell.maxX, cell.maxY}, rect, false)) return true;
    }
  }
  return false;
}

// Sets `missing` when there is no sheet, no item or no object behind the index. Objects other than
// components and wires contribute no shapes and so never meet the query.
bool Quadrants::MeetsObject(const platform::Rect& query, uint16_t index, bool& missing) const {
  const SchemaItem* item = sheet_ ? sheet_->GetItem(index) : nullptr;
  missing = item == nullptr || item->object == nullptr;
  if (missing) return false;
  std::vector<platform::Rect> shapes;
  if (item->object->GetType() == kSchemaComponent) {
    platform::Rect box;
    item->object->GetPicksExtent(box, nullptr);
    shapes.push_back(box);
  } else if (item->object->GetType() == kSchemaWire) {
    platform::Point route[SchemaWire::kMaxRoutePoints];
    const int count = static_cast<const SchemaWire*>(item->object)->GetRoute(route);
    for (int i = 0; i + 1 < count; ++i) {
      platform::Rect segment{route[i].x, route[i].y, route[i + 1].x, route[i + 1].y};
      // A route may run leftwards or upwards, while Intersect needs left <= right and top <=
      // bottom.
      Normalize(segment);
      shapes.push_back(segment);
    }
  }
  for (const platform::Rect& shape : shapes) {
    if (!Intersect(nullptr, query, shape, false)) continue;
    TraceSheet(platform::Format("(L=%d T=%d R=%d B=%d) - (L=%d T=%d R=%d B=%d)\n", query.left, query.top, query.right,
                                query.bottom, shape.left, shape.top, shape.right, shape.bottom)
                   .c_str());
    return true;
  }
  return false;
}

bool Quadrants::Overlaps(const platform::Rect& rect) const {
  // Edges are inclusive in Intersect, so the shrinking is what lets rectangles touch without
  // overlapping: beside a box ending at 240, a left of 240 becomes 241 and misses it.
  const platform::Rect q{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  CellOf(q.left, q.top, c1, r1);
  CellOf(q.right, q.bottom, c2, r2);
  if (!InGrid(c1, r1) || !InGrid(c2, r2)) return true;
  for (int32_t r = r1; r <= r2; ++r) {
    for (int32_t c = c1; c <= c2; ++c) {
      for (uint16_t index : cells_[CellIndex(c, r)].indexes) {
        bool missing = false;
        if (MeetsObject(q, index, missing)) return true;
        if (missing) return false;
      }
    }
  }
  return false;
}
