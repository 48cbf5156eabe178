// The variables grid without a window: rows filled from the working list, their
// colours and read-only cells, edits read back, the edit buttons, and the board's
// default variables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "commons/vars/variablesmanager.h"
#include "commons/xml/pinproperties.h"
#include "qzstudio/boards/TargetBoard.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/dialogs/dpagedconfiguration/ConfigurationKeys.h"
#include "qzstudio/dialogs/dpagedconfiguration/VariableGridRows.h"
#include "qzstudio/dialogs/dpagedconfiguration/VariablesTable.h"
#include "qzstudio/plctables/PLCWordTableManager.h"

namespace {

// The fixture joins a grid, a variable list and the two classes working on them, so a test can
// change one side and look at the other. The list counts from 0, while grid row 0 is the heading:
// list index 0 is grid row 1.
class VariableGridRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler captures this fixture, so the previous one must be put back in TearDown, before
    // the fixture is destroyed.
    previous = SetRaiseErrorHandler([this](const RaiseErrorReport& r) { raised.push_back(r.code); });
    SetUiLanguage(kUiLanguageEnglish);
    // The board's name is state shared by the whole program. The default variables and pin
    // resources depend on it, and with an unknown name inserting the resources fails.
    GetWorkspaceState().SetTargetName("Kestrel");
    TargetBoard_DefineWordTables(tables);
    rows.Setup();
  }
  void TearDown() override {
    // The handler, the board name and the language outlive a single test, so leaving them set
    // would influence the tests that follow.
    SetRaiseErrorHandler(previous);
    GetWorkspaceState().SetTargetName("");
    SetUiLanguage(kUiLanguageNone);
  }
  // Adds a variable as the Add button does; its row.
  int32_t AddRow() {
    const int index = table.Add();
    // The first variable has index 0 and needs two rows, the heading and its own. The grid only
    // ever grows here, so rows already present keep their contents.
    if (grid.GetRowCount() < index + 2) grid.SetRowCount(index + 2);
    rows.FillRow(index, *list.Get(index), 0, 0);
    return index + 1;
  }
  void Type(int32_t row, int32_t col, const char* text) {
    // Setting the text changes only the grid; EndEdit then interprets it and carries it into the
    // list. Tests that skip EndEdit leave the list as it was.
    grid.SetItemText(row, col, text);
    last = rows.EndEdit(row, col);
  }
  bool ReadOnly(int32_t row, int32_t col) const { return grid.IsCellReadOnly(row, col); }

  GridModel grid;
  AliasVariableList list;
  PLCWordTableManager tables;
  // This object works on the grid, the list and the tables, so it must be declared after them:
  // members are built in this order and destroyed in reverse.
  VariableGridRows rows{grid, list, &tables};
  VariablesTable table{list};
  VariableGridRows::EndEditResult last;
  std::vector<int> raised;
  RaiseErrorHandler previous;
};

TEST_F(VariableGridRowsTest, SetupGivesTheHeadingRowAndFourteenColumns) {
  // Setup leaves only the heading; rows for variables come from filling.
  EXPECT_EQ(grid.GetRowCount(), 1);
  EXPECT_EQ(grid.GetColumnCount(), kVarColCount);
  EXPECT_EQ(grid.GetItemText(0, kVarColName), "Variable Name");
  EXPECT_EQ(grid.GetColumnType(kVarColAddress), GRIDEDIT_LITERAL1131);
  // Small letters may be typed too; the edit turns "%mw1000" into "%MW1000".
  EXPECT_EQ(grid.GetColumnAllowedChars(kVarColAddress), "%MIQXWmiqxw0123456789.");
  EXPECT_EQ(grid.GetColumnTextLimit(kVarColName), 15);
  EXPECT_EQ(grid.GetColumnWidth(kVarColComment), 600);
  EXPECT_EQ(grid.GetRowHeight(0), 32);
}

