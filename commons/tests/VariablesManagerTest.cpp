/*
 * Checks the VariablesManager functions that work on a list of AliasVariable records: numbering,
 * look-ups, swapping, address choice, flag changes, binding to pins and filtering by direct
 * address. AddVariable fills the list for the tests and hands back the record, so a test can set
 * further fields and later compare pointers. Tests that expect internal-error reports catch them
 * with a RaisedErrors object, which has to exist before the call under test.
 */
#include <gtest/gtest.h>

#include <string>

#include "VarsTestSupport.h"
#include "commons/vars/variablesmanager.h"

namespace {

// Adds the new record itself and not a copy: the tests change it through the returned pointer
// after the call and expect look-ups to return that same pointer. Nothing here deletes it.
AliasVariable* AddVariable(AliasVariableList& list, const char* name, int32_t ordinal, uint8_t lockMask = 0,
                           int32_t pinId = 0) {
  auto* variable = new AliasVariable();
  variable->tagName = name;
  variable->ordinal = ordinal;
  variable->lockMask = lockMask;
  variable->pinId = pinId;
  list.AddItem(variable, 0);
  return variable;
}

std::string Text(const kQC_String& s) { return s.GetSafeString(); }

// A locked variable keeps its ordinal and uses up no number, so A becomes 1, B stays 42 and C
// becomes 2. LOCKMASK_CANTREMOVE does not prevent renumbering.
TEST(VariablesManager, RenumberingSkipsVariablesLockedAgainstIt) {
  AliasVariableList list;
  AddVariable(list, "A", 7);
  AddVariable(list, "B", 42, LOCKMASK_NOORDINAL);
  AddVariable(list, "C", 9, LOCKMASK_CANTREMOVE);
  EXPECT_EQ(VariablesManager::RenumberOrdinals(list), 1);
  EXPECT_EQ(list.Get(0)->ordinal, 1);
  EXPECT_EQ(list.Get(1)->ordinal, 42);
  EXPECT_EQ(list.Get(2)->ordinal, 2);
}

TEST(VariablesManager, NextOrdinalComparesUnsigned) {
  AliasVariableList list;
  // The next ordinal is the highest plus one, and an empty list starts at 1.
  EXPECT_EQ(VariablesManager::GetNextOrdinal(list), 1);
  AddVariable(list, "A", 3);
  AddVariable(list, "B", 11);
  EXPECT_EQ(VariablesManager::GetNextOrdinal(list), 12);
  AddVariable(list, "C", -2);  // 0xFFFFFFFE is the highest, unsigned
  // 0xFFFFFFFE + 1 is 0xFFFFFFFF, which reads as -1 in a signed 32-bit value. A signed comparison
  // would have found 11 as the highest and given 12.
  EXPECT_EQ(VariablesManager::GetNextOrdinal(list), -1);
}

// Of two records with the same name or pin the first one wins. Names are compared with case, and a
// null name finds nothing.
TEST(VariablesManager, LookUpsByNamePinAndOrdinal) {
  AliasVariableList list;
  AddVariable(list, "Zero", 1, 0, 0);
  AliasVariable* motor = AddVariable(list, "Motor", 2, 0, 17);
  AddVariable(list, "Motor", 3, 0, 17);
  EXPECT_EQ(VariablesManager::FindByName(list, "Motor"), motor);
  EXPECT_EQ(VariablesManager::FindByName(list, "motor"), nullptr);
  EXPECT_EQ(VariablesManager::FindByName(list, nullptr), nullptr);

  int index = -1;
  EXPECT_EQ(VariablesManager::FindByPinId(list, 0, &index), nullptr);  // even though "Zero" has pin 0
  EXPECT_EQ(VariablesManager::FindByPinId(list, 17, &index), motor);
  EXPECT_EQ(index, 1);
  index = -1;
  EXPECT_EQ(VariablesManager::FindByPinId(list, 99, &index), nullptr);
  // A miss sets the index to 0, which is also a valid position, so callers have to test the
  // returned pointer and not the index.
  EXPECT_EQ(index, 0);
  EXPECT_EQ(VariablesManager::FindByOrdinal(list, 3, &index), list.Get(2));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(VariablesManager::FindByOrdinal(list, 4, nullptr), nullptr);
}

// Pointers held across a swap stay valid but then show the other variable's contents. An ordinal
// that is not in the list makes the call return 0 and change nothing.
TEST(VariablesManager, SwapByOrdinalExchangesPlaces) {
  AliasVariableList list;
  AliasVariable* first = AddVariable(list, "First", 1);
  first->address = "%IX0.1";
  AddVariable(list, "Middle", 2);
  AliasVariable* last = AddVariable(list, "Last", 3);
  last->indexSlots[0] = 5;
  EXPECT_EQ(VariablesManager::SwapByOrdinal(list, 1, 3), 1);
  // The records stay where they are; their contents, ordinals included, change places.
  EXPECT_EQ(list.Get(0), first);
  EXPECT_EQ(Text(first->tagName), "Last");
  EXPECT_EQ(first->ordinal, 3);
  EXPECT_EQ(Text(last->tagName), "First");
  EXPECT_EQ(last->ordinal, 1);
  EXPECT_EQ(Text(last->address), "%IX0.1");
  EXPECT_EQ(last->indexSlots[0], 5);  // index slots are the record's own
  EXPECT_EQ(VariablesManager::SwapByOrdinal(list, 1, 9), 0);
  EXPECT_EQ(Text(last->tagName), "First");
}

// With 8 | 4 in allocState the assigned output address is returned; without them the assigned
// address comes first, then the plain one. When the variable has none of them, the result is 0 and
// the output string is left as it was.
TEST(VariablesManager, AddressByNameFallsBackInOrder) {
  AliasVariableList list;
  AliasVariable* v = AddVariable(list, "V", 1);
  kQC_String out = "unchanged";
  EXPECT_EQ(VariablesManager::GetAddressByName(list, &out, "V"), 0);
  EXPECT_EQ(Text(out), "unchanged");
  v->address = "%MW1";
  EXPECT_EQ(VariablesManager::GetAddressByName(list, &out, "V"), 1);
  EXPECT_EQ(Text(out), "%MW1");
  v->assignedAddress = "%MW7";
  v->assignedOutputAddress = "%QW2";
  EXPECT_EQ(VariablesManager::GetAddressByName(list, &out, "V"), 1);
  EXPECT_EQ(Text(out), "%MW7");
  v->allocState = 8 | 4;  // second address in force
  EXPECT_EQ(VariablesManager::GetAddressByName(list, &out, "V"), 1);
  EXPECT_EQ(Text(out), "%QW2");
  EXPECT_EQ(VariablesManager::GetAddressByName(list, &out, "W"), 0);
}

// Both the second and the fourth argument are cleared before the third is set: 0xFFFF without
// 0x00F0 and 0x000F is 0xFF00, and with 0x10000 it becomes 0x1FF00. The new value is both stored
// and returned.
TEST(VariablesManager, ModifyFlagsClearsBothMasksThenSets) {
  AliasVariable v;
  v.flags = 0xFFFF;
  EXPECT_EQ(VariablesManager::ModifyFlags(v, 0x00F0, 0x10000, 0x000F), 0x1FF00u);
  EXPECT_EQ(v.flags, 0x1FF00u);
}

TEST(VariablesManager, PinPropertiesBindVariablesToPins) {
  AliasVariableList variables;
  AliasVariable* in = AddVariable(variables, "old", 1, 0, 2);
  // Bits 0xF000 and 0xF0000 are rewritten: 0x4000A123 becomes 0x40000123, and 0x1E000 for an input
  // pin makes it 0x4001E123.
  in->flags = 0x4000A123;  // class and direction bits to be replaced, others kept
  in->inputAddress = "%IX0.0";
  in->outputAddress = "%QX0.0";
  AliasVariable* out = AddVariable(variables, "old", 2, 0, 3);
  out->inputAddress = "%IX0.1";
  out->outputAddress = "%QX0.1";
  AliasVariable* odd = AddVariable(variables, "odd", 3, 0, 4);
  odd->flags = 0xF000;
  // Its pin 5 is not in the pin list; it keeps its name, and no error is raised for it.
  AliasVariable* unbound = AddVariable(variables, "unbound", 4, 0, 5);

  PinPropertiesList pins;
  pins.AddPin("IN1", 2, "P1-1", 'L');
  pins.AddPin("OUT1", 3, "P1-2", 'L');
  pins.AddPin("ODD", 4, "P1-3", 'L');
  pins.AddPin("NONE", 77, "P1-4", 'L');  // no variable with that pin
  pins.FindPinById(3)->direction = PINDIR_OUTPUT;
  pins.FindPinById(4)->direction = PINDIR_NONE;

  varstest::RaisedErrors errors;
  // Pin 77 without a variable raises the single -2 report, yet the call still returns 1 and the
  // other pins are applied.
  EXPECT_EQ(VariablesManager::ApplyPinProperties(&variables, &pins), 1);
  EXPECT_EQ(Text(in->tagName), "IN1");
  EXPECT_EQ(in->flags, 0x4001E123u);
  EXPECT_EQ(Text(in->address), "%IX0.0");
  EXPECT_EQ(Text(out->tagName), "OUT1");
  EXPECT_EQ(out->flags, 0x2D000u);
  EXPECT_EQ(Text(out->address), "%QX0.1");
  EXPECT_EQ(odd->flags, 0u);  // cleared, no direction to set
  EXPECT_EQ(Text(unbound->tagName), "unbound");
  EXPECT_EQ(errors.codes(), std::vector<int>{-2});
}

TEST(VariablesManager, BuildVariableListFiltersByDirectAddress) {
  AliasVariableList in;
  // Each address differs from the filter "%IX0.3" in one respect: v1 in its numbers, v2 in its
  // area, v3 in its type. v4 is empty and is left out without a report, and v6 repeats v0 to show
  // that duplicates are kept.
  const char* addresses[] = {"%IX0.3", "%IX1.3", "%QX0.3", "%IW0", "", "%ZZ9", "%IX0.3"};
  for (int i = 0; i < 7; ++i) AddVariable(in, ("v" + std::to_string(i)).c_str(), i + 1)->address = addresses[i];

  DirectAddress filter;
  ASSERT_EQ(Typ1131Parser().ParseDirectAddress("%IX0.3", &filter, 8), 1);
  // Criteria 0 accepts every address that parses; each added bit narrows the choice, and with all
  // three only v0 and v6 remain.
  const struct {
    int32_t criteria;
    std::vector<std::string> names;
  } cases[] = {
      {0, {"v0", "v1", "v2", "v3", "v6"}},
      {VARFILTER_AREA, {"v0", "v1", "v3", "v6"}},
      {VARFILTER_TYPE, {"v0", "v1", "v2", "v6"}},
      {VARFILTER_AREA | VARFILTER_TYPE | VARFILTER_NUMBERS, {"v0", "v6"}},
  };
  for (const auto& c : cases) {
    varstest::RaisedErrors errors;
    AliasVariableList out;
    // Missing from all expected names, which proves that the output list is emptied before it is
    // filled.
    AddVariable(out, "stale", 99);
    EXPECT_EQ(VariablesManager::BuildVariableList(&out, &in, &filter, c.criteria), 0);
    std::vector<std::string> names;
    for (int i = 0; i < out.GetCount(); ++i) names.push_back(Text(out.Get(i)->tagName));
    EXPECT_EQ(names, c.names) << "criteria " << c.criteria;
    EXPECT_EQ(errors.Count(-5), 1);  // "%ZZ9" does not parse
  }
}

}  // namespace
