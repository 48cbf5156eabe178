/*
 * Feeds short texts to a literal scanner and compares its result code, value type, number and
 * copied name with fixed expectations. The parameterized table covers single scans, and separate
 * tests cover two scans on one stream, plain word reading and the texts of the result codes. Codes
 * from 1 to 5 name the kind of literal found, and codes from 100 to 112 report a problem. A last
 * test runs random texts to check the bounds of the name buffer and the range of the results.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "commons/text/COStream.h"
#include "commons/text/LiteralScanner.h"
#include "testsupport/ParamName.h"

namespace {

// Bit 28, set in the value of a duration, so the tick count below it has to stay under 2^28 =
// 268435456. 155 days and 8 hours are 268416000 ticks and fit; with 9 hours they are 268488000 and
// give the range error 110.
constexpr int32_t kMarker = 0x10000000;
constexpr std::size_t kNameSize = 64;
constexpr std::size_t kNoName = 0;  // scan without a name buffer

// One scan and its full outcome. The texts are held as plain pointers, so whatever they point to
// must outlive the tests.
struct FactorCase {
  const char* text;
  // Bit 1 reports text left after the literal as 112. With bit 2 added, blanks are skipped before
  // that check: "X " gives 112 under 1, while "X \t" gives 5 under 3.
  unsigned flags;
  std::size_t nameSize;  // 0: no buffer
  // 1 is a boolean, 2 an integer, 4 a duration and 5 an identifier. 112 does not discard what was
  // found before the extra text: "16#FG" still delivers 15, and "X " still delivers the name.
  int result;
  // The smallest class that holds the number: 1 for 0, 1 and the booleans, 2 for -128 to 127, 4
  // for the other 16-bit values and 6 for the other 32-bit values. Durations have 11, and 0 means
  // that no value was found.
  uint16_t type;
  // Durations count ticks of 50 ms with the marker added: 1H30M is 5400 seconds, times 20 is
  // 108000. A remainder below one tick is dropped, so 999 ms are 19 ticks and 49 ms are 0.
  int32_t value;
  const char* name;  // expected buffer content
};

// GoogleTest finds this operator by argument-dependent lookup and prints the case with it when a
// test fails.
std::ostream& operator<<(std::ostream& os, const FactorCase& c) {
  return os << '"' << c.text << "\" flags " << c.flags << " name size " << c.nameSize;
}

class ScanFactorTable : public ::testing::TestWithParam<FactorCase> {};

TEST_P(ScanFactorTable, GivesResultValueAndName) {
  const FactorCase& c = GetParam();
  LiteralScanner scanner;
  COStream stream(c.text);
  // Starts with values no row expects, so a scan that fails has to reset both fields to 0 itself.
  LiteralValue value{99, 99};
  char name[kNameSize];
  // Filled without a terminator, so the scanner must end the name itself, even when it has no name
  // to deliver.
  std::memset(name, 'x', sizeof name);
  const int result = scanner.ScanFactor(&stream, &value, c.flags, c.nameSize ? name : nullptr, c.nameSize);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(value.type, c.type);
  EXPECT_EQ(value.value, c.value);
  if (c.nameSize) {
    EXPECT_STREQ(name, c.name);
  }
}

// The table takes c_str() pointers from these strings, which is why they live at namespace scope.
// The first two straddle the identifier limit: 31 characters pass and 32 give 101, with or without
// a name buffer.
const std::string k31(31, 'A');
const std::string k32(32, 'B');
const std::string k16Digits(16, '1');
const std::string k15Digits(15, '1');

// In a duration the digits after a dot count the next smaller unit and are no decimal fraction:
// T#1.30M is 1 minute and 30 seconds, 1200 + 600 = 1800 ticks, and T#1.12D is a day and 12 hours.
// Units may come in any order, as T#30M1H shows, but not twice. A unit's own limit gives 110, as
// for 60S, 24H or 1000MS. A name that does not fit its buffer still gives 5: "ABCD" needs 5 bytes,
// and with 4 the buffer holds an empty text.
INSTANTIATE_TEST_SUITE_P(
    LiteralScanner, ScanFactorTable,
    ::testing::Values(
        // Booleans, case-insensitive.
        FactorCase{"TRUE", 0, kNameSize, 1, 1, 1, ""}, FactorCase{"true", 0, kNameSize, 1, 1, 1, ""},
        FactorCase{"False", 0, kNameSize, 1, 1, 0, ""}, FactorCase{"TRUEX", 0, kNameSize, 5, 0, 0, "TRUEX"},
        FactorCase{"TRUE_X", 1, kNameSize, 112, 1, 1, ""},
        // Decimal integers and their size classes.
        FactorCase{"0", 0, kNameSize, 2, 1, 0, ""}, FactorCase{"1", 0, kNameSize, 2, 1, 1, ""},
        FactorCase{"2", 0, kNameSize, 2, 2, 2, ""}, FactorCase{"127", 0, kNameSize, 2, 2, 127, ""},
        FactorCase{"128", 0, kNameSize, 2, 4, 128, ""}, FactorCase{"-1", 0, kNameSize, 2, 2, -1, ""},
        FactorCase{"-128", 0, kNameSize, 2, 2, -128, ""}, FactorCase{"-129", 0, kNameSize, 2, 4, -129, ""},
        FactorCase{"32767", 0, kNameSize, 2, 4, 32767, ""}, FactorCase{"32768", 0, kNameSize, 2, 6, 32768, ""},
        FactorCase{"-32768", 0, kNameSize, 2, 4, -32768, ""}, FactorCase{"-32769", 0, kNameSize, 2, 6, -32769, ""},
        FactorCase{"+5", 0, kNameSize, 2, 2, 5, ""}, FactorCase{"-+5", 0, kNameSize, 2, 2, -5, ""},
        FactorCase{"+-5", 0, kNameSize, 108, 0, 0, ""}, FactorCase{"-", 0, kNameSize, 108, 0, 0, ""},
        // The signed 32-bit range.
        FactorCase{"2147483647", 0, kNameSize, 2, 6, 2147483647, ""},
        FactorCase{"-2147483648", 0, kNameSize, 2, 6, INT32_MIN, ""},
        FactorCase{"2147483648", 0, kNameSize, 108, 0, 0, ""}, FactorCase{"-2147483649", 0, kNameSize, 108, 0, 0, ""},
        FactorCase{"16#7FFFFFFF", 0, kNameSize, 2, 6, 0x7FFFFFFF, ""},
        FactorCase{"16#80000000", 0, kNameSize, 108, 0, 0, ""},
        FactorCase{"16#8000000000000000", 0, kNameSize, 108, 0, 0, ""},
        FactorCase{"16#FFFFFFFFFFFFFFF", 0, kNameSize, 108, 0, 0, ""},
        // At most 15 digits.
        FactorCase{k15Digits.c_str(), 0, kNameSize, 108, 0, 0, ""},
        FactorCase{k16Digits.c_str(), 0, kNameSize, 108, 0, 0, ""},
        FactorCase{"000000000000042", 0, kNameSize, 2, 2, 42, ""},
        FactorCase{"0000000000000042", 0, kNameSize, 108, 0, 0, ""},
        // Bases and underscores.
        FactorCase{"16#FF", 0, kNameSize, 2, 4, 255, ""}, FactorCase{"16#ff", 0, kNameSize, 2, 4, 255, ""},
        FactorCase{"2#1010_1010", 0, kNameSize, 2, 4, 170, ""}, FactorCase{"8#17", 0, kNameSize, 2, 2, 15, ""},
        FactorCase{"8#19", 0, kNameSize, 108, 0, 0, ""}, FactorCase{"16#_F", 0, kNameSize, 108, 0, 0, ""},
        FactorCase{"16#F__F", 0, kNameSize, 108, 0, 0, ""}, FactorCase{"16#F_", 0, kNameSize, 108, 0, 0, ""},
        FactorCase{"16#FG", 1, kNameSize, 112, 2, 15, ""}, FactorCase{"2#102", 0, kNameSize, 108, 0, 0, ""},
        FactorCase{"3#12", 0, kNameSize, 108, 0, 0, ""}, FactorCase{"10#12", 0, kNameSize, 108, 0, 0, ""},
        FactorCase{"16#", 0, kNameSize, 108, 0, 0, ""}, FactorCase{"1_000", 0, kNameSize, 108, 0, 0, ""},
        FactorCase{"-16#F", 1, kNameSize, 112, 2, -16, ""},
        // REAL literals are refused.
        FactorCase{"12.5", 0, kNameSize, 108, 0, 0, ""}, FactorCase{"1.0E3", 0, kNameSize, 108, 0, 0, ""},
        // Durations of every unit.
        FactorCase{"T#1H30M", 0, kNameSize, 4, 11, kMarker | 108000, ""},
        FactorCase{"t#1h30m", 0, kNameSize, 4, 11, kMarker | 108000, ""},
        FactorCase{"TIME#1H30M", 0, kNameSize, 4, 11, kMarker | 108000, ""},
        FactorCase{"T#1.30M", 0, kNameSize, 4, 11, kMarker | 1800, ""},
        FactorCase{"T#250MS", 0, kNameSize, 4, 11, kMarker | 5, ""},
        FactorCase{"T#49MS", 0, kNameSize, 4, 11, kMarker | 0, ""},
        FactorCase{"T#999MS", 0, kNameSize, 4, 11, kMarker | 19, ""},
        FactorCase{"T#1000MS", 0, kNameSize, 110, 0, 0, ""},
        FactorCase{"T#1.50S", 0, kNameSize, 4, 11, kMarker | 21, ""},
        FactorCase{"T#.5S", 0, kNameSize, 4, 11, kMarker | 1, ""},
        FactorCase{"T#59S", 0, kNameSize, 4, 11, kMarker | 1180, ""}, FactorCase{"T#60S", 0, kNameSize, 110, 0, 0, ""},
        FactorCase{"T#92233720368547759M", 0, kNameSize, 110, 0, 0, ""},
        FactorCase{"T#2.15H", 0, kNameSize, 4, 11, kMarker | (2 * 72000 + 15 * 1200), ""},
        FactorCase{"T#23H", 0, kNameSize, 4, 11, kMarker | (23 * 72000), ""},
        FactorCase{"T#24H", 0, kNameSize, 110, 0, 0, ""},
        FactorCase{"T#1D", 0, kNameSize, 4, 11, kMarker | (24 * 72000), ""},
        FactorCase{"T#1.12D", 0, kNameSize, 4, 11, kMarker | (24 * 72000 + 12 * 72000), ""},
        FactorCase{"T#30M1H", 0, kNameSize, 4, 11, kMarker | 108000, ""},
        FactorCase{"T#1H_30M", 0, kNameSize, 4, 11, kMarker | 108000, ""},
        FactorCase{"T#1D2H3M4S5MS", 0, kNameSize, 4, 11, kMarker | (1728000 + 2 * 72000 + 3 * 1200 + 4 * 20 + 0), ""},
        // Durations at the marker bit: 2^28 ticks are about 155.3 days.
        FactorCase{"T#155D", 0, kNameSize, 4, 11, kMarker | (155 * 1728000), ""},
        FactorCase{"T#156D", 0, kNameSize, 110, 0, 0, ""},
        FactorCase{"T#155D8H", 0, kNameSize, 4, 11, kMarker | (155 * 1728000 + 8 * 72000), ""},
        FactorCase{"T#155D9H", 0, kNameSize, 110, 0, 0, ""}, FactorCase{"T#2000D", 0, kNameSize, 110, 0, 0, ""},
        FactorCase{"T#2001D", 0, kNameSize, 110, 0, 0, ""},
        // Malformed durations.
        FactorCase{"T#1H1H", 0, kNameSize, 109, 0, 0, ""}, FactorCase{"T#5", 0, kNameSize, 111, 0, 0, ""},
        FactorCase{"T#5X", 0, kNameSize, 111, 0, 0, ""}, FactorCase{"T#5MSS", 0, kNameSize, 111, 0, 0, ""},
        FactorCase{"T#1H 30M", 0, kNameSize, 109, 0, 0, ""}, FactorCase{"T#", 0, kNameSize, 109, 0, 0, ""},
        FactorCase{"T#X", 0, kNameSize, 5, 0, 0, "T"}, FactorCase{"T#+1S", 0, kNameSize, 109, 0, 0, ""},
        FactorCase{"T#1.2.3S", 0, kNameSize, 109, 0, 0, ""}, FactorCase{"T#1.234S", 0, kNameSize, 109, 0, 0, ""},
        FactorCase{"T#1_0S", 0, kNameSize, 109, 0, 0, ""}, FactorCase{"T#1H.5M", 0, kNameSize, 109, 0, 0, ""},
        FactorCase{"T#-1S", 0, kNameSize, 109, 0, 0, ""},
        FactorCase{"T#11111111111111111S", 0, kNameSize, 110, 0, 0, ""},
        FactorCase{"T#111111111111111111S", 0, kNameSize, 109, 0, 0, ""},
        // Date and time-of-day prefixes are not literals.
        FactorCase{"D#2020-01-01", 1, kNameSize, 112, 0, 0, "D"},
        FactorCase{"TOD#12:00", 1, kNameSize, 112, 0, 0, "TOD"}, FactorCase{"DT#2020", 1, kNameSize, 112, 0, 0, "DT"},
        FactorCase{"DATE#2020", 0, kNameSize, 5, 0, 0, "DATE"},
        // Identifiers, with and without a name buffer.
        FactorCase{"Motor_1", 0, kNameSize, 5, 0, 0, "Motor_1"}, FactorCase{"_x", 0, kNameSize, 5, 0, 0, "_x"},
        FactorCase{"MS", 0, kNameSize, 5, 0, 0, "MS"}, FactorCase{"Motor_1", 0, kNoName, 100, 0, 0, ""},
        FactorCase{k31.c_str(), 0, kNameSize, 5, 0, 0, k31.c_str()},
        FactorCase{k32.c_str(), 0, kNameSize, 101, 0, 0, ""}, FactorCase{k32.c_str(), 0, kNoName, 101, 0, 0, ""},
        // The name is copied only when it fits with its terminator.
        FactorCase{"ABCD", 0, 4, 5, 0, 0, ""}, FactorCase{"ABCD", 0, 5, 5, 0, 0, "ABCD"},
        // Blanks and the end of the text.
        FactorCase{"", 0, kNameSize, 100, 0, 0, ""}, FactorCase{" X", 0, kNameSize, 100, 0, 0, ""},
        FactorCase{" X", 1, kNameSize, 112, 0, 0, ""}, FactorCase{"X ", 1, kNameSize, 112, 0, 0, "X"},
        FactorCase{"X \t", 3, kNameSize, 5, 0, 0, "X"}, FactorCase{"42 ", 3, kNameSize, 2, 2, 42, ""},
        FactorCase{"42 x", 3, kNameSize, 112, 2, 42, ""}, FactorCase{"%IX0.1", 0, kNameSize, 100, 0, 0, ""},
        FactorCase{"1X", 1, kNameSize, 112, 1, 1, ""}),
    [](const ::testing::TestParamInfo<FactorCase>& info) { return qztest::ParamName(info.param.text, info.index); });

TEST(LiteralScanner, ScanFactorRestartsOnTheStreamsCurrentPosition) {
  LiteralScanner scanner;
  COStream stream("12 T#1S");
  LiteralValue value;
  // Skipping blanks moves the stream past the space after 12. Without it the next scan would start
  // on a blank, where no factor is found.
  EXPECT_EQ(scanner.ScanFactor(&stream, &value, LiteralScanner::kSkipBlanks, nullptr, 0), 2);
  EXPECT_EQ(value.value, 12);
  EXPECT_EQ(scanner.ScanFactor(&stream, &value, LiteralScanner::kMustEnd, nullptr, 0), 4);
  // One second is 20 ticks of 50 ms.
  EXPECT_EQ(value.value, kMarker | 20);
}

struct WordCase {
  const char* text;
  bool keepCase;
  // Selects the characters that continue a word. Row 6 takes letters, digits and underscores; row
  // 0 stops at the digit of "ab1".
  int row;
  bool mustEnd;
  // A word that reaches this length is answered with 101, although all its characters are stored:
  // with 64, the longest accepted word has 63.
  int maximum;
  int result;
  const char* word;
};

TEST(LiteralScanner, ReadWordTakesTheFirstCharacterUnchecked) {
  const std::string k64(64, 'A');
  const std::string k63(63, 'A');
  const WordCase cases[] = {
      {"MOTOR_1", true, 6, true, 64, 0, "MOTOR_1"},
      {"-X", true, 6, true, 64, 0, "-X"},
      {"MOTOR 1", true, 6, true, 64, 112, "MOTOR"},
      {"MOTOR 1", true, 6, false, 64, 0, "MOTOR"},
      {"", true, 6, true, 64, 0, ""},
      {k64.c_str(), true, 6, true, 64, 101, k64.c_str()},
      {k63.c_str(), true, 6, true, 64, 0, k63.c_str()},
      {"motor", false, 6, true, 64, 0, "MOTOR"},
      {"motor", true, 6, true, 64, 0, "motor"},
      {"ab1", true, 0, true, 64, 112, "ab"},
  };
  LiteralScanner scanner;
  for (const WordCase& c : cases) {
    COStream stream(c.text);
    // One byte more than the maximum, because a word of full length is still followed by its
    // terminator.
    std::vector<char> word(c.maximum + 1, 'x');
    EXPECT_EQ(scanner.ReadWord(&stream, word.data(), c.keepCase, c.row, c.mustEnd, c.maximum), c.result) << c.text;
    EXPECT_STREQ(word.data(), c.word) << c.text;
  }
}

TEST(LiteralScanner, ResultTextsAndCodes) {
  // 101 and 107 share one text, so the text alone does not identify the code.
  const std::pair<int, const char*> texts[] = {
      {100, "NO FACTOR"},
      {101, "IDENTIFIER TOO LONG"},
      {102, "NUMBER TOO LONG"},
      {103, "MORE THAN A DOT IN NUMBER"},
      {104, "TOO MANY FRACTIONALS"},
      {105, "FRACTIONALS NOT ALLOWED"},
      {106, "INVALID DIGIT FOR THE SELECTED BASE"},
      {107, "IDENTIFIER TOO LONG"},
      {108, "INVALID NUMBER"},
      {109, "SYNTAX ERROR IN TIME LITERAL"},
      {110, "RANGE ERROR IN TIME LITERAL"},
      {111, "INVALID SUFFIX FOR TIME LITERAL"},
      {112, "EXTRA CHARACTERS AFTER FACTOR"},
  };
  for (const auto& [code, text] : texts) {
    char buffer[64] = "untouched";
    EXPECT_EQ(LiteralScanner::ResultText(code, buffer, sizeof buffer), code);
    EXPECT_STREQ(buffer, text);
  }
  // Codes without a text, successes among them, come back unchanged and leave the buffer as it
  // was.
  for (int code : {0, 1, 5, 99, 113}) {
    char buffer[64] = "untouched";
    EXPECT_EQ(LiteralScanner::ResultText(code, buffer, sizeof buffer), code);
    EXPECT_STREQ(buffer, "untouched");
  }
  // A short buffer gets a cut text with its terminator: 7 bytes hold 6 characters of "INVALID
  // NUMBER".
  char small[7];
  LiteralScanner::ResultText(108, small, sizeof small);
  EXPECT_STREQ(small, "INVALI");
}

// Random texts from the scanner's alphabet never make it read past the text or
// write past the name buffer (checked under the sanitizers).
TEST(LiteralScanner, SurvivesRandomTexts) {
  const std::string alphabet = "0123456789ABCDEFHMSTabcdefhmst#_.-+ \tXYZ%:";
  // The fixed seed repeats the same texts in each run, so a failure can be reproduced.
  std::mt19937 random(1131);
  LiteralScanner scanner;
  for (int round = 0; round < 200000; ++round) {
    const std::size_t length = random() % 24;
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    const std::size_t nameSize = random() % 8;
    // The element past the announced size is a guard: it must still be 'x' after the scan. With
    // size 0 the scanner gets a null buffer instead.
    std::vector<char> name(nameSize + 1, 'x');
    COStream stream(text.c_str());
    LiteralValue value;
    // The remainder by 4 covers the four combinations of the two flag bits.
    const int result = scanner.ScanFactor(&stream, &value, random() % 4, nameSize ? name.data() : nullptr, nameSize);
    ASSERT_TRUE((result >= 1 && result <= 5) || (result >= 100 && result <= 112)) << text;
    ASSERT_EQ(name[nameSize], 'x') << text;
    if (result == 4) {
      ASSERT_TRUE(value.value & kMarker) << text;
    }
  }
}

}  // namespace
