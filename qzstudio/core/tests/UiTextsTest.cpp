/*
 * Looks up user interface texts by code under different languages. The language is a shared
 * setting, so each test chooses its own and the fixture puts it back to none afterwards. A lookup
 * can end in three ways: the text, a message naming the missing code and language, or null for
 * languages 1 and 3. Two tests walk the whole 16-bit code range, so an added or changed text can
 * affect their results.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/UiTexts.h"

namespace {

class UiTextsTest : public ::testing::Test {
 protected:
  // The first test expects language 0, so a language left set by another test would break it when
  // the order changes.
  void TearDown() override { SetUiLanguage(kUiLanguageNone); }
};

TEST_F(UiTextsTest, BeforeTheFrameEveryCodeIsMissingInLanguageZero) {
  EXPECT_STREQ(GetUiText(12), "MSG CODE=12 IS MISSING FOR LANGUAGE=0");
  EXPECT_STREQ(GetUiText(kCmdCompileScript), "MSG CODE=32971 IS MISSING FOR LANGUAGE=0");
}

TEST_F(UiTextsTest, EnglishTableHasItsCodesAndTexts) {
  SetUiLanguage(kUiLanguageEnglish);
  int codes = 0;
  std::set<std::string> texts;
  // The counter is wider than a code on purpose: a uint16_t would wrap from 0xFFFF to 0 and the
  // loop would never end.
  for (uint32_t code = 0; code <= 0xFFFF; ++code) {
    const std::string text = GetUiText(static_cast<uint16_t>(code));
    // Only a match at position 0 counts as a miss, so a text with these words further in would
    // still be counted.
    if (text.rfind("MSG CODE=", 0) == 0) continue;
    ++codes;
    texts.insert(text);
  }
  EXPECT_EQ(codes, 317);
  // Fewer texts than codes, because some codes share one: 319 and kCmdChangeIoStatus both give
  // \"Change I/O Status\".
  EXPECT_EQ(texts.size(), 263u);
}

// A label shows a '&' as it is and a menu takes it for a mnemonic: a text that both
// show holds none.
TEST_F(UiTextsTest, NoEnglishTextHoldsAnAmpersand) {
  SetUiLanguage(kUiLanguageEnglish);
  for (uint32_t code = 0; code <= 0xFFFF; ++code) {
    const std::string text = GetUiText(static_cast<uint16_t>(code));
    EXPECT_EQ(text.find('&'), std::string::npos) << code << ": " << text;
  }
}

TEST_F(UiTextsTest, EnglishTextsAsListed) {
  SetUiLanguage(kUiLanguageEnglish);
  const struct {
    uint16_t code;
    const char* text;
  } cases[] = {
      {12, "Text Properties"},
      {319, "Change I/O Status"},
      {kCmdChangeIoStatus, "Change I/O Status"},
      {320, "Change I/O Type"},
      {kCmdChangeIoType, "Change I/O Type"},
      {58, " LAN Configuration "},
      {445,
       "NOTES:\n - Use <CRTL>+<ENTER> to insert new lines in the below text.\n   This combination of buttons acts "
       "like a carriage return"},
      {621, "Duplicated variable names was detected,please select a merging option"},
      {807, "Address is in the form\n% [ I | Q | M ] [ X | W ] a.b.c"},
      {kCmdNewScript, "New BrioBASIC Script"},
      {86, "Yes"},
      {87, "No"},
      {1297, "Backup archive folder"},
      {kCmdOpenDocumentMenu, "Open Document"},
  };
  for (const auto& c : cases) EXPECT_STREQ(GetUiText(c.code), c.text) << c.code;
}

TEST_F(UiTextsTest, MissesNameTheCodeAndLanguageAndShareTheBuffer) {
  SetUiLanguage(kUiLanguageEnglish);
  for (uint16_t code : {49, 543, 62100}) {
    EXPECT_EQ(std::string(GetUiText(code)), "MSG CODE=" + std::to_string(code) + " IS MISSING FOR LANGUAGE=2");
  }
  // The pointer leads into a buffer that the next miss on the same thread overwrites, so first
  // reads as the message for 49 afterwards. Callers who need the text longer must copy it.
  const char* first = GetUiText(62100);
  GetUiText(49);
  EXPECT_STREQ(first, "MSG CODE=49 IS MISSING FOR LANGUAGE=2");
  std::thread([] { GetUiText(543); }).join();  // each thread has its own buffer
  EXPECT_STREQ(first, "MSG CODE=49 IS MISSING FOR LANGUAGE=2");
}

TEST_F(UiTextsTest, LanguagesOneAndThreeHaveNoTexts) {
  for (uint8_t language : {1, 3}) {
    SetUiLanguage(language);
    EXPECT_EQ(GetUiText(12), nullptr);
    // Even a code that English lacks gives null here and not the missing message, so callers can't
    // count on a text in these languages.
    EXPECT_EQ(GetUiText(62100), nullptr);
  }
  SetUiLanguage(4);
  EXPECT_STREQ(GetUiText(12), "MSG CODE=12 IS MISSING FOR LANGUAGE=4");
}

}  // namespace
