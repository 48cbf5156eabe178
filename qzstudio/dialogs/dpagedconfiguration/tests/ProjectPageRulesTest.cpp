// The rules of the sheet's board, PWM and MODBUS pages without a window: the boards
// offered and the list's search, the PWM choices and the pair the board cannot run,
// the typed MODBUS numbers with their minimums and refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qzstudio/dialogs/dpagedconfiguration/ModbusSettings.h"
#include "qzstudio/dialogs/dpagedconfiguration/PwmParameters.h"
#include "qzstudio/dialogs/dpagedconfiguration/TargetBoardTable.h"

namespace {

TEST(TargetBoardTable, BoardsInListOrderAndExactLookup) {
  ASSERT_EQ(TargetBoardTable().size(), 2u);
  EXPECT_STREQ(TargetBoardTable()[0].name, "Kestrel");
  EXPECT_EQ(TargetBoardTable()[0].picture, 967);
  // The lookup returns null for an unknown name, so this has to stop the test before the pointer
  // is used.
  ASSERT_NE(TargetBoardTable_Lookup("Osprey"), nullptr);
  EXPECT_EQ(TargetBoardTable_Lookup("Osprey")->picture, 978);
  // A backward search from position 0 can only match at the very start, so a result of 0 means the
  // description begins with this text.
  EXPECT_EQ(std::string(TargetBoardTable_Lookup("Osprey")->description).rfind("Quenby IV Development Board\r\n", 0),
            0u);
  EXPECT_EQ(TargetBoardTable_Lookup("osprey"), nullptr) << "case-sensitive";
  EXPECT_EQ(TargetBoardTable_Lookup(""), nullptr);
}

TEST(TargetBoardTable, PrefixSearchStartsAfterTheFirstItemAndWraps) {
  const std::vector<std::string> items = {"Kestrel", "Osprey", "Kite"};
  // The search looks at items 1 and 2 and then at item 0, ignoring case, unlike the exact lookup
  // above. The typed text must be the beginning of an item and not the reverse, so "Ospreys" finds
  // nothing, and an empty text matches no item either.
  const struct {
    const char* text;
    int found;
  } cases[] = {
      {"osprey", 1}, {"OSP", 1}, {"K", 2},  // after item 0: "Kite" before "Kestrel"
      {"kes", 0},                           // wrapped round to item 0
      {"Heron", -1}, {"", -1},   {"Ospreys", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(FindItemByPrefix(items, c.text), c.found) << c.text;
  EXPECT_EQ(FindItemByPrefix({}, "K"), -1);
}

TEST(PwmParameters, StoredRecordsShownAndUnsupportedPairs) {
  using namespace pwm_parameters;
  EXPECT_EQ(FrequencyChoices().front(), (std::pair<std::string, int32_t>{"100 Hz", 100}));
  EXPECT_EQ(FrequencyChoices().back(), (std::pair<std::string, int32_t>{"100 KHz", 100000}));
  EXPECT_EQ(StepsChoices()[3], (std::pair<std::string, int32_t>{"512 Steps", 512}));
  // The zeros are not among the choices, so the record is shown with the smallest values, 100 Hz
  // and 64 steps; a stored pair like 25000 and 256 passes unchanged.
  const PwmRecord zero = Shown({0, 0});
  EXPECT_EQ(zero.frequency, 100);
  EXPECT_EQ(zero.steps, 64);
  EXPECT_EQ(Shown({25000, 256}).frequency, 25000);
  // A pair is refused when the frequency is below 1000 and the steps are below 512. Reaching
  // either limit is enough: 100/512 and 1000/64 pass, while 999/511 falls just short of both.
  const struct {
    int32_t frequency, steps;
    bool supported;
  } cases[] = {{100, 64, false}, {100, 256, false}, {100, 512, true}, {100, 1024, true},
               {1000, 64, true}, {999, 511, false}, {0, 0, false},    {100000, 64, true}};
  for (const auto& c : cases) EXPECT_EQ(Supported(c.frequency, c.steps), c.supported) << c.frequency << "/" << c.steps;
}

TEST(ModbusSettings, TypedNumbersMinimumsAndRefusals) {
  using namespace modbus_settings;
  // Leading blanks and a sign are accepted, and reading stops at the first character that is no
  // digit. A text without leading digits gives 0.
  const struct {
    const char* text;
    int64_t value;
  } numbers[] = {{"20", 20}, {"  +70", 70}, {"-5", -5}, {"12ms", 12}, {"", 0}, {"x1", 0}};
  for (const auto& n : numbers) EXPECT_EQ(ReadNumber(n.text), n.value) << n.text;
  // The value must not wrap into the valid range, or the check for timings above 65535 would let
  // it through.
  EXPECT_GT(ReadNumber("99999999999999999999"), 65535) << "a huge number stays huge";
  // Timing raises a value to its minimum, 20 to 50 here, and leaves larger ones as they are. Too
  // large a number is refused by Problem.
  EXPECT_EQ(Timing(20, kMinByteToByte), 50);
  EXPECT_EQ(Timing(70, kMinEndOfFrame), 100);
  EXPECT_EQ(Timing(-3, kMinEndOfFrame), 100);
  EXPECT_EQ(Timing(65535, kMinEndOfFrame), 65535);

  // With the first field false the address check is skipped, but the timings are still checked, as
  // the last row shows.
  const struct {
    TypedNumbers typed;
    const char* problem;
  } cases[] = {
      {{true, "1", "100", "250"}, ""},
      {{true, "247", "65535", "65535"}, ""},
      {{true, "300", "100", "250"}, "The Station Address must be a number from 1 to 247"},
      {{true, "0", "100", "250"}, "The Station Address must be a number from 1 to 247"},
      {{false, "0", "100", "250"}, ""},  // the address cannot be edited with the kernel off
      {{true, "1", "70000", "250"}, "The Byte-To-Byte Timing (BTB) must not be above 65535 ms"},
      {{false, "1", "100", "70000"}, "The End-Of-Frame Timing (EOF) must not be above 65535 ms"},
  };
  for (const auto& c : cases) EXPECT_EQ(Problem(c.typed), c.problem) << c.typed.stationAddress;
}

}  // namespace