TEST_F(VariableGridRowsTest, AddNamesTheFirstFreeVariableAsGlobalMemoryBool) {
  const int32_t row = AddRow();
  ASSERT_EQ(row, 1);
  const std::vector<std::pair<int32_t, std::string>> cells = {
      {kVarColNumber, "1"},
      {kVarColLock, "No"},
      {kVarColName, "Variable_0"},
      {kVarColType, "BOOL"},
      {kVarColDebugType, "*Default*"},
      {kVarColDirection, "R/W"},
      {kVarColAttributes, "Global"},
      {kVarColPolarity, "NRML"},
      {kVarColClass, "Memory"},
      {kVarColUids, "U=1/R=0"},
  };
  for (const auto& [col, text] : cells) EXPECT_EQ(grid.GetItemText(row, col), text) << "column " << col;
  // The value is put together from separate bit groups: 0xF0000 for R/W, 0x2000 for Global,
  // nothing in 0xF00000 for normal polarity, and 0x10000000 besides.
  EXPECT_EQ(rows.AttributesOf(row), 0x100F2000u);
  // Add takes the lowest number that is free, not the number of variables. That is why Variable_0
  // comes back below although Variable_1 exists.
  EXPECT_EQ(grid.GetItemText(AddRow(), kVarColName), "Variable_1");
  // A renamed first variable frees its name for the next Add.
  Type(1, kVarColName, "Pump");
  EXPECT_EQ(grid.GetItemText(AddRow(), kVarColName), "Variable_0");
}

TEST_F(VariableGridRowsTest, RenamingToATakenNameIsReportedAndKept) {
  AddRow();
  AddRow();
  Type(2, kVarColName, "Variable_0");
  // A taken name is only reported: the list holds it twice until the user changes it, so code must
  // not assume that names in the list are unique.
  EXPECT_TRUE(last.duplicateName);
  EXPECT_STREQ(list.Get(1)->tagName.GetSafeString(), "Variable_0");
  Type(2, kVarColName, "Valve");
  EXPECT_FALSE(last.duplicateName);
  EXPECT_TRUE(last.renamed);
}

TEST_F(VariableGridRowsTest, AnAddressDecidesTheTypeAndLocksTypeAndAttributes) {
  const int32_t row = AddRow();
  // The letter W after %M decides the type, so the BOOL of the new variable becomes WORD, code 9
  // in the list.
  Type(row, kVarColAddress, "%mw1000");
  EXPECT_EQ(grid.GetItemText(row, kVarColAddress), "%MW1000");
  EXPECT_EQ(grid.GetItemText(row, kVarColType), "WORD (16 Bits)");
  EXPECT_STREQ(list.Get(0)->address.GetSafeString(), "%MW1000");
  EXPECT_EQ(list.Get(0)->dataType, 9);
  for (int32_t col : {kVarColType, kVarColAttributes}) {
    EXPECT_TRUE(ReadOnly(row, col));
    EXPECT_EQ(grid.GetItemBkColour(row, col), kVarGridReadOnlyBack);
  }
  AliasVariable read;
  // ReadRow takes the list index, not the grid row: 0 means row 1. It returns 1 when the row holds
  // a valid variable and 0 when it does not.
  EXPECT_EQ(rows.ReadRow(0, read), 1);

  // An address that cannot be read is kept and marked red on black, and ReadRow refuses the row.
  // The type stays locked, because the cell is not empty.
  Type(row, kVarColAddress, "abc");
  EXPECT_EQ(grid.GetItemText(row, kVarColAddress), "abc");
  EXPECT_EQ(grid.GetItemFgColour(row, kVarColAddress), kVarGridRed);
  EXPECT_EQ(grid.GetItemBkColour(row, kVarColAddress), kVarGridBlack);
  EXPECT_TRUE(ReadOnly(row, kVarColType));
  EXPECT_EQ(rows.ReadRow(0, read), 0);
  EXPECT_STREQ(list.Get(0)->address.GetSafeString(), "abc") << "stored as typed";

  // Emptying the address gives the type back to the user and clears the warning colour.
  Type(row, kVarColAddress, "");
  EXPECT_FALSE(ReadOnly(row, kVarColType));
  EXPECT_EQ(grid.GetItemBkColour(row, kVarColAddress), kVarGridWhite);
  EXPECT_EQ(rows.ReadRow(-1, read), 0);
}

TEST_F(VariableGridRowsTest, ReadRowRefusesANameThatIsNoIdentifier) {
  const int32_t row = AddRow();
  for (const char* name : {"1abc", "", "a b"}) {
    // The name goes in without EndEdit, so the bad text stands only in the grid. A refusal here
    // shows that ReadRow judges the cells and not the list.
    grid.SetItemText(row, kVarColName, name);
    AliasVariable read;
    EXPECT_EQ(rows.ReadRow(0, read), 0) << name;
  }
}

