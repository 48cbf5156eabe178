/*
 * Checks the lookup of board pins by address text and the numbering of variables that sit on such
 * pins.
 */
#include <gtest/gtest.h>

#include "qzstudio/plctables/BoardPinTable.h"

namespace {

TEST(BoardPinTableTest, AddressesFindTheirPins) {
  struct Case {
    const char* address;
    int found;
    uint8_t kind;
    uint16_t code;
  };
  const Case cases[] = {
      {"%IX1.10", 1, 1, 28}, {"%QX80.0", 1, 2, 2},   {"%IX0.0", 1, 1, 2}, {"%ix0.0", 0, 0, 0},
      {"%IX1.11", 0, 0, 0},  {"%QX81.10", 1, 2, 28}, {"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Both outputs start at 9, so the rows without a pin prove that a failed search writes 0 to
    // them.
    uint8_t kind = 9;
    uint16_t code = 9;
    EXPECT_EQ(FindBoardPin(kind, code, c.address), c.found) << c.address;
    EXPECT_EQ(kind, c.kind) << c.address;
    EXPECT_EQ(code, c.code) << c.address;
  }
}

TEST(BoardPinTableTest, PinNumbersGoToTableVariablesOnly) {
  AliasVariableList list;
  for (const auto& [kind, address] : {std::pair{'v', "%QX80.3"}, {'d', "%IX0.1"}, {'v', "%MW1000"}}) {
    AliasVariable v;
    v.kind = kind;
    v.address = address;
    v.pinId = 77;
    list.AddItem(&v, true);
  }
  // The preset 77 must survive for kind 'd' and for a memory address.
  AssignPinNumbers(list);
  EXPECT_EQ(list.Get(0)->pinId, 5);
  EXPECT_EQ(list.Get(1)->pinId, 77);
  EXPECT_EQ(list.Get(2)->pinId, 77);
}

}  // namespace
