// Lines written through a cursor into room made for them, and numbers written as the
// formatter's conversions write them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "fbdc/NumberText.h"
#include "fbdc/TextCursor.h"
#include "platform/Format.h"

namespace {

// A line appended whole holds its pieces and nothing of the room made for them: a
// stored text shows up to its zero, a column pads its number or text or is kept whole
// when it is wider, and the text before the line is kept.
TEST(TextCursor, ALineAppendedWholeKeepsWhatWasWritten) {
  using Column = TextCursor::Column;
  using HexColumn = TextCursor::HexColumn;
  using TextColumn = TextCursor::TextColumn;
  std::string text = "head|";
  TextCursor::AppendLine(text, "a ", std::string_view("view"), std::string_view(), " ", std::string("stored\0cut", 10),
                         "|", int32_t{-42}, "|", uint16_t{65535}, "|", Column{7, 4}, "|", Column{-123456, 3}, "|",
                         HexColumn{0xBEEF, 8}, "|", HexColumn{0xFFFFFFFF, 2}, "|", TextColumn{"ab", 5}, "|",
                         TextColumn{"longer than five", 5}, "|", TextColumn{std::string_view(), 2}, "\n");
  EXPECT_EQ(text, "head|a view stored|-42|65535|   7|-123456|0000BEEF|FFFFFFFF|   ab|longer than five|  \n");
  TextCursor::AppendLine(text, INT32_MIN);
  EXPECT_EQ(text.substr(text.size() - 11), "-2147483648");
}

// A cursor's lines read as the same lines appended one by one, across many steps of
// room, with lines longer than a step among them and with or without room reserved;
// the text before them is kept and nothing of the room is left behind.
TEST(TextCursor, ACursorWritesWhatLinesAppendedOneByOneWrite) {
  const std::string longText(3000, 'y');
  for (const std::size_t reserved : {0, 100, 100000}) {
    std::string expected = "head|";
    std::string text = expected;
    text.reserve(reserved);
    {
      TextCursor cursor(text);
      for (int32_t k = 0; k < 400; ++k) {
        const std::string_view piece = k % 97 == 0 ? std::string_view(longText) : std::string_view("piece");
        cursor.Line("line ", k, " ", piece, TextCursor::Column{-k, 6}, "\n");
        TextCursor::AppendLine(expected, "line ", k, " ", piece, TextCursor::Column{-k, 6}, "\n");
      }
    }
    EXPECT_EQ(text, expected) << reserved;
  }
  std::string untouched = "kept";
  { TextCursor cursor(untouched); }
  EXPECT_EQ(untouched, "kept");
}

// Blocks written over one kept text, shorter and longer than the one before (longer
// than the text and than a step of room among them), each read as its lines appended
// to an empty text: the block is the text's first Size() characters, the text never
// shrinks, and what stands behind a block is left as the longer one before wrote it.
TEST(TextCursor, BlocksWrittenOverAKeptTextReadAsTheirLines) {
  const std::string longText(3000, 'z');
  std::string text;
  std::size_t longest = 0;
  for (const int lines : {3, 1, 0, 40, 2, 5}) {
    std::string expected;
    std::size_t size = 0;
    {
      TextCursor cursor(text, TextCursor::Overwrite{});
      for (int32_t k = 0; k < lines; ++k) {
        const std::string_view piece = k == 30 ? std::string_view(longText) : std::string_view("block");
        cursor.Line("line ", k, " ", piece, TextCursor::Held{longText.substr(0, static_cast<std::size_t>(k))}, "\n");
        TextCursor::AppendLine(expected, "line ", k, " ", piece, longText.substr(0, static_cast<std::size_t>(k)), "\n");
      }
      size = cursor.Size();
    }
    ASSERT_EQ(size, expected.size()) << lines;
    EXPECT_EQ(text.substr(0, size), expected) << lines;
    EXPECT_GE(text.size(), std::max(size, longest)) << lines;
    longest = std::max(longest, text.size());
  }
  std::string kept = "before";
  {
    TextCursor cursor(kept, TextCursor::Overwrite{});
    cursor.Line("ab");
    EXPECT_EQ(cursor.Size(), 2u);
  }
  EXPECT_EQ(kept, "abfore");
}

// A text of any length up to a few blocks shows whole between its neighbours, none of
// its characters moved or dropped and nothing written past it.
TEST(TextCursor, ATextOfAnyLengthShowsWhole) {
  std::string source;
  for (int k = 0; k < 80; ++k) source += static_cast<char>('!' + k);
  for (std::size_t length = 0; length <= source.size(); ++length) {
    std::string text = "head|";
    TextCursor::AppendLine(text, "<", std::string_view(source.data(), length), ">");
    EXPECT_EQ(text, "head|<" + source.substr(0, length) + ">") << length;
  }
}

// Pieces and columns far longer than a number's room are written whole and nothing
// is written past the text.
TEST(TextCursor, LongPiecesAreWrittenWhole) {
  const std::string longText(5000, 'x');
  std::string text = "head|";
  TextCursor::AppendLine(text, "fixed ", longText, "|", int32_t{-42}, "|", TextCursor::Column{7, 300}, "|",
                         TextCursor::Column{INT32_MIN, 40}, "|", TextCursor::HexColumn{0xBEEF, 0}, "|",
                         TextCursor::HexColumn{0xBEEF, 50}, "|", TextCursor::TextColumn{"ab", 400}, "\n");
  EXPECT_EQ(text, "head|fixed " + longText + "|-42|" + std::string(299, ' ') + "7|" + std::string(29, ' ') +
                      "-2147483648|BEEF|" + std::string(46, '0') + "BEEF|" + std::string(398, ' ') + "ab\n");
}

// A held text shows whole and nothing past it: of every length either side of its
// fixed copy, short in its own room or in room left from a longer text, as the last
// piece of a line, before a one-character piece and before none at the cursor's end,
// over many steps of room.
TEST(TextCursor, AHeldTextShowsWholeAndNothingPastIt) {
  std::vector<std::string> names;
  for (std::size_t length = 0; length <= 40; ++length) {
    names.emplace_back(length, static_cast<char>('a' + length % 26));
    std::string shortened(200, '#');
    shortened.assign(length, static_cast<char>('A' + length % 26));
    names.push_back(shortened);
  }
  for (const int lines : {1, 97, 3000}) {
    std::string text = "head|";
    std::string expected = text;
    {
      TextCursor cursor(text);
      for (int k = 0; k < lines; ++k) {
        const std::string& name = names[static_cast<std::size_t>(k) % names.size()];
        cursor.Line("<", TextCursor::Held{name}, ">", TextCursor::Held{name}, "\n");
        TextCursor::AppendLine(expected, "<", std::string_view(name), ">", std::string_view(name), "\n");
        cursor.Line(TextCursor::Held{name});
        TextCursor::AppendLine(expected, std::string_view(name));
      }
    }
    EXPECT_EQ(text, expected) << lines;
  }
  std::string whole = "head|";
  TextCursor::AppendLine(whole, TextCursor::Held{names[6]}, TextCursor::Held{names[7]});
  EXPECT_EQ(whole, "head|dddDDD");
}

// A count stepped from 0 shows as the number it holds written in a column of the same
// width, across every carry to a new digit, in columns narrower and wider than its
// digits, with pieces after it that its whole room copied must not reach.
TEST(TextCursor, ACountShowsAsItsNumberInAColumn) {
  DecimalCount count;
  for (int32_t value = 0; value <= 120000; ++value, count.Step()) {
    for (const std::size_t width : {std::size_t{0}, std::size_t{4}, DecimalCount::kFieldRoom}) {
      std::string counted = "<";
      std::string written = "<";
      TextCursor::AppendLine(counted, TextCursor::CountColumn{count, width}, ">");
      TextCursor::AppendLine(written, TextCursor::Column{value, width}, ">");
      ASSERT_EQ(counted, written) << value << " " << width;
    }
  }
  // A column wider than the count's field is as wide as the field.
  std::string counted;
  TextCursor::AppendLine(counted, TextCursor::CountColumn{count, 3 * DecimalCount::kFieldRoom}, "|");
  EXPECT_EQ(counted, std::string(DecimalCount::kFieldRoom - 6, ' ') + "120001|");
}

// A count made to reach numbers shows as each number written in a column: the same
// number again, the next one across a carry to a new digit, and jumps down to fewer
// digits and up to more, in columns narrower and wider than its digits.
TEST(TextCursor, ACountReachingNumbersShowsAsEachNumber) {
  DecimalCount count;
  for (const uint32_t value :
       {0u, 0u, 1u, 9u, 10u, 10u, 11u, 99u, 100u, 7u, 8u, 65535u, 65536u, 12u, 4294967295u, 0u}) {
    count.Reach(value);
    for (const std::size_t width : {std::size_t{0}, std::size_t{4}, DecimalCount::kFieldRoom}) {
      std::string counted = "<";
      TextCursor::AppendLine(counted, TextCursor::CountColumn{count, width}, ">");
      const std::string digits = std::to_string(value);
      ASSERT_EQ(counted, "<" + std::string(width > digits.size() ? width - digits.size() : 0, ' ') + digits + ">")
          << value << " " << width;
    }
  }
}

// A text column shows as the formatter's "%<w>s": widths on either side of those
// filled by word stores (8 to 16), texts shorter than, as wide as and wider than the
// column, with a piece after it that the fill must not reach.
TEST(TextCursor, TextColumnsShowAsTheFormatterShowsThem) {
  for (const std::size_t width : {0, 1, 7, 8, 9, 10, 15, 16, 17, 24}) {
    for (const std::size_t length : {0, 1, 5, 7, 8, 10, 16, 17}) {
      const std::string piece(length, 'q');
      std::string written = "<";
      TextCursor::AppendLine(written, TextCursor::TextColumn{piece, width}, ">");
      EXPECT_EQ(written, platform::Format("<%*s>", static_cast<int>(width), piece.c_str())) << width << " " << length;
    }
  }
}

// A number appended or written shows as the formatter's "%<w>d" and "%0<w>X" show
// it, with widths narrower and wider than its digits; one digit and two on either side.
TEST(TextCursor, NumbersShowAsTheFormatterShowsThem) {
  for (const int32_t value : {0, 5, -5, 9, 10, -9, -10, 123456, INT32_MIN, INT32_MAX}) {
    for (const int width : {0, 3, 12, 40}) {
      std::string text;
      AppendSigned(text, value, static_cast<std::size_t>(width));
      AppendHex(text, static_cast<uint32_t>(value), static_cast<std::size_t>(width));
      EXPECT_EQ(text, platform::Format("%*d%0*X", width, value, width, value)) << value << " " << width;
      std::string written;
      TextCursor::AppendLine(written, TextCursor::Column{value, static_cast<std::size_t>(width)},
                             TextCursor::HexColumn{static_cast<uint32_t>(value), static_cast<std::size_t>(width)});
      EXPECT_EQ(written, text);
    }
  }
}

// A number piece shows as the formatter's "%d" shows it on either side of every group
// of three digits, whether a piece follows it (and writes over what its groups put past
// it) or it ends the line (which is cut behind it), appended or written by a cursor.
TEST(TextCursor, NumberPiecesShowAsTheFormatterShowsThem) {
  for (const int32_t value : {0, 9, 10, 99, 100, 999, 1000, 1001, 99999, 999999, 1000000, 1000001, 999999999, INT32_MAX,
                              -1, -999, -1000, -1000000, INT32_MIN}) {
    std::string appended = "<";
    TextCursor::AppendLine(appended, value, ">");
    TextCursor::AppendLine(appended, value);
    std::string written = "<";
    {
      TextCursor cursor(written);
      cursor.Line(value, ">");
      cursor.Line(value);
    }
    const std::string expected = platform::Format("<%d>%d", value, value);
    EXPECT_EQ(appended, expected);
    EXPECT_EQ(written, expected);
  }
}

// A word's eight hexadecimal digits show as the formatter's "%08X" shows them: each
// digit on either side of 9 and A in every place, and the words of one digit.
TEST(TextCursor, AWordsHexadecimalDigitsShowAsTheFormatterShowsThem) {
  std::vector<uint32_t> words = {0, 1, 0xFFFFFFFF, 0x12345678, 0x9ABCDEF0, 0x10038081};
  for (int place = 0; place < 8; ++place) {
    for (const uint32_t digit : {0x9u, 0xAu, 0xFu}) words.push_back(digit << 4 * place);
  }
  for (const uint32_t word : words) {
    char text[10] = "<xxxxxxxx";
    WriteHexWord(text + 1, word);
    EXPECT_EQ(std::string(text) + ">", platform::Format("<%08X>", word)) << word;
  }
}

// Every power of ten and the number below it have the digits the formatter counts:
// the digit count's guess from the bit width is settled on either side of each.
TEST(TextCursor, DigitsAreCountedAtEveryPowerOfTen) {
  for (uint64_t power = 1; power <= 1000000000; power *= 10) {
    for (const uint64_t value : {power - 1, power, power + 1, 2 * power - 1, 2 * power}) {
      const auto number = static_cast<uint32_t>(value);
      EXPECT_EQ(DecimalDigitCount(number), platform::Format("%u", number).size()) << number;
      EXPECT_EQ(Decimal(number, 12), platform::Format("%12u", number)) << number;
    }
  }
  EXPECT_EQ(DecimalDigitCount(UINT32_MAX), 10u);
  EXPECT_EQ(Decimal(UINT32_MAX), "4294967295");
}

// A generated name shows its number as "%04u" does, behind what the string held, in a
// string of its own room and in a longer one: every number to past the fifth digit and
// the largest.
TEST(TextCursor, GeneratedNamesShowTheirNumberInFourDigitsOrMore) {
  for (const std::string head : {"", "a head longer than the string's own room|"}) {
    std::vector<uint32_t> numbers(12000);
    std::iota(numbers.begin(), numbers.end(), 0u);
    numbers.insert(numbers.end(), {65535u, 99999u, 100000u, UINT32_MAX});
    for (const uint32_t number : numbers) {
      std::string name = head;
      AppendGeneratedName(name, "CINST_0000", number);
      ASSERT_EQ(name, head + platform::Format("CINST_%04u", number)) << number;
      ASSERT_EQ(std::char_traits<char>::length(name.c_str()), name.size()) << number;
    }
  }
}

}  // namespace
