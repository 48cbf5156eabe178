// The new-variable dialog's rules: its choices, the type locked by the attribute,
// and the places that use an address.
#include <gtest/gtest.h>

#include "qzstudio/dialogs/dpagedconfiguration/VariableProperties.h"

namespace {

using namespace variable_properties;

TEST(VariableProperties, ChoicesAndTheTypeRule) {
  using Rows = std::vector<std::pair<std::string, int32_t>>;
  EXPECT_EQ(TypeChoices(), (Rows{{"BOOL", 1}, {"WORD", 9}, {"DWORD", 10}}));
  EXPECT_EQ(AttributeChoices(), (Rows{{"Global", 0x2000}, {"Retain", 0x2300}, {"Delayed", 0x4600}}));
  // 0x3000 and 0x4000 are not among the attribute choices, so the rule is also checked for words
  // the list does not offer.
  const struct {
    uint32_t word;
    bool locked;
  } cases[] = {{0x2000, false}, {0x2300, false}, {0x4600, true}, {0x3000, true}, {0x4000, true}};
  for (const auto& c : cases) {
    const TypeRule rule = TypeRuleOf(c.word);
    EXPECT_EQ(rule.locked, c.locked) << std::hex << c.word;
    // A locked word forces type 1, which TypeChoices lists as BOOL; an unlocked one reports 0,
    // which is no type in that list.
    EXPECT_EQ(rule.forcedType, c.locked ? 1 : 0) << std::hex << c.word;
  }
}

TEST(VariableProperties, UsageRowsNameTheTableOrTheSheet) {
  AliasVariableList uses;
  const struct {
    const char* address;
    char kind;
    uint16_t sheet;
    const char* comment;
  } entries[] = {{"%MW10", 'd', 3, ""}, {"%MW10", 'v', 0, "table"}, {"%MW11", 'd', 3, ""}, {"%MX10.0", 'd', 4, ""}};
  for (const auto& e : entries) {
    AliasVariable v;
    v.address = e.address;
    v.kind = e.kind;
    v.sheet = e.sheet;
    v.description = e.comment;
    uses.AddItem(&v, 1);
  }
  const auto name = [](uint16_t sheet) { return sheet == 3 ? std::string("Main") : std::string(); };
  // The query is in lower case and the entries in upper case, so the match must ignore case. %MW11
  // and %MX10.0 have to stay out, which leaves two rows.
  const std::vector<UsageRow> rows = UsageRows(uses, "%mw10", name);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].place, "Main");
  // This entry has sheet 0, for which the name function returns an empty string.
  EXPECT_EQ(rows[1].place, ">TABLE<");
  EXPECT_EQ(rows[1].comment, "table");
  EXPECT_TRUE(UsageRows(uses, "nonsense", name).empty());
}

}  // namespace
