/*
 * Tests of two lookups that turn a numeric code into a text, GetMessageByCode and
 * GetCommonErrorMessageFormatString. Known codes are checked against tables of cases and by spot
 * values, unknown ones against a fallback that spells out the code. The later tests pin how long a
 * returned fallback pointer keeps its text: the next format lookup empties it, while a
 * GetMessageByCode call that finds its code, or lookups on another thread, leave it alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "qzlang/qzlang.h"
#include "qzlang/tests/CodeCases.h"

namespace {

TEST(GetMessageByCode, EveryCodeAnswersItsText) {
  for (const CodeCase& c : kMessageCases) {
    EXPECT_STREQ(GetMessageByCode(c.code), c.text) << "code " << c.code;
  }
}

TEST(GetCommonErrorMessageFormatString, EveryCodeAnswersItsFormat) {
  for (const CodeCase& c : kFormatCases) {
    EXPECT_STREQ(GetCommonErrorMessageFormatString(c.code), c.text) << "code " << c.code;
  }
}

// The BrioBASIC compiler's codes form one run from 20000, each with a text of its own.
TEST(GetCommonErrorMessageFormatString, BrioBasicCodesAnswerTheirTexts) {
  EXPECT_STREQ(GetCommonErrorMessageFormatString(20000), "Undefined identifier <%s>");
  EXPECT_STREQ(GetCommonErrorMessageFormatString(20003), "%s is not supported as a statement");
  std::vector<std::string> texts;
  for (unsigned short code = 20000; code <= 20050; ++code) {
    const std::string text = GetCommonErrorMessageFormatString(code);
    EXPECT_EQ(text.find("UNKNOW ERROR CODE"), std::string::npos) << code;
    // Counted before this text is added, so that a code never matches itself; the std::string
    // elements make it compare characters, not addresses.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), text), 0) << code << " " << text;
    texts.push_back(text);
  }
  EXPECT_STREQ(GetCommonErrorMessageFormatString(20051), "***** UNKNOW ERROR CODE <20051> *****");
}

// The invalid-variable-identifier format: identifier, quoted component, then the
// reference coordinates, exactly four conversions in this order.
TEST(GetCommonErrorMessageFormatString, InvalidVariableIdentifierFormat) {
  const std::string f = GetCommonErrorMessageFormatString(758);
  const auto ident = f.find("%s");
  // Searched with its quotes: were the unquoted %s missing, ident would land one character after
  // comp, inside the quotes, and the order check below would fail.
  const auto comp = f.find("\"%s\"");
  const auto coords = f.find("ref coord %d,%d");
  ASSERT_NE(ident, std::string::npos);
  ASSERT_NE(comp, std::string::npos);
  ASSERT_NE(coords, std::string::npos);
  EXPECT_LT(ident, comp);
  EXPECT_LT(comp, coords);
  // One percent sign each for the plain and the quoted %s, two for %d,%d.
  EXPECT_EQ(std::count(f.begin(), f.end(), '%'), 4);
}

TEST(GetMessageByCode, SharedTextsShareOnePointer) {
  // EXPECT_EQ on two const char* compares addresses, so equal texts kept at two addresses would
  // fail here.
  EXPECT_EQ(GetMessageByCode(3001), GetMessageByCode(3020));
  EXPECT_EQ(GetMessageByCode(3001), GetMessageByCode(3030));
  EXPECT_EQ(GetMessageByCode(3021), GetMessageByCode(3081));
  EXPECT_EQ(GetMessageByCode(3011), GetMessageByCode(3015));
}

TEST(MessageTexts, UnknownCodesGiveTheFallbacks) {
  struct Case {
    const char* (*lookup)(unsigned short);
    unsigned short code;
    const char* text;
  } const cases[] = {
      {GetMessageByCode, 0, "***** MISSING MESSAGE CODE=0 *****"},
      {GetMessageByCode, 2, "***** MISSING MESSAGE CODE=2 *****"},
      {GetMessageByCode, 3018, "***** MISSING MESSAGE CODE=3018 *****"},
      {GetMessageByCode, 65535, "***** MISSING MESSAGE CODE=65535 *****"},
      {GetCommonErrorMessageFormatString, 27, "***** UNKNOW ERROR CODE <27> *****"},
      {GetCommonErrorMessageFormatString, 759, "***** UNKNOW ERROR CODE <759> *****"},
      {GetCommonErrorMessageFormatString, 0, "***** UNKNOW ERROR CODE <0> *****"},
      {GetCommonErrorMessageFormatString, 65001, "***** UNKNOW ERROR CODE <65001> *****"},
  };
  // Each fallback is compared before the next lookup, which may rewrite it.
  for (const Case& c : cases) EXPECT_STREQ(c.lookup(c.code), c.text) << "code " << c.code;
}

TEST(GetCommonErrorMessageFormatString, AnyNextCallEmptiesTheFallback) {
  const char* fallback = GetCommonErrorMessageFormatString(27);
  ASSERT_STREQ(fallback, "***** UNKNOW ERROR CODE <27> *****");
  EXPECT_STREQ(GetCommonErrorMessageFormatString(1), "FBD compiler was not properly initialized");
  EXPECT_STREQ(fallback, "");
}

TEST(GetMessageByCode, KnownCodeLeavesTheFallbackAlone) {
  const char* fallback = GetMessageByCode(2);
  EXPECT_STREQ(GetMessageByCode(3100), "Compiling without errors");
  EXPECT_STREQ(fallback, "***** MISSING MESSAGE CODE=2 *****");
}

TEST(GetMessageByCode, HeaderCodesAreOrdinaryUnsignedCodes) {
  // -535 converts to 65536 - 535 = 65001, which has a text here although the format lookup answers
  // the same number with its fallback.
  EXPECT_STREQ(GetMessageByCode(static_cast<unsigned short>(-535)), "%s File %s line %d pos %d, ");
}

// Fallback texts of different threads never overwrite each other.
TEST(GetMessageByCode, FallbacksOfThreadsStayApart) {
  const char* mine = GetMessageByCode(11);
  std::thread other([] {
    for (unsigned short code = 20000; code < 21000; ++code) GetMessageByCode(code);
  });
  // Joined before the comparison, so that all 1000 lookups have run by then.
  other.join();
  EXPECT_STREQ(mine, "***** MISSING MESSAGE CODE=11 *****");
}

}  // namespace