TEST_F(VariableGridRowsTest, LockColumnAndFixedCellsAreDecorated) {
  AliasVariable pin;
  pin.tagName = "IN1";
  pin.ordinal = 1;
  pin.pinId = 5;
  // A variable that cannot be removed shows "Yes" in the lock column.
  pin.lockMask = LOCKMASK_CANTREMOVE;
  pin.flags = 0x21013000;  // a board pin, input
  list.AddItem(&pin, 1);
  grid.SetRowCount(2);
  rows.FillRow(0, pin, 1, 0);
  EXPECT_EQ(grid.GetItemText(1, kVarColLock), "Yes");
  EXPECT_EQ(grid.GetItemBkColour(1, kVarColLock), kVarGridLockResource);
  EXPECT_EQ(grid.GetItemFgColour(1, kVarColLock), kVarGridWhite);
  EXPECT_EQ(grid.GetItemText(1, kVarColClass), "I/O Pin");
  EXPECT_EQ(grid.GetItemText(1, kVarColDirection), "I");
  for (int32_t col : {kVarColLock, kVarColIoName, kVarColClass}) EXPECT_TRUE(ReadOnly(1, col)) << col;
  EXPECT_FALSE(ReadOnly(1, kVarColDirection)) << "a pin's direction can change";
  EXPECT_EQ(grid.GetItemBkColour(1, kVarColAssigned), kVarGridAssignedBack);
  EXPECT_EQ(grid.GetItemBkColour(1, kVarColUids), kVarGridUidBack);

  // The new bit is added to the lock already there. The row has to be filled again, because the
  // read-only state of its cells is set by FillRow. The polarity is locked together with the
  // direction.
  list.Get(0)->lockMask |= LOCKMASK_CANTCHANGEDIRECTION;
  rows.FillRow(0, *list.Get(0), 1, 0);
  EXPECT_TRUE(ReadOnly(1, kVarColDirection));
  EXPECT_TRUE(ReadOnly(1, kVarColPolarity));
}

TEST(VariableGridChoices, ListEditorsOfferTheirValues) {
  using C = VariableGridRows::Choices;
  EXPECT_EQ(VariableGridRows::ListChoices(kVarColType),
            (C{{"BOOL", 1}, {"WORD (16 Bits)", 9}, {"DWORD (32 Bits)", 10}, {"REAL (32 Bits)", 13}}));
  // Code 99 stands for the default debug type. The test below shows that a stored 0 is displayed
  // the same way.
  EXPECT_EQ(VariableGridRows::ListChoices(kVarColDebugType).front(), (C::value_type{"*Default*", 99}));
  EXPECT_EQ(VariableGridRows::ListChoices(kVarColDebugType).size(), 6u);
  EXPECT_EQ(VariableGridRows::ListChoices(kVarColAttributes).back(), (C::value_type{"Delayed", 0x2600}));
  EXPECT_TRUE(VariableGridRows::ListChoices(kVarColComment).empty());
}

TEST_F(VariableGridRowsTest, DebugTypesDefaultAndLabels) {
  const struct {
    uint16_t code;
    const char* text;
  } cases[] = {{0, "*Default*"}, {99, "*Default*"}, {9, "WORD (16 Bits)"}, {1, "BOOL"}, {13, "REAL (32 Bits)"}};
  const int32_t row = AddRow();
  for (const auto& c : cases) {
    // The debug type's code is stored in reservedWord, separate from the variable's own dataType,
    // so changing it does not touch the type column.
    list.Get(0)->reservedWord = c.code;
    rows.FillRow(0, *list.Get(0), 0, 0);
    EXPECT_EQ(grid.GetItemText(row, kVarColDebugType), c.text) << c.code;
  }
}

