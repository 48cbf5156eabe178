/*
 * Checks the table of IO types behind the selector: the mapping between codes and names, the cell
 * each code occupies, and the geometry that turns a mouse position into a cell. Code 0 stands for
 * no type throughout, both for an unknown name and for an empty cell.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "qzstudio/dialogs/IOTypeSelector.h"

namespace {

TEST(IOTypeSelector, NamesAndCodes) {
  const char* names[] = {"INPUT",    "OUTPUT", "EOUTPUT", "OUTPUT_R", "OUTPUT_S", "OUTPUT_N", "OUTPUT_P",
                         "OUTPUT_I", "RELAY",  "EINPUT",  "NCINPUT",  "ENCINPUT", "INP_P",    "INP_N"};
  // The codes run from 100 to 113 in the order of the names, so the array's order is part of the
  // check.
  for (int i = 0; i < 14; ++i) {
    const auto code = static_cast<uint8_t>(100 + i);
    std::string name = "kept";
    EXPECT_EQ(IOType_GetTypeName(code, name), 1);
    EXPECT_EQ(name, names[i]);
    EXPECT_EQ(IOType_GetTypeCode(names[i]), code);
    int row = -1;
    int column = -1;
    EXPECT_TRUE(IOType_FindCell(code, row, column)) << names[i];
    EXPECT_EQ(IOType_Cell(row, column).code, code);
  }
  // 99 and 114 lie just outside the range; a failed lookup must leave the caller's string as it
  // was.
  for (const uint8_t code : {0, 99, 114, 255}) {
    std::string name = "kept";
    EXPECT_EQ(IOType_GetTypeName(static_cast<uint8_t>(code), name), 0);
    EXPECT_EQ(name, "kept");
  }
  // Names match whole and with their case, so a trailing space is enough to fail.
  for (const char* unknown : {"input", "INPUT ", "", "COIL"}) EXPECT_EQ(IOType_GetTypeCode(unknown), 0) << unknown;
  EXPECT_EQ(IOType_GetTypeCode(nullptr), 0);
}

TEST(IOTypeSelector, TheTableHoldsEachKindOnce) {
  std::set<int> codes;
  int empty = 0;
  for (int row = 0; row < kIOTypeRows; ++row) {
    for (int column = 0; column < kIOTypeColumns; ++column) {
      const IOTypeCell& cell = IOType_Cell(row, column);
      if (cell.code == 0) {
        ++empty;
        EXPECT_STREQ(cell.description, "");
      } else {
        codes.insert(cell.code);
      }
    }
  }
  // A set drops duplicates, so 14 distinct codes and 6 empty cells account for all 20 cells only
  // if no code appears twice.
  EXPECT_EQ(codes.size(), 14u);
  EXPECT_EQ(empty, 6);
  int row = -1;
  int column = -1;
  ASSERT_TRUE(IOType_FindCell(100, row, column));
  EXPECT_EQ(row, 3);
  EXPECT_EQ(column, 2);
  EXPECT_STREQ(IOType_Cell(3, 2).description, "INPUT - IEC/CEI 1131-3 Normal INPUT");
  // One past the last row and one past the last column read as an empty cell.
  EXPECT_EQ(IOType_Cell(5, 0).code, 0);
  EXPECT_EQ(IOType_Cell(0, 4).code, 0);
}

TEST(IOTypeSelector, GeometryAndHitTest) {
  const platform::Point origin = IOType_PictureOrigin(200, 150);
  EXPECT_EQ(origin, (platform::Point{18, 13}));
  // Cells are 40 wide and 24 high, and the frame sits 2 further in: column 2 starts at 2 * 40 + 2
  // = 82, row 3 at 3 * 24 + 2 = 74.
  EXPECT_EQ(IOType_CellFrame(origin, 3, 2), (platform::Rect{18 + 82, 13 + 74, 18 + 122, 13 + 98}));
  struct Case {
    platform::Point at;
    bool hit;
    int row;
    int column;
  };
  // The hit area is 160 by 120 from the origin, with the right and bottom edges outside. Offset
  // 85, 80 gives column 85 / 40 = 2 and row 80 / 24 = 3.
  const Case cases[] = {
      {{18, 13}, true, 0, 0},           {{18 + 159, 13 + 119}, true, 4, 3},
      {{18 + 160, 13}, false, 0, 0},    {{18, 13 + 120}, false, 0, 0},
      {{17, 20}, false, 0, 0},          {{30, 12}, false, 0, 0},
      {{18 + 85, 13 + 80}, true, 3, 2},
  };
  for (const Case& c : cases) {
    int row = -1;
    int column = -1;
    EXPECT_EQ(IOType_HitTest(origin, c.at, row, column), c.hit) << c.at.x << "," << c.at.y;
    if (!c.hit) continue;
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(column, c.column);
  }
}

}  // namespace
