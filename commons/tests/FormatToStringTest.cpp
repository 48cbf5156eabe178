/*
 * Text is built from printf-like formats with typed arguments, one conversion at a time, in a
 * formatter that holds at most 1023 characters. NextPart cuts a format into a literal and a
 * conversion, Format appends the expanded parts, and FormatToString also stores the result in a
 * string object. Tables of formats fix the results, including those of incomplete conversions and
 * missing arguments, and random formats check the length limit. Small tests of the text helpers,
 * the summary record and the little-endian reader follow.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "commons/records/ByteReader.h"
#include "commons/streams/SummaryInfo.h"
#include "commons/text/FormatToString.h"
#include "commons/text/TextServices.h"

namespace {

// Expands a format and checks that the returned pointer is the formatter's own text and that the
// string object holds the same. The result is copied on return, because the formatter ends with
// this function.
std::string Expand(std::string_view format, std::initializer_list<platform::FormatArg> args) {
  StringFormatter formatter;
  kQC_String out;
  const char* text = FormatToString(formatter, out, format, std::span<const platform::FormatArg>(args));
  EXPECT_EQ(text, formatter.GetText());
  EXPECT_STREQ(out.GetSafeString(), text);
  return text;
}

// Arguments are fitted to the conversion: %u keeps the low 32 bits of 0x100000005, which is 5, %c
// keeps the low byte of 0x142, which is 'B', and %f turns the integer 2 into 2.000000. A
// conversion cut off by the end of the format, as in "tail %5", adds nothing.
TEST(FormatToString, ExpandsOneConversionAtATime) {
  struct Case {
    std::string_view format;
    std::initializer_list<platform::FormatArg> args;
    std::string expected;
  } const cases[] = {
      {"Code Size = %d Bytes, Data Size = %d Bytes\n", {1200, 300}, "Code Size = 1200 Bytes, Data Size = 300 Bytes\n"},
      {"%08lX%08lX%08lX%08lX", {0x1234ABCDu, 0, -1, 0xFEDCBA98u}, "1234ABCD00000000FFFFFFFFFEDCBA98"},
      {"Printing page %d of %d\r\nPercentual %d%c", {1, 4, 25, '%'}, "Printing page 1 of 4\r\nPercentual 25%"},
      {"alog%d.txt", {7}, "alog7.txt"},
      {"Backup_%04d%02d%02d_%02d%02d%02d.bak", {2026, 12, 3, 9, 5, 0}, "Backup_20261203_090500.bak"},
      {".2byte %d\n", {-2}, ".2byte -2\n"},
      {"%ld", {-1}, "-1"},
      {"%lu", {-1}, "4294967295"},
      {"%u", {int64_t{0x100000005}}, "5"},  // arguments are 32 bits wide
      {"[%-6s|%6s]", {"ab", "cd"}, "[ab    |    cd]"},
      {"%s", {static_cast<const char*>(nullptr)}, "(null)"},
      {"%5.2f", {3.14159}, " 3.14"},
      {"%f", {2}, "2.000000"},
      {"%c%c", {'A', 0x142}, "AB"},
      {"x%cy%d", {0, 5}, "xy5"},  // a zero character adds nothing and cuts nothing off
      {"no conversions", {}, "no conversions"},
      {"tail %5", {}, "tail "},
      {"%d and %d", {1}, "1 and 0"},            // a missing argument counts as 0
      {"100%% done", {0}, "100% done"},         // the conversion runs on to the 'd' of "done"
      {"[%*d]", {2000000000}, "[2000000000]"},  // one argument: the value, never a width
  };
  for (const auto& c : cases) EXPECT_EQ(Expand(c.format, c.args), c.expected) << c.format;
}

// An empty result replaces the old contents with no buffer at all, while the returned text is
// still a valid empty string. Code that reads GetBuffer must expect null here.
TEST(FormatToString, EmptyResultLeavesTheStringAbsent) {
  StringFormatter formatter;
  kQC_String out("previous");
  EXPECT_STREQ(FormatToString(formatter, out, ""), "");
  EXPECT_EQ(out.GetBuffer(), nullptr);
  FormatToString(formatter, out, "%s", "");
  EXPECT_EQ(out.GetBuffer(), nullptr);
}

// The limit holds for a long argument, a long literal and padding from a width alike.
TEST(FormatToString, ResultIsCutAt1023Characters) {
  const std::string big(3000, 'x');
  EXPECT_EQ(Expand("%s", {big.c_str()}).size(), 1023u);
  EXPECT_EQ(Expand(big, {}).size(), 1023u);
  EXPECT_EQ(Expand("%2000d|", {5}).size(), 1023u);

  StringFormatter formatter;
  formatter.Format("%s", big.c_str());
  // The formatter is already full, so this adds nothing and the length stays as it was.
  formatter.Format("more");
  EXPECT_EQ(formatter.GetLength(), 1023u);
  EXPECT_EQ(std::strlen(formatter.GetText()), 1023u);
}

// Calls add to the text until Clear empties it, so a formatter that is used again keeps its
// earlier text unless it is cleared.
TEST(FormatToString, FormatAppends) {
  StringFormatter formatter;
  EXPECT_STREQ(formatter.GetText(), "");
  formatter.Format("a%d", 1);
  formatter.Format("b%s", "c");
  EXPECT_STREQ(formatter.GetText(), "a1bc");
  formatter.Clear();
  EXPECT_STREQ(formatter.GetText(), "");
}

// Each call moves the position past the part it returns, so repeated calls walk through the
// format. A second percent sign does not end a conversion: "%5%s" runs on to the 's' and counts as
// text.
TEST(StringFormatter, NextPartSplitsLiteralAndConversion) {
  const std::string_view format = "ab%08lXcd%5%s";
  std::size_t position = 0;
  std::string_view literal, conversion;
  EXPECT_EQ(StringFormatter::NextPart(literal, conversion, format, position), StringFormatter::kLong);
  EXPECT_EQ(literal, "ab");
  EXPECT_EQ(conversion, "%08lX");
  EXPECT_EQ(StringFormatter::NextPart(literal, conversion, format, position), StringFormatter::kText);
  EXPECT_EQ(literal, "cd");
  EXPECT_EQ(conversion, "%5%s");
  EXPECT_EQ(position, format.size());
  // At the end of the format the call is harmless and returns an empty literal.
  EXPECT_EQ(StringFormatter::NextPart(literal, conversion, format, position), StringFormatter::kNoConversion);
  EXPECT_EQ(literal, "");

  const struct {
    std::string_view conversion;
    int kind;
  } kinds[] = {{"%d", 2}, {"%u", 3}, {"%X", 3}, {"%s", 4}, {"%f", 5}, {"%c", 6}, {"%lu", 1}, {"%x", 0}};
  // The l prefix decides before the letter: %lu is kind 1 although %u is 3. Lower-case %x gets 0,
  // unlike %X.
  for (const auto& k : kinds) {
    // The position has to go back to 0, since the call before left it at the end of another
    // format.
    position = 0;
    const int kind = StringFormatter::NextPart(literal, conversion, k.conversion, position);
    EXPECT_EQ(kind, k.kind) << k.conversion;
  }
}

// A null text counts as an empty one in length, copy and comparison. The two conversions hand back
// the pointer they were given, so their result lives only as long as the argument.
TEST(TextServices, WrappersAndIdentities) {
  EXPECT_EQ(StrLength("abc"), 3u);
  EXPECT_EQ(StrLength(nullptr), 0u);
  char buffer[8] = "zzzzzzz";
  EXPECT_EQ(StrCopy(buffer, "hi"), buffer);
  EXPECT_STREQ(buffer, "hi");
  EXPECT_STREQ(StrCopy(buffer, nullptr), "");
  EXPECT_EQ(StrCompare("a", "a"), 0);
  EXPECT_LT(StrCompare("a", "b"), 0);
  EXPECT_EQ(StrCompare(nullptr, ""), 0);
  void* block = MemAlloc(16);
  EXPECT_NE(block, nullptr);
  // The block is released with free, so MemAlloc has to take it from the C heap.
  std::free(block);
  EXPECT_EQ(TextToAnsi(buffer), buffer);
  EXPECT_EQ(AnsiToText(buffer), buffer);
}

TEST(TextServices, ClearSummaryInfoEmptiesEveryField) {
  SummaryInfo record;
  // The record is filled with 'x' first, so each empty field found below must have been cleared by
  // the call.
  std::memset(&record, 'x', sizeof record);
  ClearSummaryInfo(&record);
  EXPECT_STREQ(record.company, "");
  EXPECT_STREQ(record.title, "");
  EXPECT_STREQ(record.checkedBy, "");
  EXPECT_STREQ(record.text396, "");
  EXPECT_EQ(record.value408, 0u);
  EXPECT_EQ(record.date, 0u);
  // The offsets are part of the record's layout; adding or resizing a field ahead of them would
  // move them.
  EXPECT_EQ(offsetof(SummaryInfo, section), 192u);
  EXPECT_EQ(offsetof(SummaryInfo, text384), 384u);
  EXPECT_EQ(offsetof(SummaryInfo, date), 412u);
}

// The result is the number of bytes read, by which a caller can advance. Offset 1 is odd, so the
// values can't be read as aligned words: 22 33 gives 0x3322.
TEST(ByteReader, ReadsLittleEndianAtAnyOffset) {
  const uint8_t bytes[] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
  uint16_t w = 0;
  EXPECT_EQ(ByteReader::Get16(&w, bytes, 1), 2);
  EXPECT_EQ(w, 0x3322);
  uint32_t d = 0;
  EXPECT_EQ(ByteReader::Get32(&d, bytes, 1), 4);
  EXPECT_EQ(d, 0x55443322u);
}

// The percent sign appears three times in the alphabet to make conversions frequent. The fixed
// seed repeats the same formats in every run. The arguments include a null text and one of 1500
// characters, longer than the limit.
TEST(FormatToStringFuzz, AnyFormatStaysWithinItsBuffer) {
  static const std::string alphabet = "%%%ldufXscx.-+ #0123456789*hqLz";
  std::mt19937 rng(1104);
  const std::string longText(1500, 't');
  for (int round = 0; round < 20000; ++round) {
    std::string format(rng() % 24, ' ');
    for (char& ch : format) ch = alphabet[rng() % alphabet.size()];
    StringFormatter formatter;
    kQC_String out;
    FormatToString(formatter, out, format, static_cast<int>(rng()), longText.c_str(), 2.5, -1, 'c',
                   static_cast<const char*>(nullptr), 0xFFFFFFFFu);
    ASSERT_LE(formatter.GetLength(), StringFormatter::kMaxText) << format;
    // A longer text than the stated length would mean that the terminator is not where the length
    // says.
    ASSERT_LE(std::strlen(formatter.GetText()), formatter.GetLength()) << format;
  }
}

}  // namespace
