// Name lookups and the undefined-name message.
#include <gtest/gtest.h>

#include "briobasic/sources/NameLookup.h"
#include "briobasic/tests/BriobasicFixture.h"

namespace brio {
namespace {

using NameLookupTest = BriobasicFixture;

// The same name in several tables is resolved in a fixed order, limited by the scope mask. With
// "n" both an argument and a local, kScopeAll finds the argument, kScopeLocal the local, and an
// empty mask nothing. Names match by case.
TEST_F(NameLookupTest, ArgumentsBeforeLocalsBeforeGlobals) {
  BasicTables& t = GetBasicTables();
  t.arguments.Insert("n")->varKind = kVarArgument;
  t.locals.Insert("n")->varKind = kVarDim;
  t.locals.Insert("count")->typeId = kTypeULong;
  t.globals.Insert("g")->typeId = kTypeByte;
  t.procedures.Insert("Blink")->returnType = kTypeInteger;

  // The expected records are looked up after all inserts and compared by address, so a hit in the
  // wrong table fails even if its contents are equal.
  struct Case {
    const char* name;
    uint32_t scope;
    const VarRecord* found;
  } cases[] = {
      {"n", kScopeAll, t.arguments.Find("n")},
      {"n", kScopeLocal, t.locals.Find("n")},
      {"n", 0, nullptr},
      {"count", kScopeAll, t.locals.Find("count")},
      {"Count", kScopeAll, nullptr},
      {"g", kScopeAll, t.globals.Find("g")},
      {"g", kScopeLocal | kScopeArgument, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(LookupVariable(c.name, c.scope), c.found) << c.name << " " << c.scope;
  ASSERT_NE(LookupProcedure("Blink"), nullptr);
  EXPECT_EQ(LookupProcedure("Blink")->returnType, kTypeInteger);
  EXPECT_EQ(LookupProcedure("blink"), nullptr);
}

TEST_F(NameLookupTest, UndefinedNamesReachTheMessageCentre) {
  ReportScriptErrorAt(3, kMsgUndefinedName, "tick");
  EXPECT_EQ(CompilerGetErrorCount(), 1);
  ReportScriptErrorAt(4, kMsgUndefinedProcedure, "Tock");
  EXPECT_EQ(CompilerGetErrorCount(), 2);
  const CompilerMessageItem* item = CompilerMessageGetFirst();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->kind, 'E');
  EXPECT_EQ(item->code, kMsgUndefinedName);
  EXPECT_STREQ(item->tag, "BBA");
  EXPECT_EQ(item->x, 0);
  EXPECT_EQ(Queued(), (std::vector<std::string>{"ERROR: (BBA20000) line 3: Undefined identifier <tick>",
                                                "ERROR: (BBA20001) line 4: Calling to undefined function <Tock>"}));
}

TEST_F(NameLookupTest, OverlongMessagesAreCut) {
  // A name of 300 characters must still count as one error; the cut text itself is not compared.
  ReportScriptError(kMsgUndefinedName, std::string(300, 'v'));
  EXPECT_EQ(CompilerGetErrorCount(), 1);
}

}  // namespace
}  // namespace brio
