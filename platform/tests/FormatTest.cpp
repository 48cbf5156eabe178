#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>

#include "platform/Format.h"

using platform::Format;

namespace {

struct Named {
  const char* c_str() const { return "named"; }
};

TEST(Format, IntegerConversionsUse32BitLong) {
  EXPECT_EQ(Format("%ld", int32_t{-1}), "-1");
  EXPECT_EQ(Format("%lu", int32_t{-1}), "4294967295");
  EXPECT_EQ(Format("%lu", -1), "4294967295");
  EXPECT_EQ(Format("%08lX", uint32_t{0xBEEF}), "0000BEEF");
  EXPECT_EQ(Format("%lX", int64_t{0x1234567890}), "34567890");  // cut to 32 bits
  EXPECT_EQ(Format("%llX", int64_t{0x1234567890}), "1234567890");
  EXPECT_EQ(Format("%hd", 70000), "4464");
  EXPECT_EQ(Format("%hu", -1), "65535");
  EXPECT_EQ(Format("%hhu", 257), "1");
  EXPECT_EQ(Format("%d", uint32_t{0xFFFFFFFF}), "-1");
  EXPECT_EQ(Format("%u", -2), "4294967294");
  EXPECT_EQ(Format("%5d|%-5d|%05d|%+d", 42, 42, 42, 42), "   42|42   |00042|+42");
  EXPECT_EQ(Format("%*d|%-*d", 4, 7, 3, 7), "   7|7  ");
  EXPECT_EQ(Format("%o %x %#x", 8, 255, 255), "10 ff 0xff");
}

TEST(Format, TextAndCharacters) {
  EXPECT_EQ(Format("<%s>", "abc"), "<abc>");
  EXPECT_EQ(Format("<%5s|%-5s|%.2s>", "ab", "ab", "abcdef"), "<   ab|ab   |ab>");
  EXPECT_EQ(Format("%s", std::string("std")), "std");
  EXPECT_EQ(Format("%s", Named{}), "named");
  EXPECT_EQ(Format("%s", static_cast<const char*>(nullptr)), "(null)");
  EXPECT_EQ(Format("%c%c", 'A', 0x142), "AB");
  EXPECT_EQ(Format("%s", 12), "12");  // a number given for a text is shown as a number
  EXPECT_EQ(Format("100%%"), "100%");
}

TEST(Format, RealsIgnoreTheProcessLocale) {
  const char* set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(Format("%f", 1.5), "1.500000");
  EXPECT_EQ(Format("%.2f|%e|%g", 2.0, 1.5, 0.25), "2.00|1.500000e+00|0.25");
  EXPECT_EQ(Format("%f", 3), "3.000000");  // integers convert to the real they denote
  if (set) std::setlocale(LC_NUMERIC, "C");
}

TEST(Format, MissingAndMalformedConversions) {
  EXPECT_EQ(Format("%d and %s and %f"), "0 and  and 0.000000");
  EXPECT_EQ(Format("abc %5"), "abc %5");  // a format ending inside a conversion stays as text
  EXPECT_EQ(Format("%y %d", 3), "%y 3");  // an unknown letter is copied and takes no argument
  EXPECT_EQ(Format("%n%d", 5, 6), "6");   // %n never writes anywhere
  EXPECT_EQ(Format("no conversions"), "no conversions");
  EXPECT_EQ(Format(""), "");
}

TEST(Format, LongOutputAndBoundedBuffer) {
  const std::string wide = Format("%300d", 1);
  EXPECT_EQ(wide.size(), 300u);
  EXPECT_EQ(wide.back(), '1');

  char buffer[8];
  EXPECT_EQ(platform::FormatTo(buffer, sizeof buffer, "%s-%d", "abcdef", 12345), 7u);
  EXPECT_STREQ(buffer, "abcdef-");
  EXPECT_EQ(platform::FormatTo(buffer, 1, "%d", 5), 0u);
  EXPECT_STREQ(buffer, "");
}

}  // namespace
