// The kinds of an input or output block and the selector the type dialog draws
// them in, without its window: the fourteen names and codes, the 5 x 4 table of
// cells over the picture (bitmap 57, 164 x 124, cells of 40 x 24 starting 2 pixels
// inside it), the picture's place centred in the selector, a cell's frame and the
// hit test in the selector's own coordinates.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Geometry.h"

inline constexpr int kIOTypeRows = 5;
inline constexpr int kIOTypeColumns = 4;
inline constexpr int kIOTypeCellWidth = 40;
inline constexpr int kIOTypeCellHeight = 24;
inline constexpr int kIOTypePictureWidth = 164;
inline constexpr int kIOTypePictureHeight = 124;

struct IOTypeCell {
  uint8_t code;             // 0: an empty cell
  const char* description;  // empty for an empty cell
};

// The cell at a row and column of the table; the empty cell outside it.
const IOTypeCell& IOType_Cell(int row, int column);

// The name of a code 100-113 into `name`: 1; any other code leaves `name` as it is: 0.
int IOType_GetTypeName(uint8_t code, std::string& name);
// The code of the exact (case-sensitive) name, or 0.
uint8_t IOType_GetTypeCode(const char* name);
// The code's row and column in the table: false for a code without a cell.
bool IOType_FindCell(uint8_t code, int& row, int& column);

// Where the selector places the picture: centred in a client area of that size.
platform::Point IOType_PictureOrigin(int width, int height);
// The frame of a cell (left, top, right, bottom) in the selector's coordinates.
platform::Rect IOType_CellFrame(platform::Point origin, int row, int column);
// The cell under a point of the selector: false outside the table.
bool IOType_HitTest(platform::Point origin, platform::Point at, int& row, int& column);
