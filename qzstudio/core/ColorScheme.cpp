/*
 * Holds three constant colour lists and loads them into tables indexed by colour id.
 * ApplyColorScheme gets a list and its length from GetColorScheme and hands both to
 * LoadColorScheme, which resets the table before filling it. GetColor reads the configuration's
 * table instead, and CompareColorTables works on two tables of the caller; each table passed in
 * must have kColorTableSize entries.
 */
#include "qzstudio/core/ColorScheme.h"

#include <iterator>

#include "qzstudio/core/GlobalObjects.h"

namespace {

// Rows may stand in any order (12 follows 14 here), since loading indexes by id. Ids without a
// row, such as 0, 1, 3 and 7, stay unused after loading.
constexpr DefaultColourRow kScheme1[] = {{2, 0xC0FFFF},  {4, 0xDCF5F5},  {5, 0x000000},  {6, 0x000000},  {8, 0x000000},
                                         {9, 0x008080},  {10, 0x8080FF}, {11, 0x804000}, {13, 0xC0DCC0}, {14, 0x0000FF},
                                         {12, 0x98FB98}, {15, 0x000000}, {16, 0x69A18B}, {17, 0x000000}, {18, 0x000000},
                                         {19, 0x000000}, {20, 0x800000}, {21, 0x000000}, {22, 0x000000}, {23, 0x000000},
                                         {24, 0x000000}, {25, 0x804040}, {255, 0}};

constexpr DefaultColourRow kScheme2[] = {{2, 0x000000},  {4, 0x000000},  {5, 0x804000},  {6, 0x808080},  {8, 0xDCF5F5},
                                         {9, 0x008000},  {10, 0x008080}, {11, 0xF0FBFF}, {13, 0xC0DCC0}, {14, 0x0000FF},
                                         {12, 0x98FB98}, {15, 0x000000}, {16, 0x69A18B}, {17, 0x98FC98}, {18, 0x98FC98},
                                         {19, 0x98FC98}, {20, 0xB8FFFF}, {21, 0xB8FFFF}, {22, 0xB8FFFF}, {23, 0x0000FF},
                                         {24, 0xB8FFFF}, {25, 0x804040}, {255, 0}};

// Differs from scheme 1 only in ids 2 and 4.
constexpr DefaultColourRow kScheme3[] = {{2, 0xFFFFFF},  {4, 0xFFFFFF},  {5, 0x000000},  {6, 0x000000},  {8, 0x000000},
                                         {9, 0x008080},  {10, 0x8080FF}, {11, 0x804000}, {13, 0xC0DCC0}, {14, 0x0000FF},
                                         {12, 0x98FB98}, {15, 0x000000}, {16, 0x69A18B}, {17, 0x000000}, {18, 0x000000},
                                         {19, 0x000000}, {20, 0x800000}, {21, 0x000000}, {22, 0x000000}, {23, 0x000000},
                                         {24, 0x000000}, {25, 0x804040}, {255, 0}};

// The extra row is the closing id 255, which the item count leaves out. Adding or removing a
// colour in one list alone breaks the build here.
static_assert(std::size(kScheme1) == kColorSchemeItems + 1 && std::size(kScheme2) == kColorSchemeItems + 1 &&
              std::size(kScheme3) == kColorSchemeItems + 1);

}  // namespace

uint32_t GetColor(int id) {
  if (id < 0 || id >= kColorTableSize) return 0;
  // The used flag is not consulted, so an unused entry answers with whatever colour it holds.
  return GetColorTable()[id].colour;
}

int CompareColorTables(const DisplayColour* a, const DisplayColour* b) {
  for (int id = 0; id < kColorTableSize; ++id) {
    // An id used in only one table is no difference, so a table without used entries matches every
    // other. Schemes 1 and 3 already differ at id 2: 0xC0FFFF against 0xFFFFFF.
    if (a[id].present != 0 && b[id].present != 0 && a[id].colour != b[id].colour) return 0;
  }
  return 1;
}

void LoadColorScheme(DisplayColour* table, const DefaultColourRow* items, int count) {
  // Without this reset, ids of an earlier scheme that the new list lacks would stay marked as
  // used.
  for (int id = 0; id < kColorTableSize; ++id) table[id] = DisplayColour();
  for (int i = 0; i < count; ++i) {
    // Keeps the write inside the table, also when a count includes the closing row with id 255.
    if (items[i].id >= kColorTableSize) continue;
    table[items[i].id] = DisplayColour{1, items[i].colour};
  }
}

const DefaultColourRow* GetColorScheme(int scheme, int* count) {
  static constexpr const DefaultColourRow* kSchemes[] = {kScheme1, kScheme2, kScheme3};
  // For an unknown scheme the caller's count is left as it was.
  if (scheme < 1 || scheme > 3) return nullptr;
  if (count != nullptr) *count = kColorSchemeItems;
  return kSchemes[scheme - 1];
}

void ApplyColorScheme(DisplayColour* table, int scheme) {
  int count = 0;
  const DefaultColourRow* items = GetColorScheme(scheme, &count);
  // An unknown scheme must not reach the loading, which would clear the table.
  if (items != nullptr) LoadColorScheme(table, items, count);
}
