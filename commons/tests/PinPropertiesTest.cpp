/*
 * Checks the list that holds a board's pins: adding pins and their functions, switching functions
 * that belong together, finding the pin under a point, writing the positions as a C table, and
 * merging stored settings. Most tests fill a list of their own with the same three-pin board, so
 * they do not depend on each other. The merge test also replaces the error handler for one call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "commons/xml/pinproperties.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// A small board: two serial pins sharing group 3, one I/O pin.
void BuildBoard(PinPropertiesList& list) {
  // The value AddPin returns tells AddFunction which pin is meant. The fourth argument of
  // AddFunction is the group; 0 means that the function belongs to none.
  const uint16_t tx = list.AddPin("TX", 2, "P1-1", 'L');
  list.AddFunction(tx, PINKIND_IO, 0, 0, 1, "I/O Signal IO1");
  list.AddFunction(tx, PINKIND_PWM, 5, 3, 2, "Serial TX");
  const uint16_t rx = list.AddPin("RX", 3, "P1-2", 'L');
  list.AddFunction(rx, PINKIND_IO, 0, 0, 1, "I/O Signal IO2");
  list.AddFunction(rx, PINKIND_AD, 6, 3, 2, "Serial RX");
  const uint16_t io = list.AddPin("IO3", 400, "P1-3", 'R');
  list.AddFunction(io, PINKIND_IO, 0, 0, 1, "I/O Signal IO3");
}

TEST(PinProperties, AddingPinsAndFunctions) {
  PinPropertiesList list;
  BuildBoard(list);
  ASSERT_EQ(list.GetCount(), 3);
  const PinPropertiesItem* tx = list.FindPinById(2);
  ASSERT_NE(tx, nullptr);
  // Serials count from 0 in the order of adding and have nothing to do with the id: pin 400 has
  // serial 2.
  EXPECT_EQ(tx->serial, 0);
  EXPECT_EQ(list.FindPinById(400)->serial, 2);
  EXPECT_EQ(std::string(tx->tagName.GetSafeString()), "TX");
  EXPECT_EQ(tx->kind, PINKIND_IO);  // the first function
  EXPECT_EQ(tx->functionCount, 2);
  EXPECT_EQ(tx->functions[1].group, 3);
  EXPECT_EQ(tx->tableLetter, 'L');
  EXPECT_EQ(list.AddFunction(99, PINKIND_IO, 0, 0, 0, "x"), 0);
  EXPECT_EQ(list.FindPinBySerial(1)->id, 3);
  EXPECT_EQ(list.GetPinById(77), nullptr);
  // A pin keeps eight functions; a ninth is refused.
  const uint16_t many = list.AddPin("M", 9, "P2", 'R');
  for (int f = 0; f < 8; ++f) EXPECT_EQ(list.AddFunction(many, PINKIND_IO, f, 0, 0, "f"), 1);
  EXPECT_EQ(list.AddFunction(many, PINKIND_PWM, 8, 0, 0, "ninth"), 0);
  EXPECT_EQ(list.FindPinById(9)->functionCount, 8);
  // The same id twice: the first is found.
  list.AddPin("Again", 2, "P9", 'L');
  // The pointer was taken before two more pins were added, so this also requires that a growing
  // list does not move its items.
  EXPECT_EQ(list.FindPinById(2), tx);
}

TEST(PinProperties, FunctionGroupsSwitchTogether) {
  PinPropertiesList list;
  BuildBoard(list);
  PinPropertiesItem* out[4] = {};
  // Pin 2 has its PWM function in group 3, so each pin with a function in that group is switched.
  // RX becomes PWM as well, the kind asked for, although its own function in the group is AD.
  EXPECT_EQ(list.SelectFunctionGroup(2, PINKIND_PWM, out, 4), 2);
  EXPECT_EQ(out[0]->id, 2);
  EXPECT_EQ(out[1]->id, 3);
  EXPECT_EQ(list.FindPinById(2)->kind, PINKIND_PWM);
  EXPECT_EQ(list.FindPinById(3)->kind, PINKIND_PWM);
  EXPECT_EQ(list.FindPinById(400)->kind, PINKIND_IO);
  EXPECT_EQ(list.SelectFunctionGroup(2, PINKIND_IO, out, 4), 0);  // group 0
  // The pin has no function of this kind, so there is no group to switch.
  EXPECT_EQ(list.SelectFunctionGroup(2, PINKIND_JTAG, out, 4), 0);
  EXPECT_EQ(list.SelectFunctionGroup(2, PINKIND_PWM, out, 1), 1);  // bounded by max
}

TEST(PinProperties, HitTestsAtThePadEdges) {
  PinPropertiesList list;
  BuildBoard(list);
  list.ApplyDefaultCoordinates();
  PinPropertiesItem* tx = list.FindPinById(2);
  EXPECT_EQ(tx->x, 18);
  EXPECT_EQ(tx->y, 28);
  EXPECT_EQ(list.FindPinById(400)->y, 54);
  EXPECT_EQ(list.PinAtPoint(18, 28), nullptr);  // no hit-test flag yet
  tx->hitTest = 1;
  // The pad reaches from 6 before the centre up to, but not including, 6 after it. For x = 18, 12
  // to 23 hit and 11 and 24 miss; for y = 28, 22 to 33 hit.
  struct Case {
    int32_t px;
    int32_t py;
    bool hit;
  } cases[] = {{18, 28, true}, {12, 28, true},  {24, 28, false}, {23, 28, true},
               {18, 22, true}, {18, 34, false}, {11, 28, false}, {18, 21, false}};
  for (const Case& c : cases) EXPECT_EQ(list.PinAtPoint(c.px, c.py) == tx, c.hit) << c.px << "," << c.py;
  int32_t changed = -1;
  EXPECT_EQ(list.TrackPinAtPoint(&changed, 18, 41)->id, 3);  // no flag needed
  EXPECT_EQ(changed, 1);
  // "Changed" compares with the pin found by the previous call. This point is still on RX, so it
  // is 0; moving off to no pin and coming back each count as a change.
  list.TrackPinAtPoint(&changed, 19, 42);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(list.TrackPinAtPoint(&changed, 100, 100), nullptr);
  EXPECT_EQ(changed, 1);
  list.TrackPinAtPoint(&changed, 18, 41);
  EXPECT_EQ(changed, 1);
}

TEST(PinProperties, CoordinateTableText) {
  PinPropertiesList one;
  one.AddPin("A", 5, "P1", 'L');
  one.ApplyDefaultCoordinates();
  // A lone pin is both first and last, so its row has no comma. Its y is 81 while the board's
  // first pin gets 28, so the place in the list alone does not decide the position.
  EXPECT_EQ(one.CoordPinMapTableText(), "\nconst COORDPINMAP coordPinMapTable[] = {\n\t{ 5 , 18 , 81 }  \n};\n");
  PinPropertiesList list;
  BuildBoard(list);
  list.ApplyDefaultCoordinates();
  EXPECT_EQ(list.CoordPinMapTableText(),
            "\nconst COORDPINMAP coordPinMapTable[] = {\n"
            "\t{ 2 , 18 , 28 } , \n"
            "\t{ 3 , 18 , 41 } , \n"
            "\t{ 400 , 18 , 54 }  \n"
            "};\n");
  qztest::TempFile file("coordpinmap");
  ASSERT_EQ(list.WriteCoordPinMapTable(kQC_String(file.c_str())), 1);
  EXPECT_EQ(qztest::ReadWholeFile(file.path()), list.CoordPinMapTableText());
  // A file that cannot be opened is reported as 0.
  EXPECT_EQ(list.WriteCoordPinMapTable(kQC_String("/nonexistent/dir/x.c")), 0);
}

TEST(PinProperties, MergingAStoredListIntoTheBoard) {
  PinPropertiesList board;
  BuildBoard(board);
  PinPropertiesList stored;
  stored.AddPin("RX", 3, "", 'L');
  stored.AddPin("GONE", 77, "", 'L');
  PinPropertiesItem* s = stored.FindPinById(3);
  s->tagName = "MyInput";
  s->kind = PINKIND_AD;
  s->direction = PINDIR_OUTPUT;
  s->polarity = PINPOL_NEGATED;
  std::vector<int> codes;
  auto previous = SetRaiseErrorHandler([&](const RaiseErrorReport& r) { codes.push_back(r.code); });
  // Pins are matched by id. The tag name, kind, direction and polarity come from the stored pin,
  // while the pin name and the functions stay the board's. Pin 77 is not on the board: it is
  // reported once with code -5, and the merge still returns 1.
  EXPECT_EQ(PinPropertiesList::MergeFrom(board, stored), 1);
  SetRaiseErrorHandler(previous);
  EXPECT_EQ(codes, std::vector<int>{-5});
  const PinPropertiesItem* rx = board.FindPinById(3);
  EXPECT_EQ(std::string(rx->tagName.GetSafeString()), "MyInput");
  EXPECT_EQ(std::string(rx->pinName.GetSafeString()), "RX");
  EXPECT_EQ(rx->kind, PINKIND_AD);
  EXPECT_EQ(rx->direction, PINDIR_OUTPUT);
  EXPECT_EQ(rx->polarity, PINPOL_NEGATED);
  EXPECT_EQ(rx->functionCount, 2);
  PinPropertiesList empty;
  EXPECT_EQ(PinPropertiesList::MergeFrom(board, empty), 1);
}

TEST(PinProperties, CopyLeavesTheHitTestFlagAndClearKeepsTheLocation) {
  PinPropertiesList list;
  BuildBoard(list);
  PinPropertiesItem source = *list.FindPinById(2);
  source.hitTest = 1;
  PinPropertiesItem copy;
  // Declared first and assigned afterwards, so that the assignment operator runs and not the copy
  // constructor.
  copy = source;
  EXPECT_EQ(copy.hitTest, 0);
  EXPECT_EQ(copy.functionCount, 2);
  EXPECT_EQ(std::string(copy.functions[1].description.GetSafeString()), "Serial TX");
  copy.Clear();
  EXPECT_EQ(std::string(copy.location.GetSafeString()), "P1-1");
  EXPECT_EQ(copy.functionCount, 0);
  EXPECT_EQ(copy.direction, PINDIR_INPUT);
  EXPECT_EQ(copy.polarity, PINPOL_NORMAL);
}

TEST(PinProperties, Names) {
  EXPECT_STREQ(PinKindToString(0), "NOT ASSIGNED");
  EXPECT_STREQ(PinKindToString(12), "ETHERNET MAC");
  EXPECT_STREQ(PinKindToString(30), "JTAG");
  // The known kinds have gaps: 12 and 30 have names, but 13 between them does not. Unknown and
  // negative values get a fixed text, not a null pointer.
  EXPECT_STREQ(PinKindToString(13), "?err?");
  EXPECT_STREQ(PinDirectionToString(2), "OUTPUT");
  EXPECT_STREQ(PinDirectionToString(3), "?err?");
  EXPECT_STREQ(PinPolarityToString(2), "NEGPOL");
  EXPECT_STREQ(PinPolarityToString(-1), "?err?");
}

}  // namespace
