// The register-content table of the printer.
#include <gtest/gtest.h>

#include <string>

#include "fbdc/targets/RegisterContentTable.h"

namespace {

RegisterContent Named(const std::string& name) {
  RegisterContent record;
  record.name = name;
  return record;
}

// A table with three registers. Its numbers are one above those in the register names, so 1 is r0
// and 6 is r5, and 3 is left out for the tests of an unknown register.
RegisterContentTable Tracked() {
  RegisterContentTable table;
  for (uint8_t n : {1, 2, 6}) table.AddRegister(n, Named("r" + std::to_string(n - 1)));
  return table;
}

TEST(RegisterContentTable, RemembersSymbolAddresses) {
  RegisterContentTable table = Tracked();
  EXPECT_EQ(table.Find(3), nullptr);
  // Register 3 was not added, so SetSymbol refuses it and creates no record.
  EXPECT_FALSE(table.SetSymbol(3, "__Nodes__"));
  EXPECT_TRUE(table.SetSymbol(6, "__Nodes__"));
  EXPECT_TRUE(table.HoldsSymbol(6, "__Nodes__"));
  EXPECT_FALSE(table.HoldsSymbol(6, "__netbrk__"));
  EXPECT_FALSE(table.HoldsSymbol(1, "__Nodes__"));
  // Three questions were asked and one was answered with yes; only that one counts as a hit.
  EXPECT_EQ(table.GetHitCount(), 1u);
  EXPECT_EQ(table.Find(6)->name, "r5");
  table.InvalidateAll();
  EXPECT_FALSE(table.HoldsSymbol(6, "__Nodes__"));
  // Forgetting clears the content but keeps the record, so the register can be set again without
  // being added.
  EXPECT_EQ(table.Find(6)->state, RegisterContent::kUnknown);
}

// Every way a content becomes known is forgotten by the next InvalidateAll, also after
// one that had nothing to forget.
TEST(RegisterContentTable, InvalidateAllForgetsEveryKnownContent) {
  RegisterContentTable table = Tracked();
  table.InvalidateAll();
  table.InvalidateAll();
  RegisterContent known = Named("r3");
  known.state = RegisterContent::kSymbolAddress;
  known.symbol = "__Nodes__";
  table.AddRegister(4, known);
  ASSERT_TRUE(table.HoldsSymbol(4, "__Nodes__"));
  table.InvalidateAll();
  EXPECT_FALSE(table.HoldsSymbol(4, "__Nodes__"));
  table.InvalidateAll();
  // The record is changed through the pointer, after Find has returned and with no further call
  // that tells the table of it. InvalidateAll must still find this content.
  RegisterContent* changed = table.Find(2);
  changed->state = RegisterContent::kSymbolAddress;
  changed->symbol = "__netbrk__";
  table.InvalidateAll();
  EXPECT_FALSE(table.HoldsSymbol(2, "__netbrk__"));
  EXPECT_TRUE(table.SetSymbol(1, "__Nodes__"));
  table.InvalidateAll();
  EXPECT_FALSE(table.HoldsSymbol(1, "__Nodes__"));
}

TEST(RegisterContentTable, LongNamesAreNotRemembered) {
  RegisterContentTable table;
  // This name has 16 characters and does not fit. It is stored as empty and not cut short.
  EXPECT_EQ(table.AddRegister(1, Named("a-very-long-name"))->name, "");
  const std::string longest(63, 'x');
  EXPECT_TRUE(table.SetSymbol(1, longest.c_str()));
  EXPECT_TRUE(table.HoldsSymbol(1, longest.c_str()));
  // Two names that agree in their first 63 characters must never match each other.
  const std::string tooLong = longest + "y";
  // A refused symbol also drops the earlier one. Keeping it would claim that the register still
  // holds an address which has since been replaced.
  EXPECT_FALSE(table.SetSymbol(1, tooLong.c_str()));
  EXPECT_FALSE(table.HoldsSymbol(1, longest.c_str()));
  EXPECT_FALSE(table.HoldsSymbol(1, tooLong.c_str()));
}

TEST(RegisterContentTable, StoredCopiesStayInPlace) {
  RegisterContentTable table;
  // Callers keep such pointers, so adding fifteen more records must not move the first.
  RegisterContent* first = table.AddRegister(1, RegisterContent{});
  for (uint8_t n = 2; n <= 16; ++n) table.AddRegister(n, RegisterContent{});
  EXPECT_EQ(table.Find(1), first);
  table.Destroy();
  EXPECT_EQ(table.Find(1), nullptr);
}

}  // namespace
