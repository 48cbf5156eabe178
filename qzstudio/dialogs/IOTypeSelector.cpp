/*
 * Translates an input or output kind between its code, name, table cell and place on screen. One
 * constant table is ordered by position, the other by code. For a click, IOType_HitTest gives the
 * row and column that IOType_Cell turns into a code; to mark a known code, IOType_FindCell gives
 * the cell whose frame IOType_CellFrame computes. Both need the same picture origin.
 */
#include "qzstudio/dialogs/IOTypeSelector.h"

#include <array>
#include <cstring>

namespace {

constexpr IOTypeCell kEmpty{0, ""};

// Outputs fill the first two rows and inputs the last two, with an empty row between. Codes do not
// follow the position, so finding one takes a search.
constexpr std::array<std::array<IOTypeCell, kIOTypeColumns>, kIOTypeRows> kCells{{
    {{{103, "OUTPUT_R - IEC/CEI 1131-3 Reset OUTPUT"},
      {104, "OUTPUT_S - IEC/CEI 1131-3 Set OUTPUT"},
      {106, "OUTPUT_P - IEC/CEI 1131-3 Positive Edge OUTPUT"},
      {105, "OUTPUT_N - IEC/CEI 1131-3 Negative Edge OUTPUT"}}},
    {{{101, "OUTPUT - IEC/CEI 1131-3 Normal OUTPUT"},
      {107, "OUTPUT_I - IEC/CEI 1131-3 Negated/Inverted OUTPUT"},
      {102, "EOUTPUT - Electrical style OUTPUT"},
      {108, "RELAY - Electrical style RELAY/COIL"}}},
    {{kEmpty, kEmpty, kEmpty, kEmpty}},
    {{{112, "INPUT_P - IEC/CEI 1131-3 Positive Edge INPUT"},
      {113, "INPUT_N - IEC/CEI 1131-3 Negative Edge INPUT"},
      {100, "INPUT - IEC/CEI 1131-3 Normal INPUT"},
      {110, "NCINPUT - IEC/CEI 1131-3 Normally Closed INPUT"}}},
    {{{109, "EINPUT - Electrical style Normal INPUT"},
      {111, "ENCINPUT - Electrical style Normally Closed INPUT"},
      kEmpty,
      kEmpty}},
}};

constexpr uint8_t kFirstCode = 100;
// Entry i belongs to code 100 + i, so OUTPUT_R at index 3 is 103. Inserting a name anywhere but at
// the end would shift the codes after it.
constexpr std::array<const char*, 14> kNames{"INPUT",    "OUTPUT",   "EOUTPUT",  "OUTPUT_R", "OUTPUT_S",
                                             "OUTPUT_N", "OUTPUT_P", "OUTPUT_I", "RELAY",    "EINPUT",
                                             "NCINPUT",  "ENCINPUT", "INP_P",    "INP_N"};

// Division rounding down, so that points left of or above the picture miss.
int FloorDiv(int value, int by) { return value >= 0 ? value / by : -((-value + by - 1) / by); }

}  // namespace

const IOTypeCell& IOType_Cell(int row, int column) {
  if (row < 0 || row >= kIOTypeRows || column < 0 || column >= kIOTypeColumns) return kEmpty;
  return kCells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

int IOType_GetTypeName(uint8_t code, std::string& name) {
  if (code < kFirstCode || code >= kFirstCode + kNames.size()) return 0;
  name = kNames[code - kFirstCode];
  return 1;
}

uint8_t IOType_GetTypeCode(const char* name) {
  if (name == nullptr) return 0;
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (std::strcmp(kNames[i], name) == 0) return static_cast<uint8_t>(kFirstCode + i);
  }
  return 0;
}

bool IOType_FindCell(uint8_t code, int& row, int& column) {
  // Empty cells hold code 0, so without this test a search for 0 would succeed at the first of
  // them.
  if (code == 0) return false;
  for (int r = 0; r < kIOTypeRows; ++r) {
    for (int c = 0; c < kIOTypeColumns; ++c) {
      if (IOType_Cell(r, c).code != code) continue;
      row = r;
      column = c;
      return true;
    }
  }
  return false;
}

platform::Point IOType_PictureOrigin(int width, int height) {
  // A 300 x 200 client area gives 68, 38. An area smaller than the picture gives a negative
  // origin, which cuts both sides.
  return {width / 2 - kIOTypePictureWidth / 2, height / 2 - kIOTypePictureHeight / 2};
}

platform::Rect IOType_CellFrame(platform::Point origin, int row, int column) {
  // With origin 68, 38, the cell at row 0, column 1 gets left 110, top 40, right 150 and bottom
  // 64.
  const int left = origin.x + kIOTypeCellWidth * column + 2;
  const int top = origin.y + kIOTypeCellHeight * row + 2;
  return {left, top, left + kIOTypeCellWidth, top + kIOTypeCellHeight};
}

bool IOType_HitTest(platform::Point origin, platform::Point at, int& row, int& column) {
  const int c = FloorDiv(at.x - origin.x, kIOTypeCellWidth);
  const int r = FloorDiv(at.y - origin.y, kIOTypeCellHeight);
  if (c < 0 || c >= kIOTypeColumns || r < 0 || r >= kIOTypeRows) return false;
  row = r;
  column = c;
  return true;
}
