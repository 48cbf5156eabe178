// The vocabulary made at set-up: keywords, types and the built-in templates.
#include <gtest/gtest.h>

#include "briobasic/sources/TemplateList.h"
#include "briobasic/tests/BriobasicFixture.h"

namespace brio {
namespace {

using BasicTablesTest = BriobasicFixture;

// Lookup is by exact case: "if" is found, "If" and "THEN" are not. The assertion before the field
// checks stops the test before a null entry is read.
TEST_F(BasicTablesTest, KeywordsAreFoundExactly) {
  struct Case {
    const char* text;
    int id;  // -1: no keyword
    uint32_t flag;
  } cases[] = {{"endstructure", 28, 0}, {"__dynalloc__", 100, 1}, {"if", 2, 0},  {"If", -1, 0},
               {"THEN", -1, 0},         {"structure", 27, 0},     {"sub", 10, 0}};
  for (const Case& c : cases) {
    const KeywordEntry* entry = FindKeyword(c.text);
    if (c.id < 0) {
      EXPECT_EQ(entry, nullptr) << c.text;
      continue;
    }
    ASSERT_NE(entry, nullptr) << c.text;
    EXPECT_EQ(entry->id, c.id) << c.text;
    EXPECT_EQ(entry->flag, c.flag) << c.text;
  }
}

// TypeIdByName accepts "ulong" and also the name "Single" for Float, while FindTypeByName wants
// the exact "ULong". An unknown name gives id 0, and an id without a type, such as 4, gives "?"
// and width 0, which callers can test for.
TEST_F(BasicTablesTest, TypeLookups) {
  EXPECT_EQ(TypeIdByName("ulong"), kTypeULong);
  EXPECT_EQ(FindTypeByName("ulong"), nullptr);
  ASSERT_NE(FindTypeByName("ULong"), nullptr);
  EXPECT_STREQ(TypeName(8), "Float");
  EXPECT_STREQ(TypeName(4), "?");
  EXPECT_EQ(TypeMetric(9), 64);
  EXPECT_EQ(TypeMetric(4), 0);
  EXPECT_EQ(TypeIdByName("Single"), kTypeFloat);
  EXPECT_EQ(TypeIdByName("Long"), 0);
}

// Register codes are one above the register number, which leaves 0 free to mean no register.
TEST_F(BasicTablesTest, TemplatesCarryTheirArgumentRegisters) {
  const TemplateRecord* sleep = FindTemplate("Sleep");
  ASSERT_NE(sleep, nullptr);
  EXPECT_EQ(sleep->returnType, kTypeBoolean);
  ASSERT_EQ(sleep->args.size(), 1u);
  EXPECT_EQ(sleep->args[0].name, "ms");
  EXPECT_EQ(sleep->args[0].typeId, kTypeULong);
  EXPECT_EQ(sleep->args[0].reg, 1);  // r0
  EXPECT_EQ(FindTemplate("sleep"), nullptr);

  const TemplateRecord* pinSet = FindTemplate("PinSet");
  ASSERT_NE(pinSet, nullptr);
  ASSERT_EQ(pinSet->args.size(), 2u);
  EXPECT_EQ(pinSet->args[0].name, "resID");
  EXPECT_EQ(pinSet->args[0].typeId, kTypeULong);
  EXPECT_EQ(pinSet->args[0].reg, 1);  // r0
  EXPECT_EQ(pinSet->args[1].name, "zeroOne");
  EXPECT_EQ(pinSet->args[1].typeId, kTypeBoolean);
  EXPECT_EQ(pinSet->args[1].reg, 2);  // r1
  ASSERT_NE(FindTemplate("ResID"), nullptr);
  EXPECT_EQ(FindTemplate("ResID")->args[0].typeId, kTypeString);
}

// The four cases are a wrong separator, an unknown return type, missing parentheses and an unknown
// parameter type. Reports are cleared in each round so that exactly one can be demanded per
// prototype.
TEST_F(BasicTablesTest, BadPrototypesAddNothing) {
  const char* bad[] = {"Boolean Foo(ULong a;ULong b)", "Long Foo(ULong a)", "Boolean Foo ULong a",
                       "Boolean Foo(Long a)"};
  for (const char* prototype : bad) {
    ClearRecordedReports();
    EXPECT_EQ(AddPrototype(prototype), 0) << prototype;
    EXPECT_EQ(TemplateCount(), 4u);
    ASSERT_EQ(RecordedReports().size(), 1u) << prototype;
    EXPECT_EQ(RecordedReports()[0].rfind("RaiseError <templates> <", 0), 0u);
  }
  EXPECT_EQ(FindTemplate("Foo"), nullptr);
  // The first Double takes r0r1 and the ULong takes r2. That breaks up r2r3, so the last Double
  // gets 0, yet the prototype is still added.
  EXPECT_EQ(AddPrototype("Double Mix(Double a, ULong b, Double c)"), 1);
  const TemplateRecord* mix = FindTemplate("Mix");
  ASSERT_NE(mix, nullptr);
  EXPECT_EQ(mix->args[0].reg, 13);  // r0r1
  EXPECT_EQ(mix->args[1].reg, 3);   // r2
  EXPECT_EQ(mix->args[2].reg, 0);   // no pair left
}

// A second set-up on top of the first must give 4 templates again, not 8. After the tables are
// freed, lookups have to return null until the next set-up.
TEST_F(BasicTablesTest, EachCompilationStartsAfresh) {
  InitBasicTables();
  EXPECT_EQ(TemplateCount(), 4u);
  FreeBasicTables();
  EXPECT_EQ(FindTypeByName("Integer"), nullptr);
  EXPECT_EQ(FindKeyword("sub"), nullptr);
  InitBasicTables();
  EXPECT_NE(FindTypeByName("Integer"), nullptr);
  EXPECT_EQ(TemplateCount(), 4u);
}

TEST_F(BasicTablesTest, CharacterClasses) {
  EXPECT_TRUE(IsLetter('q'));
  EXPECT_FALSE(IsLetter('_'));
  // A byte above ASCII, negative where char is signed, must be classified as no letter.
  EXPECT_FALSE(IsLetter('\xE9'));
  EXPECT_FALSE(IsLetter('\0'));
  EXPECT_TRUE(IsHexDigit('F'));
  EXPECT_FALSE(IsHexDigit('g'));
  EXPECT_TRUE(IsDigit('0'));
}

}  // namespace
}  // namespace brio