TEST_F(VariableGridRowsTest, DirectionPutsTheInputOrOutputAddress) {
  AliasVariable pin;
  pin.tagName = "P1";
  pin.ordinal = 1;
  pin.pinId = 3;
  pin.flags = 0x210F0000;
  pin.address = "%IX0.1";
  // The pin carries both addresses, and the direction chooses which one becomes its current
  // address.
  pin.inputAddress = "%IX0.1";
  pin.outputAddress = "%QX0.1";
  list.AddItem(&pin, 1);
  grid.SetRowCount(2);
  rows.FillRow(0, pin, 1, 0);
  // The row starts with the input address, so output comes first: only then does each edit visibly
  // change the address.
  const struct {
    const char* dir;
    const char* address;
    uint32_t direction;
  } cases[] = {{"O", "%QX0.1", 0x20000}, {"I", "%IX0.1", 0x10000}};
  for (const auto& c : cases) {
    Type(1, kVarColDirection, c.dir);
    EXPECT_EQ(grid.GetItemText(1, kVarColAddress), c.address) << c.dir;
    EXPECT_EQ(rows.AttributesOf(1) & 0xF0000, c.direction) << c.dir;
  }
  // Polarity has its own four bits, 0xF00000, next to the direction's 0xF0000. The masks keep the
  // two checks from influencing each other.
  Type(1, kVarColPolarity, "NEG");
  EXPECT_EQ(rows.AttributesOf(1) & 0xF00000, 0x100000u);
  Type(1, kVarColPolarity, "NRML");
  EXPECT_EQ(rows.AttributesOf(1) & 0xF00000, 0u);
}

TEST_F(VariableGridRowsTest, ButtonRules) {
  for (int i = 0; i < 4; ++i) AddRow();
  // The protected variable sits at index 2, so its neighbours 1 and 3 each lose the button that
  // would swap places with it.
  list.Get(2)->lockMask = LOCKMASK_CANTEDITADDRESS;  // protected
  struct Case {
    int selected;
    char run;
    bool lastNamed;
    VariableButtons want;
  };
  // The selection is a list index. Index 0 cannot move up and index 3, the last, cannot move down.
  // While the last row has no name, adding and moving are barred but removing is still possible;
  // with the controller running nothing is.
  const Case cases[] = {
      {-1, 'S', true, {true, false, false, false}},  // no focused row
      {0, 'S', true, {true, true, false, true}},
      {1, 'S', true, {true, true, true, false}},     // the lower neighbour is protected
      {2, 'S', true, {true, false, false, false}},   // protected itself
      {3, 'S', true, {true, true, false, false}},    // the upper neighbour is protected
      {1, 'S', false, {false, true, false, false}},  // last row without a name
      {0, 'R', true, {false, false, false, false}},  // the controller runs
  };
  for (const Case& c : cases) {
    const VariableButtons b = table.Buttons(c.selected, c.run, c.lastNamed);
    EXPECT_EQ(b.add, c.want.add) << c.selected << c.run;
    EXPECT_EQ(b.remove, c.want.remove) << c.selected << c.run;
    EXPECT_EQ(b.moveUp, c.want.moveUp) << c.selected << c.run;
    EXPECT_EQ(b.moveDown, c.want.moveDown) << c.selected << c.run;
  }
  AliasVariableList empty;
  // An empty list allows adding although the last name is given as missing, since there is no last
  // row to complete.
  const VariableButtons none = VariablesTable(empty).Buttons(0, 'S', false);
  EXPECT_TRUE(none.add);
  EXPECT_FALSE(none.remove || none.moveUp || none.moveDown);
}

TEST_F(VariableGridRowsTest, MovesAndRemovalsKeepOrdinals) {
  for (int i = 0; i < 3; ++i) AddRow();
  // The swap takes grid rows, and both the grid and the list must follow. The number column shows
  // the position and is written anew, while the ordinal moves with its variable.
  ASSERT_TRUE(rows.SwapRows(2, 1));
  EXPECT_EQ(grid.GetItemText(1, kVarColName), "Variable_1");
  EXPECT_EQ(rows.OrdinalOf(1), 2);
  EXPECT_EQ(rows.OrdinalOf(2), 1);
  EXPECT_EQ(grid.GetItemText(1, kVarColNumber), "1");
  EXPECT_STREQ(list.Get(0)->tagName.GetSafeString(), "Variable_1");
  EXPECT_EQ(list.Get(0)->ordinal, 2);

  // This removes Variable_1, whose ordinal is 2. The others keep ordinals 1 and 3, so ordinals can
  // have gaps after a removal and must be searched for, not computed from the row.
  ASSERT_TRUE(rows.RemoveRow(1));
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(grid.GetItemText(1, kVarColNumber), "1");
  EXPECT_EQ(grid.GetItemText(1, kVarColName), "Variable_0");
  EXPECT_EQ(rows.FindRowByOrdinal(3), 2);
  EXPECT_EQ(rows.FindRowByName("Variable_2"), 2);
  EXPECT_TRUE(raised.empty());
}

