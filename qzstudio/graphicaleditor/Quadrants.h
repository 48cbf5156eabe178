// Quadrants: the spatial index a sheet view uses while the selection is dragged.
//
// The sheet is divided into 32 x 32 cells; each cell lists the database indexes of
// the objects that reach into it and keeps the bounding box of their parts inside
// it. The coarse test reads only those boxes; the precise test reads the listed
// components' boxes and wires' segments. Each index owns its table; views build one
// for dragging (quiet loads skip it) and the sheet renderer one of every live object
// to find what meets the area it draws. Rectangles are inclusive: left, top, right,
// bottom.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Geometry.h"
#include "qzstudio/schemaeditor/renderer/SheetAreaIndex.h"

class Schema;

class Quadrants : public SheetAreaIndex {
 public:
  static constexpr int32_t kCells = 32;
  static constexpr int kFaultCode = 65534;
  static constexpr int16_t kEmptyMin = 32000;

  struct Cell {
    int16_t minX = kEmptyMin;
    int16_t minY = kEmptyMin;
    int16_t maxX = 0;
    int16_t maxY = 0;
    std::vector<uint16_t> indexes;
  };

  // The sheet whose items the precise test reads.
  void SetSchema(const Schema* sheet) { sheet_ = sheet; }
  // Empties every cell and resets its bounds.
  void Clear();
  void ResetCellBounds();
  // Rounds each up to a multiple of 32; a cell is a 32nd of that, at least 1.
  void SetSheetSize(int32_t width, int32_t height);
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  int32_t GetCellWidth() const { return cellWidth_; }
  int32_t GetCellHeight() const { return cellHeight_; }

  // ResetCellBounds and SetSheetSize.
  void Restart(int32_t width, int32_t height) override;
  // Lists the index in every cell the rectangle spans; a rectangle reaching outside
  // the grid reports 65534 and is not inserted.
  void Insert(const platform::Rect& rect, uint16_t index) override;
  // Whether Insert takes the rectangle: it lies inside the grid.
  bool Holds(const platform::Rect& rect) const override;
  // The indexes listed in the cells the rectangle spans (the part of it inside the
  // grid), each once, in ascending order.
  void Collect(const platform::Rect& rect, std::vector<uint16_t>& out) const override;
  // Coarse: the rectangle meets the occupied bounds of a cell it spans; true when
  // it reaches outside the grid.
  bool TouchesOccupied(const platform::Rect& rect) const;
  // Precise: the rectangle shrunk by 1 meets a listed component's box or a listed
  // wire's segments; true when it reaches outside the grid.
  bool Overlaps(const platform::Rect& rect) const;

  void CellOf(int32_t x, int32_t y, int32_t& column, int32_t& row) const;
  platform::Rect CellRect(int32_t column, int32_t row) const;
  const Cell& GetCell(int32_t column, int32_t row) const { return cells_[CellIndex(column, row)]; }
  // Whether two rectangles meet, and their intersection (a zero width or height
  // widened by 2 on each side); `out` is written only when they meet.
  static bool Intersect(platform::Rect* out, const platform::Rect& a, const platform::Rect& b, bool loose);
  static void Normalize(platform::Rect& rect);

 private:
  static std::size_t CellIndex(int32_t column, int32_t row) {
    return static_cast<std::size_t>(row) * kCells + static_cast<std::size_t>(column);
  }
  static bool InGrid(int32_t column, int32_t row) { return column >= 0 && column < kCells && row >= 0 && row < kCells; }
  bool MeetsObject(const platform::Rect& query, uint16_t index, bool& missing) const;

  std::array<Cell, kCells * kCells> cells_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t cellWidth_ = 1;
  int32_t cellHeight_ = 1;
  const Schema* sheet_ = nullptr;
};
