/*
 * Checks which typed characters InPlaceTextCheck lets into a text and whether the text that
 * results counts as valid. The first test runs a table with a fresh check for each row; the second
 * keeps one check and feeds it a text that grows by each character. In both, Screen comes first,
 * and the verdict and colours are read after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "qzstudio/controls/grid/InPlaceTextCheck.h"

namespace {

using Kind = InPlaceTextCheck::Kind;

// The two results are independent: "%I" plus 'A' is accepted yet invalid, while "%IX0.1" plus 'A'
// is refused and the verdict stays valid.
struct Case {
  Kind kind;
  std::string allowed;
  std::string text;
  char character;
  bool accepted;
  bool valid;
};

TEST(InPlaceTextCheck, ScreensACharacterAgainstTheTextAndColoursTheResult) {
  // With 63 characters present, one more is accepted but invalid; the row with 62 present reaches
  // 63 and is still valid.
  const std::string longName(63, 'a');
  const Case cases[] = {
      // Free text: the column's set, else letters, digits and the underscore.
      {Kind::kText, "", "ab", 'c', true, true},
      {Kind::kText, "", "ab", '_', true, true},
      {Kind::kText, "", "ab", ' ', false, true},
      {Kind::kText, "", "ab", '.', false, true},
      {Kind::kText, "", "ab", '\t', false, true},
      {Kind::kText, "", "ab", '\r', false, true},
      {Kind::kText, "0123456789", "12", 'a', false, true},
      {Kind::kText, "0123456789", "12", '7', true, true},
      {Kind::kText, "0123456789", "", 8, true, true},
      // Direct addresses: only colours while the text does not parse.
      {Kind::kDirectAddress, "", "", '%', true, false},
      {Kind::kDirectAddress, "", "%", 'I', true, false},
      {Kind::kDirectAddress, "", "%IX0.", '1', true, true},
      {Kind::kDirectAddress, "", "%IX0.1", 'A', false, true},
      {Kind::kDirectAddress, "", "%I", 'A', true, false},
      {Kind::kDirectAddress, "", "", 8, true, true},
      {Kind::kDirectAddress, "", "%IX0.12", 8, true, true},
      // Identifiers: the scanner's limit and its rules.
      {Kind::kIdentifier, "", "Start", '1', true, true},
      {Kind::kIdentifier, "", "Start", '-', false, true},
      {Kind::kIdentifier, "", "", '1', true, false},
      {Kind::kIdentifier, "", "a_", '_', true, false},
      {Kind::kIdentifier, "", longName, 'a', true, false},
      {Kind::kIdentifier, "", longName.substr(1), 'a', true, true},
  };
  for (const Case& c : cases) {
    InPlaceTextCheck check(c.kind, c.allowed);
    // Printed as a number, because backspace (8) and tab would be unreadable in a failure message.
    EXPECT_EQ(check.Screen(c.character, c.text), c.accepted) << c.text << " + " << int(c.character);
    EXPECT_EQ(check.IsValid(), c.valid) << c.text << " + " << int(c.character);
    EXPECT_EQ(check.Colors(), c.valid ? ide::EditExModel::kValidColors : ide::EditExModel::kErrorColors);
  }
}

TEST(InPlaceTextCheck, AnAddressTypedOneCharacterAtATimeTurnsValidWhenItParses) {
  InPlaceTextCheck check(Kind::kDirectAddress);
  std::string text;
  std::string validity;
  for (char c : std::string("%IX0.1")) {
    // ASSERT stops at the first refusal, so the text never grows by a refused character.
    ASSERT_TRUE(check.Screen(c, text));
    text += c;
    validity += check.IsValid() ? 'v' : 'e';
  }
  EXPECT_EQ(validity.back(), 'v');
  // "%", "%I" and "%IX" must be errors; the verdicts for "%IX0" and "%IX0." are left open.
  EXPECT_EQ(validity.substr(0, 3), "eee");
}

}  // namespace
