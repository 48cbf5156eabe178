/*
 * Applies the colour schemes 1 to 3 to a table of display colours and reads back what each entry
 * holds. The tables are filled with known values first, so the checks can tell an entry the scheme
 * wrote from one it cleared or left alone. Later tests cover scheme numbers that don't exist and
 * the comparison of two tables, which counts an id only when both tables use it.
 */
#include <gtest/gtest.h>

#include <set>

#include "qzstudio/core/ColorScheme.h"

namespace {

// Marks every id as present and gives it a colour of its own, base plus id. An entry that was left
// alone is then known by its value: with base 0x100, id 5 holds 0x105.
void Fill(DisplayColour* table, uint32_t colour) {
  for (int id = 0; id < kColorTableSize; ++id) table[id] = DisplayColour{1, colour + static_cast<uint32_t>(id)};
}

TEST(ColorScheme, SchemesOneToThreeHoldTheListedColours) {
  const struct {
    int scheme;
    uint8_t id;
    uint32_t colour;
  } cases[] = {{1, 2, 0xC0FFFF},  {1, 12, 0x98FB98}, {1, 25, 0x804040}, {2, 11, 0xF0FBFF},
               {2, 23, 0x0000FF}, {3, 2, 0xFFFFFF},  {3, 20, 0x800000}, {3, 16, 0x69A18B}};
  for (const auto& c : cases) {
    DisplayColour table[kColorTableSize];
    Fill(table, 0x10);
    ApplyColorScheme(table, c.scheme);
    EXPECT_EQ(table[c.id].present, 1);
    EXPECT_EQ(table[c.id].colour, c.colour) << c.scheme << "/" << int(c.id);
  }
  int count = 0;
  const DefaultColourRow* items = GetColorScheme(1, &count);
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(count, 22);
  EXPECT_EQ(items[10].id, 12);  // stored after id 14
  // Index 22 lies just past the 22 counted rows: a closing row with id 255 follows the colours and
  // is not part of the count.
  EXPECT_EQ(items[22].id, 255);
}

TEST(ColorScheme, ApplyLeavesExactlyTheListedIdsUsed) {
  const std::set<int> listed = {2, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
  DisplayColour table[kColorTableSize];
  Fill(table, 0x100);
  ApplyColorScheme(table, 2);
  for (int id = 0; id < kColorTableSize; ++id) {
    EXPECT_EQ(table[id].present, listed.count(id) ? 1 : 0) << id;
    if (!listed.count(id)) {
      // An id outside the scheme loses its colour as well as its flag: id 0 goes in as {1, 0x100}
      // and comes out as {0, 0}.
      EXPECT_EQ(table[id].colour, 0u);
    }
  }
}

TEST(ColorScheme, UnknownSchemeChangesNothing) {
  DisplayColour table[kColorTableSize];
  Fill(table, 0x100);
  for (int scheme : {0, 4, -1}) {
    ApplyColorScheme(table, scheme);
    // The 7 shows that a failed lookup leaves the caller's count as it was, so the count means
    // something only when the returned pointer is not null.
    int count = 7;
    EXPECT_EQ(GetColorScheme(scheme, &count), nullptr);
    EXPECT_EQ(count, 7);
  }
  for (int id = 0; id < kColorTableSize; ++id) EXPECT_EQ(table[id].colour, 0x100u + id);
}

TEST(ColorScheme, CompareLooksOnlyAtIdsUsedInBoth) {
  DisplayColour a[kColorTableSize];
  DisplayColour b[kColorTableSize];
  ApplyColorScheme(a, 1);
  ApplyColorScheme(b, 1);
  EXPECT_EQ(CompareColorTables(a, b), 1);
  b[5] = DisplayColour{0, 0};
  a[5].colour = 0x123456;
  EXPECT_EQ(CompareColorTables(a, b), 1);
  // Scheme 1 does not use id 0, so a colour present only in b doesn't count. Id 9 below is used in
  // both tables, and there one different colour is enough for a 0.
  b[0] = DisplayColour{1, 0xABCDEF};
  EXPECT_EQ(CompareColorTables(a, b), 1);
  b[9].colour = 0x111111;
  EXPECT_EQ(CompareColorTables(a, b), 0);
  ApplyColorScheme(b, 3);
  EXPECT_EQ(CompareColorTables(a, b), 0);
}

}  // namespace
