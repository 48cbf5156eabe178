/*
 * Checks the C interface of qzcommon: internal-error raising, the common context, message
 * composition, and the second string class. The context is process-wide, so the fixture clears its
 * texts and coordinates before each test that uses it, and swaps in a message handler that records
 * boxes instead of showing them. Composition tests set the context, make a composing call, and
 * compare the text from __qzc_GetLastMessage in full or in part. Tests of the plain value classes
 * run without the fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "qzcommon/qzcommon.h"

namespace {

// Every test starts from an empty context and the message-box switch at 0; the
// message boxes shown while it runs are collected as "title|text".
class CommonServices : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler captures this fixture, so TearDown must put the previous one back before the
    // object is destroyed.
    previousHandler_ = platform::SetMessageHandler([this](const std::string& title, const std::string& text,
                                                          platform::MessageButtons buttons, platform::MessageIcon) {
      shown_.push_back(title + "|" + text);
      // A default answer lets the code that raised the box carry on without a user.
      return platform::DefaultAnswer(buttons);
    });
    __qzc_Init();
    // Null clears each text. The line and position and the last message are not reset, so a test
    // must not count on their starting values.
    for (auto set : {__qzc_SetCommonFileName, __qzc_SetCommonSheetName, __qzc_SetCommonCompName,
                     __qzc_SetCommonReference, __qzc_SetCommonPinName}) {
      set(nullptr);
    }
    SetCoords(0, 0);
  }

  void TearDown() override { platform::SetMessageHandler(previousHandler_); }

  static void SetCoords(uint16_t x, uint16_t y) {
    // The pair's own text stays empty here; the context takes x and y and writes its own.
    QZSheetCoords coords;
    coords.x = x;
    coords.y = y;
    __qzc_SetCommonCoord(&coords);
  }

  static void SetComponentContext() {
    __qzc_SetCommonFileName("plant.fbd");
    __qzc_SetCommonSheetName("Main");
    __qzc_SetCommonCompName("TON");
    // The percent sign is there to show the replacement in the header, where this reads R_1.
    __qzc_SetCommonReference("R%1");
    SetCoords(12, 7);
  }

  std::vector<std::string> shown_;

 private:
  platform::MessageHandler previousHandler_;
};

// ---- Internal-error raising ---------------------------------------------------

TEST_F(CommonServices, RaiseErrorShowsABoxOnlyWhenTheSwitchIsOne) {
  // The values 2 and -1 show that the switch is compared with 1 and not merely tested for nonzero;
  // a null text means that no box is expected.
  struct Case {
    int box;
    const char* shown;
  } const cases[] = {
      {0, nullptr},
      {2, nullptr},
      {-1, nullptr},
      {1, "__qzc_RaiseError|RaiseError: File plclink.cpp, Line 120"},
  };
  for (const Case& c : cases) {
    shown_.clear();
    __qzc_SetRaiseErrorMessageBox(c.box);
    EXPECT_EQ(__qzc_RaiseError(65533, 1, 1, "plclink.cpp", 120), 65533);
    const std::vector<std::string> expected = c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{};
    EXPECT_EQ(shown_, expected) << "switch " << c.box;
  }
}

TEST_F(CommonServices, InitTurnsTheBoxesOff) {
  __qzc_SetRaiseErrorMessageBox(1);
  __qzc_Init();
  EXPECT_EQ(__qzc_RaiseError(7, 0, 0, nullptr, 1), 7);
  EXPECT_TRUE(shown_.empty());
}

// ---- The common context -------------------------------------------------------

TEST(CommonContext, ComponentNameBeforeAnySetIsEmptyNotNull) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: nothing set yet
  EXPECT_EXIT(
      {
        const char* name = __qzc_GetCommonCompName();
        std::exit(name && *name == '\0' ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(CommonServices, ComponentNameReadsBackAndEmptyMeansAbsent) {
  __qzc_SetCommonCompName("CTU");
  EXPECT_STREQ(__qzc_GetCommonCompName(), "CTU");
  __qzc_SetCommonCompName("");
  ASSERT_NE(__qzc_GetCommonCompName(), nullptr);
  EXPECT_STREQ(__qzc_GetCommonCompName(), "");
}

// The widest pair takes 5 + 1 + 5 = 11 characters and the terminator, which fills the 12-byte
// field exactly. 40000 lies above the signed 16-bit range, so a signed conversion would show as
// -25536.
TEST(QZSheetCoordsTest, TextHoldsAnyPairOfSixteenBitValues) {
  struct Case {
    uint16_t x, y;
    const char* text;
  } const cases[] = {
      {12, 7, "12,7"}, {999, 99, "999,99"}, {0, 0, "0,0"}, {65535, 65535, "65535,65535"}, {40000, 3, "40000,3"},
  };
  for (const Case& c : cases) {
    QZSheetCoords coords;
    coords.Set(c.x, c.y);
    EXPECT_STREQ(coords.GetText(), c.text);
    EXPECT_EQ(coords.x, c.x);
    EXPECT_EQ(coords.y, c.y);
  }
}

// The constructor does not format the pair, so the text is empty and not "0,0" until Set or
// UpdateText runs.
TEST(QZSheetCoordsTest, NewPairIsZeroWithEmptyText) {
  const QZSheetCoords coords;
  EXPECT_EQ(coords.x, 0);
  EXPECT_EQ(coords.y, 0);
  EXPECT_STREQ(coords.GetText(), "");
}

// ---- Warning and error composition --------------------------------------------

TEST_F(CommonServices, WarningHeaderComesFromTheContext) {
  SetComponentContext();
  EXPECT_EQ(__qzc_WarningPush(QZC_FLAG_HEADER, 350, "Preset"), 350);
  EXPECT_STREQ(__qzc_GetLastMessage(),
               "File plant.fbd Sheet Main coord 12,7 component TON ref=R_1, parameter Preset previously present in "
               "saved file is not present in current library definition, probable library version mismatch");
}

TEST_F(CommonServices, LargestCoordinatesReachTheHeader) {
  SetCoords(65535, 65535);
  // Code 7999 has an empty text, which leaves the header alone to compare. The cleared names
  // expand to nothing and leave their surrounding spaces, hence the double blanks.
  __qzc_WarningPush(QZC_FLAG_HEADER, 7999);
  EXPECT_STREQ(__qzc_GetLastMessage(), "File  Sheet  coord 65535,65535 component  ref=, ");
}

TEST_F(CommonServices, WarningWithoutHeaderIsTheTextAlone) {
  // The context is filled on purpose, to show that none of it enters a text composed without the
  // header flag.
  SetComponentContext();
  EXPECT_EQ(__qzc_WarningPush(0, 350, "X"), 350);
  EXPECT_STREQ(__qzc_GetLastMessage(),
               "parameter X previously present in saved file is not present in current library definition, "
               "probable library version mismatch");
}

TEST_F(CommonServices, ErrorHeaderNamesTagCodeFileLineAndPosition) {
  SetComponentContext();
  __qzc_SetLineAndPos(14, 3);  // stored only; the header takes the call's line and position
  EXPECT_EQ(__qzc_ErrorPush_LinePos(QZC_FLAG_HEADER, 41, 9, "NET", 4004), 4004);
  EXPECT_STREQ(__qzc_GetLastMessage(), "NET4004 File plant.fbd line 41 pos 9, Invalid address syntax");
  EXPECT_EQ(__qzc_ErrorPush_LinePos(0, 41, 9, "NET", 4004), 4004);
  EXPECT_STREQ(__qzc_GetLastMessage(), "Invalid address syntax");
}

TEST_F(CommonServices, ComposedTextIsOneLineWithItsArguments) {
  // Line breaks of the format are dropped and no blank takes their place, so "COMPILING" and
  // "Browse" run together.
  EXPECT_EQ(__qzc_WarningPush(0, 3101), 3101);
  EXPECT_STREQ(__qzc_GetLastMessage(),
               "ERRORS IN COMPILINGBrowse the message windowthen locate and correct the errorsfollowing the written "
               "indications");
  // Characters reach a variable argument list promoted to int, which is what the formatter's c
  // conversion has to take back.
  __qzc_WarningPush(0, 1, 'x', 'y');
  EXPECT_STREQ(__qzc_GetLastMessage(), "expected a 'x', found a 'y'");
  __qzc_WarningPush(0, 3071, "10.0.0.7");
  EXPECT_STREQ(__qzc_GetLastMessage(), "Ethernet host <10.0.0.7> is unreachable ...");
  // The error header's own text is composed here as an ordinary code, with its arguments given
  // directly. -5 needs a signed conversion, and 60000 would turn negative if it were cut to a
  // signed 16 bits.
  __qzc_WarningPush(0, 65001, "BBA0003", "pump.bas", -5, 60000);
  EXPECT_STREQ(__qzc_GetLastMessage(), "BBA0003 File pump.bas line -5 pos 60000, ");
}

TEST_F(CommonServices, UnknownCodeComposesTheFallbackText) {
  // MessageCodes.h lists 12 among the diagram compiler's formats, but the composing calls do not
  // answer from those, so the fallback naming the code appears.
  EXPECT_EQ(__qzc_WarningPush(0, 12), 12);
  EXPECT_STREQ(__qzc_GetLastMessage(), "***** MISSING MESSAGE CODE=12 *****");
}

TEST_F(CommonServices, ArgumentTextsKeepTheirLineFeeds) {
  __qzc_WarningPush(0, 350, "a\nb");
  // Line feeds are dropped from the format's literal runs only; an argument is copied as it is.
  // The 13 characters are "parameter " with 10 and the argument with 3.
  EXPECT_EQ(std::string(__qzc_GetLastMessage()).substr(0, 13), "parameter a\nb");
}

TEST_F(CommonServices, ErrorHeaderOfANullTagIsTheCodeAlone) {
  // A null tag adds nothing before the number, and 7999 again supplies no text after the header's
  // closing comma and blank.
  __qzc_ErrorPush_LinePos(QZC_FLAG_HEADER, 1, 2, nullptr, 7999);
  EXPECT_STREQ(__qzc_GetLastMessage(), "7999 File  line 1 pos 2, ");
}

// ---- The string class under its second name -----------------------------------

TEST(kQC_String_ATest, BehavesAsTheStringClass) {
  kQC_String_A a;
  // An empty string holds no buffer at all, so GetBuffer gives null while GetSafeString is the one
  // to use for printing; assigning "" below returns to this state.
  EXPECT_EQ(a.GetBuffer(), nullptr);
  a = "abc";
  // The total length counts the terminator: 3 + 1 = 4.
  EXPECT_EQ(a.GetTotalLength(), 4);
  // The operator appends to its left operand in place, so the discarded result is intended and a
  // itself becomes "abcdef".
  a + "def";
  EXPECT_STREQ(a.GetSafeString(), "abcdef");
  a = "";
  EXPECT_EQ(a.GetBuffer(), nullptr);

  kQC_String plain("xyz");
  EXPECT_EQ(a.Copy(&plain), 1);
  EXPECT_STREQ(a.GetSafeString(), "xyz");
  kQC_String_A copy(a);
  EXPECT_EQ(copy == plain, 1);
  // The cast picks the overload for C strings; Copy answers 0 for a null source, against 1 for the
  // copy above.
  EXPECT_EQ(a.Copy(static_cast<const char*>(nullptr)), 0);
}

}  // namespace
