// Lines written through a cursor into room made for them, and numbers written as the
// formatter's conversions write them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fbdc/NumberText.h"
#include "fbdc/TextCursor.h"
#include "platform/Format.h"

namespace {

// The text holds what was written, not the room made for it; a stored text with a
// zero shows up to the zero.
TEST(TextCursor, TheTextKeepsWhatWasWritten) {
  std::string text = "head|";
  {
    TextCursor line(text, 200);
    line << "a " << std::string_view("view") << " " << std::string("stored\0cut", 10) << "|" << int32_t{-42} << "|";
    line.Number<16>(uint32_t{0xBEEF}, 8, '0') << "|";
    line.Number<10>(int32_t{7}, 4, ' ') << "|";
    line.Aligned("ab", 5).Aligned("longer than five", 5) << "\n";
  }
  EXPECT_EQ(text, "head|a view stored|-42|0000BEEF|   7|   ablonger than five\n");
  TextCursor(text, TextCursor::kNumberRoom) << INT32_MIN;
  EXPECT_EQ(text.substr(text.size() - 11), "-2147483648");
}

// A room counted short makes more as the pieces come: the line is whole and nothing
// is written past the text.
TEST(TextCursor, ARoomCountedShortMakesMore) {
  const std::string longText(5000, 'x');
  std::string text = "head|";
  {
    TextCursor line(text, 0);
    line << "fixed " << longText << "|" << int32_t{-42} << "|";
    line.Number<10>(int32_t{7}, 300, '.') << "|";
    line.Number<16>(uint32_t{0xBEEF}, 0, '0') << "|";
    line.Aligned("ab", 400) << "\n";
  }
  EXPECT_EQ(text,
            "head|fixed " + longText + "|-42|" + std::string(299, '.') + "7|BEEF|" + std::string(398, ' ') + "ab\n");
}

// A line appended whole holds its pieces and nothing of the room made for them: a
// stored text shows up to its zero, a column pads its number or is kept whole when
// the number is wider, and the text before the line is kept.
TEST(TextCursor, ALineAppendedWholeKeepsWhatWasWritten) {
  std::string text = "head|";
  TextCursor::AppendLine(text, "a ", std::string_view("view"), std::string_view(), " ", std::string("stored\0cut", 10),
                         "|", int32_t{-42}, "|", uint16_t{65535}, "|", TextCursor::Column{7, 4}, "|",
                         TextCursor::Column{-123456, 3}, "|", TextCursor::Column{INT32_MIN, 40}, "\n");
  EXPECT_EQ(text, "head|a view stored|-42|65535|   7|-123456|" + std::string(29, ' ') + "-2147483648\n");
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
      TextCursor(written, static_cast<std::size_t>(width) + TextCursor::kNumberRoom)
          .Number<16>(static_cast<uint32_t>(value), static_cast<std::size_t>(width), '0');
      EXPECT_EQ(written, platform::Format("%0*X", width, value));
    }
  }
}

}  // namespace
