// The editable grid as comma-separated text: one line per row from row 0 (the
// headings), the cells' texts separated by commas. A text holding a comma, a double
// quote or a line break is written in double quotes with its quotes doubled, and an
// empty last field that a reader would otherwise drop (on the heading line, or the
// only field of a line) is written as "". Reading takes quoted and unquoted fields
// and lines of any length, so a grid saved and loaded again has the same cells.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qzstudio/controls/grid/GridGeometry.h"

// The file's text for the grid's cells.
std::string GridToText(const GridModel& grid);
// The fields of each line; an empty unquoted field at the very end of a line is
// dropped (so a line that ends with a comma has no extra field and an empty line has
// none). A line may end in a carriage return and a line feed; inside quotes both are
// the field's own.
std::vector<std::vector<std::string>> ParseGridText(std::string_view text);
// Replaces the grid's contents: the first line's fields become the column headings
// (centred, single-line), every further line a row, its first field in column 0;
// fields beyond the columns are dropped.
void FillGridFromText(GridModel& grid, std::string_view text);

// Writes the grid to a file, replacing it only when the whole text was written.
// False after a message: the file error when it cannot be created, "Unable to save
// grid list" when writing fails.
bool SaveGridText(const GridModel& grid, const std::string& path);
// Reads a file into the grid and sizes its columns to their contents. False after a
// message: the file error when it cannot be opened, "Unable to load grid data" when
// reading fails (the grid is then empty).
bool LoadGridText(GridGeometry& grid, const std::string& path);