TEST_F(VariableGridRowsTest, BoardDefaultsAndPins) {
  AddRow();
  // The variable added before is dropped, as the list then holds just the 27 defaults.
  ASSERT_TRUE(table.ResetToDefaults());
  const int defaults = list.GetCount();
  EXPECT_EQ(defaults, 27);
  table.Add();
  PinPropertiesList pins;
  ASSERT_TRUE(table.RebuildPins(pins));
  EXPECT_EQ(list.GetCount(), defaults + 1) << "the pin variables rebuilt, the others kept";
  // The kept variable now comes first and the rebuilt pin variables follow it, the reverse of
  // InsertPinResources.
  EXPECT_STREQ(list.Get(0)->tagName.GetSafeString(), "Variable_0");
  EXPECT_GT(pins.GetCount(), 0);
  // Rebuilding numbers the whole list again from 1 without gaps, unlike removing a row.
  for (int i = 0; i < list.GetCount(); ++i) EXPECT_EQ(list.Get(i)->ordinal, i + 1);
  rows.Setup();
  rows.FillAll();
  // The one extra row is the heading.
  EXPECT_EQ(grid.GetRowCount(), list.GetCount() + 1);
}

TEST_F(VariableGridRowsTest, PinResourcesGoOnTopOfTheKeptTable) {
  AddRow();
  AddRow();
  ASSERT_TRUE(table.InsertPinResources());
  // The 27 resources of the board join the two variables already there. They take indexes 0 to 26,
  // so the kept ones start at 27.
  ASSERT_EQ(list.GetCount(), 29);
  EXPECT_NE(list.Get(0)->pinId, 0) << "the board's resources first";
  EXPECT_STREQ(list.Get(27)->tagName.GetSafeString(), "Variable_0");
  EXPECT_STREQ(list.Get(28)->tagName.GetSafeString(), "Variable_1");
  for (int i = 0; i < list.GetCount(); ++i) EXPECT_EQ(list.Get(i)->ordinal, i + 1);

  GetWorkspaceState().SetTargetName("Heron");  // no such board
  // The board has to be looked up before the list is touched, or a failure would leave the list
  // half changed.
  EXPECT_FALSE(table.InsertPinResources());
  EXPECT_EQ(list.GetCount(), 29) << "nothing lost";
}

TEST(ConfigurationKeys, OnlyCtrlAltLStartsLearning) {
  using K = ConfigurationKeys;
  ConfigurationKeys keys;
  EXPECT_EQ(keys.KeyDown(K::kL), K::Action::kNone);
  keys.KeyDown(K::kControl);
  EXPECT_EQ(keys.KeyDown(K::kL), K::Action::kNone) << "Ctrl+L";
  // This runs with Ctrl still held after the refused L, so a key without effect does not disturb
  // the modifier state.
  EXPECT_EQ(keys.KeyDown(K::kA), K::Action::kAssignLearnedPoint);
  keys.KeyUp(K::kControl);
  keys.KeyDown(K::kAlt);
  EXPECT_EQ(keys.KeyDown(K::kL), K::Action::kNone) << "Alt+L";
  keys.KeyDown(K::kControl);
  // Ctrl is bit 1 and Alt is bit 2, together 3; both must be down for L to start learning.
  EXPECT_EQ(keys.State(), 3u);
  EXPECT_EQ(keys.KeyDown(K::kL), K::Action::kStartLearning);
  // Starting does not use up the modifiers, so a second L works while they are still held.
  EXPECT_EQ(keys.KeyDown(K::kL), K::Action::kStartLearning) << "again";
  // Letting go of one key clears only its own bit: 3 less Alt leaves 1, and releasing Ctrl leaves
  // 0.
  keys.KeyUp(K::kAlt);
  EXPECT_EQ(keys.State(), 1u);
  keys.KeyUp(K::kControl);
  EXPECT_EQ(keys.State(), 0u);
}

}  // namespace
