// The editable grid's cells and the records that address them: a cell position, a
// rectangle of cells, the cell itself and the record through which callers read and
// write several fields of one cell at once.
#pragma once

#include <cstdint>
#include <string>

#include "platform/DeviceContext.h"

// Cell state flags.
inline constexpr uint32_t CELLSTATE_FOCUSED = 0x01;
inline constexpr uint32_t CELLSTATE_SELECTED = 0x02;
inline constexpr uint32_t CELLSTATE_DROPHILITED = 0x04;  // drawn with a frame
inline constexpr uint32_t CELLSTATE_READONLY = 0x08;
inline constexpr uint32_t CELLSTATE_MODIFIED = 0x20;

// The fields of a GridItemInfo that a transfer reads or writes.
inline constexpr uint32_t GIF_TEXT = 0x001;
inline constexpr uint32_t GIF_IMAGE = 0x002;
inline constexpr uint32_t GIF_PARAM = 0x004;
inline constexpr uint32_t GIF_STATE = 0x008;
inline constexpr uint32_t GIF_BKCLR = 0x010;
inline constexpr uint32_t GIF_FGCLR = 0x020;
inline constexpr uint32_t GIF_FORMAT = 0x040;
inline constexpr uint32_t GIF_FONT = 0x080;
inline constexpr uint32_t GIF_LOCK = 0x100;
inline constexpr uint32_t GIF_EXTRA1 = 0x200;
inline constexpr uint32_t GIF_EXTRA2 = 0x400;

// A cell colour that stands for the grid's own colour.
inline constexpr platform::Color CLR_DEFAULT = 0xFF000000;

// A cell position; (-1, -1) is no cell.
struct CCellID {
  int32_t row = -1;
  int32_t col = -1;

  constexpr CCellID() = default;
  constexpr CCellID(int32_t r, int32_t c) : row(r), col(c) {}
  // Both parts point at a cell of some grid (the grid checks its own counts).
  constexpr bool IsValid() const { return row >= 0 && col >= 0; }
  bool operator==(const CCellID&) const = default;
};

// Cells from the first row and column to the last, inclusive; all -1 when empty.
struct CCellRect {
  int32_t minRow = -1;
  int32_t minCol = -1;
  int32_t maxRow = -1;
  int32_t maxCol = -1;

  constexpr CCellRect() = default;
  constexpr CCellRect(int32_t r1, int32_t c1, int32_t r2, int32_t c2)
      : minRow(r1), minCol(c1), maxRow(r2), maxCol(c2) {}
  // Every part at least 0 and first <= last (the grid adds its counts).
  constexpr bool IsValid() const {
    return minRow >= 0 && minCol >= 0 && maxRow >= 0 && maxCol >= 0 && minRow <= maxRow && minCol <= maxCol;
  }
  constexpr int32_t Count() const { return (maxRow - minRow + 1) * (maxCol - minCol + 1); }
  constexpr bool InRange(int32_t row, int32_t col) const {
    return row >= minRow && row <= maxRow && col >= minCol && col <= maxCol;
  }
  constexpr bool InRange(CCellID cell) const { return InRange(cell.row, cell.col); }
  // The greater firsts and the smaller lasts of the two.
  CCellRect Intersect(const CCellRect& other) const;
  bool operator==(const CCellRect&) const = default;
};

// One cell of the grid.
struct CGridCell {
  uint32_t state = 0;
  uint32_t format = 0;  // DT_* flags (platform/DrawTextFormat.h)
  std::string text;
  int32_t image = -1;  // index into the grid's image list
  platform::Color bkColor = CLR_DEFAULT;
  platform::Color fgColor = CLR_DEFAULT;
  platform::Font font;
  intptr_t data = 0;      // the user's value
  int32_t lockValue = 0;  // nonzero: never opened for editing
  std::string extra1;     // kept for the user, never shown
  std::string extra2;
};

// Several fields of one cell at once; `mask` selects them (GIF_*).
struct GridItemInfo {
  int32_t row = 0;
  int32_t col = 0;
  uint32_t mask = 0;
  uint32_t state = 0;
  uint32_t format = 0;
  std::string text;
  int32_t image = -1;
  platform::Color bkColor = CLR_DEFAULT;
  platform::Color fgColor = CLR_DEFAULT;
  intptr_t data = 0;
  platform::Font font;
  int32_t lockValue = 0;
  std::string extra1;
  std::string extra2;
};
