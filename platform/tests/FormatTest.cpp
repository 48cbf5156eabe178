#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Format.h"
#include "platform/PackedFormatWriter.h"

using platform::Format;
using platform::FormatArg;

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
  EXPECT_EQ(Format("%s|%4s|%s", -12, int32_t{-7}, INT64_MIN), "-12|  -7|-9223372036854775808");
  EXPECT_EQ(Format("100%%"), "100%");
}

// A text argument that holds a '%' is written as the percent text when one is given,
// whatever its conversion's width and precision; other texts, numbers and the
// format's own '%' stay as they are.
TEST(Format, TextsHoldingAPercentAreShownAsThePercentText) {
  struct Case {
    const char* format;
    FormatArg arg;
    const char* expected;
  };
  const Case cases[] = {
      {"<%s>", "5%", "<!P!>"},
      {"<%s>", "%", "<!P!>"},
      {"<%6s|", "a%b", "<   !P!|"},
      {"<%-4s|", "%d", "<!P! |"},
      {"<%.1s>", "x%", "<!>"},
      {"<%s>", "plain", "<plain>"},
      {"<%s>", "", "<>"},
      {"<%s>", 42, "<42>"},
      {"%d%%", 7, "7%"},
      {"<%s>", static_cast<const char*>(nullptr), "<(null)>"},
  };
  for (const Case& c : cases) {
    std::string shown = "=";
    platform::AppendFormatArgs(shown, c.format, std::span<const FormatArg>(&c.arg, 1), "!P!");
    EXPECT_EQ(shown, std::string("=") + c.expected) << c.format;
  }
  EXPECT_EQ(Format("<%s|%5s>", "5%", "%"), "<5%|    %>");  // without a percent text
}

// A format read once expands as the same format read at each expansion, whatever its
// conversions, their arguments and the percent text; and again the same the next time.
TEST(Format, AParsedFormatExpandsAsTheFormatDoes) {
  const std::vector<FormatArg> args = {"ab%", 7, -12, "xyz", 3.5};
  const char* formats[] = {
      "",
      "no conversion",
      "%s|%d|%i|%s",
      "<%-6s|%05d|%4i|%.2s>",
      "%s %s %s",  // a number and a real given for texts
      "%x %X %u %c",
      "100%% and %d%%",
      "%5.2f then %s",  // a conversion that is not plain
      "%ld %lu %lx|",
      "trailing %",
      "%s%d%d%s%f%s",  // more conversions than arguments
  };
  for (const char* format : formats) {
    const platform::ParsedFormat parsed(format);
    for (const char* percentText : {static_cast<const char*>(nullptr), "!P!"}) {
      std::string expected = "=";
      platform::AppendFormatArgs(expected, format, args, percentText);
      for (int again = 0; again < 2; ++again) {
        std::string shown = "=";
        parsed.Append(shown, args, percentText);
        EXPECT_EQ(shown, expected) << format;
      }
    }
  }
}

// A parsed format writes into characters what it appends to a text, when all of it
// fits; a format with a conversion that is not plain writes nothing.
TEST(Format, AParsedFormatWritesWhatItAppendsWhenItFits) {
  const std::vector<FormatArg> args = {"ab%", 7, -12, "xyz"};
  for (const char* format : {"", "plain", "%s|%d|%i|%s", "<%-6s|%05d|%4i|%2s>", "%x %X %u %c", "100%% %d%%"}) {
    const platform::ParsedFormat parsed(format);
    std::string expected;
    parsed.Append(expected, args, "!P!");
    std::vector<char> room(expected.size() + 1, '#');
    char* end = parsed.Write(room.data(), room.data() + expected.size(), args, "!P!");
    ASSERT_NE(end, nullptr) << format;
    EXPECT_EQ(std::string(room.data(), end), expected);
    EXPECT_EQ(room.back(), '#');
    if (expected.empty()) continue;
    EXPECT_EQ(parsed.Write(room.data(), room.data() + expected.size() - 1, args, "!P!"), nullptr) << format;
  }
  std::vector<char> room(64);
  EXPECT_EQ(platform::ParsedFormat("%5.2f then %s").Write(room.data(), room.data() + room.size(), args), nullptr);
}

// A format of texts, decimals and "%%" alone writes its expansion whatever room it is
// given, or nothing when the room is short, and never writes past the room: long and
// short literal runs, numbers of every length, a text holding a '%', a number given
// for a text and missing arguments alike.
TEST(Format, AParsedFormatOfTextsAndDecimalsStaysInItsRoom) {
  const std::vector<FormatArg> args = {"ab%", 7, -2147483647 - 1, "xyz", 4294967295u, 12};
  const std::string longRun(70, 'L');
  const std::string formats[] = {"%s|%d|%i|%s|%u|%d%%",
                                 "a literal run of more than sixteen characters: %d, %s and the rest",
                                 longRun + "%d" + longRun,
                                 "%d %s",              // a number given for a text
                                 "%s%d%d%s%u%d%s%d"};  // more conversions than arguments
  for (const std::string& format : formats) {
    const platform::ParsedFormat parsed(format);
    std::string expected;
    parsed.Append(expected, args, "!P!");
    for (std::size_t size = 0; size <= expected.size() + 40; ++size) {
      std::vector<char> room(size + 64, '#');
      char* const limit = room.data() + size;
      char* const end = parsed.Write(room.data(), limit, args, "!P!");
      if (size < expected.size()) {
        EXPECT_EQ(end, nullptr) << format << " in " << size;
      } else {
        ASSERT_NE(end, nullptr) << format << " in " << size;
        EXPECT_EQ(std::string(room.data(), end), expected);
      }
      EXPECT_EQ(std::string(limit, room.data() + room.size()), std::string(64, '#')) << format << " in " << size;
    }
  }
}

// An unsigned argument keeps its value whatever shows it: a 64-bit one above the
// largest signed value too.
TEST(Format, UnsignedArgumentsKeepTheirValue) {
  const uint64_t most = 18446744073709551615u;
  EXPECT_EQ(Format("%llu|%.0f|%s|%lld", most, most, most, most),
            "18446744073709551615|18446744073709551616|18446744073709551615|-1");
  EXPECT_EQ(Format("%u|%d|%s", 4294967295u, 4294967295u, 7u), "4294967295|-1|7");
}

// Formats of texts and decimals alone pack, while the program is compiled too; any
// other conversion, a '%' with no letter and a format of more pieces than fit do not.
static_assert(platform::PackFormat("") != 0);
static_assert(platform::PackFormat("(%s) <%s> at %d,%d Node <%u>: %i\n") != 0);
static_assert(platform::PackFormat("%%") == 0 && platform::PackFormat("%ld") == 0 && platform::PackFormat("%5d") == 0);
static_assert(platform::PackFormat("trailing %") == 0 && platform::PackFormat("%c") == 0);

// A packed format writes what the format expands to whatever room it is given, or
// nothing when the room is short, and never writes past the room: literal runs about
// the longest one a piece holds, formats of as many pieces as fit, a text holding a
// '%', a missing argument and texts given for numbers alike. A number given for a text
// writes nothing.
TEST(Format, APackedFormatWritesItsExpansionInItsRoom) {
  const std::vector<FormatArg> args = {"ab%", 7, -2147483647 - 1, "xyz", 4294967295u, 12, "", "t"};
  const std::string run31(31, 'a');
  const std::string run32(32, 'b');
  const std::string run63(63, 'c');
  const struct {
    std::string format;
    bool packs;
  } cases[] = {
      {"", true},
      {"plain", true},
      {"%s|%d|%i|%s|%u|%d|%s|%s|%d", true},  // one argument short
      {run31 + "%s" + run32 + "%d" + run63, true},
      {"%s%d%d%s%u%d%s%s%d\n", false},       // nine conversions and a line feed: one piece too many
      {"%d %d %d %d %d %d %d %d %d", true},  // texts given for numbers
  };
  for (const auto& [format, packs] : cases) {
    const uint64_t packed = platform::PackFormat(format);
    EXPECT_EQ(packed != 0, packs) << format;
    if (!packed) continue;
    std::string expected;
    platform::AppendFormatArgs(expected, format, args, "!P!");
    for (std::size_t size = 0; size <= expected.size() + 400; ++size) {
      std::vector<char> room(size + 64, '#');
      char* const limit = room.data() + size;
      char* const end = platform::WritePackedFormat(room.data(), limit, format.c_str(), packed, args, "!P!");
      if (end != nullptr) {
        EXPECT_EQ(std::string(room.data(), end), expected) << format << " in " << size;
      } else {
        EXPECT_LT(size, expected.size() + 400) << format;
      }
      EXPECT_EQ(std::string(limit, room.data() + room.size()), std::string(64, '#')) << format << " in " << size;
    }
  }
  std::vector<char> room(512);
  for (std::size_t length = 0; length <= 70; ++length) {  // texts of every length a copy takes apart
    const std::string text(length, 't');
    const std::vector<FormatArg> one = {text};
    char* const end =
        platform::WritePackedFormat(room.data(), room.data() + room.size(), "<%s>", platform::PackFormat("<%s>"), one);
    ASSERT_NE(end, nullptr) << length;
    EXPECT_EQ(std::string(room.data(), end), "<" + text + ">");
  }
  const std::vector<FormatArg> number = {12};
  EXPECT_EQ(
      platform::WritePackedFormat(room.data(), room.data() + room.size(), "<%s>", platform::PackFormat("<%s>"), number),
      nullptr);
}

// A parsed format writes numbers of every length and sign as the C library does,
// zeros inside them and at their ends included.
TEST(Format, AParsedFormatWritesNumbersOfEveryLength) {
  const platform::ParsedFormat parsed("<%d|%u>");
  for (const int64_t value : {int64_t{0}, int64_t{7}, int64_t{10}, int64_t{99}, int64_t{100}, int64_t{909},
                              int64_t{1000}, int64_t{1000007}, int64_t{20030400}, int64_t{-5}, int64_t{-1000},
                              int64_t{2147483647}, int64_t{-2147483647} - 1, int64_t{4294967295}}) {
    const std::vector<FormatArg> args = {static_cast<int32_t>(value), static_cast<uint32_t>(value)};
    std::vector<char> room(256, '#');
    char* const end = parsed.Write(room.data(), room.data() + room.size(), args);
    ASSERT_NE(end, nullptr) << value;
    char expected[64];
    std::snprintf(expected, sizeof expected, "<%d|%u>", static_cast<int32_t>(value), static_cast<uint32_t>(value));
    EXPECT_EQ(std::string(room.data(), end), expected);
  }
}

// Decimal digits written backwards end where they are asked to, for any width of number.
TEST(Format, DecimalDigitsEndWhereAsked) {
  for (const uint32_t value : {0u, 7u, 10u, 99u, 100u, 4096u, 1234567u, 4294967295u}) {
    char text[12] = "###########";
    char* begin = platform::WriteDecimalDigits(text + 10, value);
    EXPECT_EQ(std::string(begin, text + 10), std::to_string(value));
    EXPECT_EQ(text[10], '#');
  }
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

// The C library's bytes for a format holding one conversion, with the '*' values
// before the value as in a C call. Tests run in the C locale.
template <class V>
std::string CPrintf(const std::string& format, const std::vector<int>& stars, V value) {
  char buffer[512];
  const char* f = format.c_str();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const int n = stars.empty()       ? std::snprintf(buffer, sizeof buffer, f, value)
                : stars.size() == 1 ? std::snprintf(buffer, sizeof buffer, f, stars[0], value)
                                    : std::snprintf(buffer, sizeof buffer, f, stars[0], stars[1], value);
#pragma GCC diagnostic pop
  return n < 0 ? "<failed>" : std::string(buffer, static_cast<std::size_t>(n));
}

std::string OursWithStars(const std::string& format, const std::vector<int>& stars, const FormatArg& value) {
  std::vector<FormatArg> args(stars.begin(), stars.end());
  args.push_back(value);
  return platform::FormatArgs(format, args);
}

// One integer conversion given as its C spelling: the length is "" (int), "h", "hh"
// or "ll", which this formatter reads with the same widths.
std::string CPrintfInteger(const std::string& format, const std::vector<int>& stars, char letter, bool wide,
                           int64_t v) {
  const bool is_signed = letter == 'd' || letter == 'i' || letter == 'c';
  if (wide)
    return is_signed ? CPrintf(format, stars, static_cast<long long>(v))
                     : CPrintf(format, stars, static_cast<unsigned long long>(v));
  return is_signed ? CPrintf(format, stars, static_cast<int>(v)) : CPrintf(format, stars, static_cast<unsigned>(v));
}

TEST(Format, TrickyIntegerCasesMatchTheCLibrary) {
  struct Case {
    const char* format;
    int64_t value;
  };
  const Case cases[] = {
      {"%d", INT_MIN}, {"%d", INT_MAX},  {"%+d", 0},          {"% d", 0},          {"%+ d", 5},    {"% 05d", -3},
      {"%+05d", -7},   {"%-05d", 7},     {"%05.3d", 7},       {"%.0d", 0},         {"%+.0d", 0},   {"% .0d", 0},
      {"%5.0d|", 0},   {"%.10d", -42},   {"%lld", INT64_MIN}, {"%lld", INT64_MAX}, {"%llu", -1},   {"%llx", INT64_MIN},
      {"%llo", -1},    {"%#llo", -1},    {"%#x", 0},          {"%#o", 0},          {"%#.0x", 0},   {"%#.0o", 0},
      {"%#5x", 0},     {"%#08x", 255},   {"%#-8X|", 255},     {"%#5.3o", 8},       {"%#.3x", 1},   {"%#o", 8},
      {"%+u", 5},      {"% x", 5},       {"%hd", 40000},      {"%hhd", 200},       {"%hhu", -1},   {"%hx", 0x12345},
      {"%-+8d|", 12},  {"%08X", 0xBEEF}, {"%c", 0},           {"%-3c|", 'q'},      {"%05c", 'z'},  {"%i", -1},
      {"%0-5u|", 3},   {"%--5d|", 3},    {"%'d", 1234567},    {"%'+08d", -1234},   {"%'#llx", -1}, {"%'-7.5u|", 42},
  };
  for (const Case& c : cases) {
    const std::string f = c.format;
    const char letter = f[f.find_first_of("diuoxXc")];
    const bool wide = f.find("ll") != std::string::npos;
    EXPECT_EQ(Format(c.format, c.value), CPrintfInteger(f, {}, letter, wide, c.value)) << c.format << " " << c.value;
  }
}

// The C spelling of a format of ours: "l" is 32 bits here, as a plain conversion is.
std::string WithoutLongLength(const std::string& format) {
  std::string c;
  for (std::size_t i = 0; i < format.size(); ++i) {
    c += format[i];
    if (format[i] != '%') continue;
    while (i + 1 < format.size() && std::string_view("-+ #0123456789.*").find(format[i + 1]) != std::string::npos)
      c += format[++i];
    if (i + 2 < format.size() && format[i + 1] == 'l' && format[i + 2] != 'l') ++i;
  }
  return c;
}

// Whole lines as the compilers, traces and dumps write them: several conversions with
// text between, escaped percents, widths on texts and numbers, and 32-bit longs.
TEST(Format, LinesOfSeveralConversionsMatchTheCLibrary) {
  const char* formats[] = {
      "%d:%s:%d",
      "L%05d %s %ld",
      "%02d%-10s|%02X",
      "%04d <%10s> %08lX",
      "%3d%%|%-32s|%lu",
      "%c%s%c",
      "% d %.3s %+ld",
      "%2d,%5s,%-4u|",
      "%x%s%X",
      "%.2d %-14s %08ld",
      "100%% %d%s%d%%",
      "\tldr r%d, [%s, #%d]\n",
      "%-3d|%-.1s|%i",
      "%d%s",
      "%lx.%s.%lX",
      "%%%d%%%s%%%u%%",
      "%u%s",
      "%#x %s %#o",
      "%hd %s %hhu",
      "%5c|%-9s|%09d",
  };
  struct Values {
    int32_t first;
    const char* text;
    int32_t second;
  };
  const Values values[] = {{INT_MIN, "", -1},
                           {0, "abc", 42},
                           {-7, "a text of some forty characters, no less", INT_MAX},
                           {65, "x", 0x1234ABCD},
                           {9, "r0", -65536}};
  for (const char* format : formats)
    for (const Values& v : values) {
      char buffer[256];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
      const int n = std::snprintf(buffer, sizeof buffer, WithoutLongLength(format).c_str(), v.first, v.text, v.second);
#pragma GCC diagnostic pop
      ASSERT_GE(n, 0) << format;
      EXPECT_EQ(Format(format, v.first, v.text, v.second), std::string(buffer, static_cast<std::size_t>(n)))
          << format << " of " << v.first << ", \"" << v.text << "\", " << v.second;
    }
}

// A seeded generator of single conversions and their arguments.
class ConversionGenerator {
 public:
  explicit ConversionGenerator(uint64_t seed) : random_(seed) {}

  int Pick(int n) { return static_cast<int>(random_() % static_cast<uint64_t>(n)); }

  // "%" with flags, width and precision (some given by '*'), no length nor letter.
  std::string Spec(std::vector<int>& stars) {
    std::string s = "%";
    for (int n = Pick(4); n > 0; --n) s += "-+ #0"[Pick(5)];
    if (Pick(3) == 0)
      s += std::to_string(Pick(25));
    else if (Pick(3) == 0)
      s += "*", stars.push_back(Pick(51) - 25);
    if (Pick(2) == 0) {
      s += '.';
      if (Pick(4) == 0)
        s += "*", stars.push_back(Pick(31) - 5);
      else if (Pick(4) != 0)
        s += std::to_string(Pick(25));
    }
    return s;
  }

  int64_t Value() {
    static const int64_t kEdges[] = {0,       1,       -1,        7,         8,          10,   15,    16,
                                     INT_MIN, INT_MAX, INT64_MIN, INT64_MAX, 0x7F,       0x80, 0xFF,  0x100,
                                     0x7FFF,  0x8000,  0xFFFF,    0x10000,   UINT32_MAX, -128, -32768};
    if (Pick(3) == 0) return kEdges[Pick(static_cast<int>(std::size(kEdges)))];
    const int bits = 1 + Pick(64);
    const uint64_t v = random_() >> (64 - bits);
    return static_cast<int64_t>(Pick(2) ? v : ~v);
  }

  std::string Text() {
    std::string s;
    for (int n = Pick(13); n > 0; --n) s += static_cast<char>(' ' + Pick(95));
    return s;
  }

 private:
  std::mt19937_64 random_;
};

TEST(Format, RandomIntegerConversionsMatchTheCLibrary) {
  struct Length {
    const char* ours;
    const char* c;
    bool wide;
  };
  // "l" is 32 bits here, as a plain conversion is
  const Length lengths[] = {
      {"", "", false}, {"l", "", false}, {"h", "h", false}, {"hh", "hh", false}, {"ll", "ll", true}};
  ConversionGenerator g(20261213);
  int mismatches = 0;
  for (int n = 0; n < 40000 && mismatches < 10; ++n) {
    std::vector<int> stars;
    const std::string spec = g.Spec(stars);
    const Length& length = lengths[g.Pick(5)];
    const char letter = "diuoxX"[g.Pick(6)];
    const int64_t v = g.Value();
    const std::string ours = spec + length.ours + letter + "|";
    const std::string theirs = CPrintfInteger(spec + length.c + letter + "|", stars, letter, length.wide, v);
    const FormatArg value = g.Pick(2) ? FormatArg(v) : FormatArg(static_cast<uint64_t>(v));
    const std::string got = OursWithStars(ours, stars, value);
    if (got != theirs) ++mismatches;
    EXPECT_EQ(got, theirs) << ours << " of " << v;
  }
}

TEST(Format, RandomTextAndCharacterConversionsMatchTheCLibrary) {
  ConversionGenerator g(7);
  int mismatches = 0;
  for (int n = 0; n < 20000 && mismatches < 10; ++n) {
    std::vector<int> stars;
    const std::string format = "<" + g.Spec(stars) + (n % 2 ? "s>" : "c>");
    const std::string text = g.Text();
    const int ch = static_cast<int>(g.Value());
    const std::string theirs = n % 2 ? CPrintf(format, stars, text.c_str())
                                     : CPrintf(format, stars, static_cast<int>(static_cast<unsigned char>(ch)));
    const std::string got = n % 2 ? OursWithStars(format, stars, text) : OursWithStars(format, stars, ch);
    if (got != theirs) ++mismatches;
    EXPECT_EQ(got, theirs) << format;
  }
}

TEST(Format, RealsAndPointersKeepTheirFlagsWidthAndPrecision) {
  for (const char* f : {"%+08.2f|", "%-#10.0e|", "% .3g", "%'.1f", "%A"})
    EXPECT_EQ(Format(f, -1234.5678), CPrintf(f, {}, -1234.5678)) << f;
  EXPECT_EQ(Format("%*.*f|", -12, 3, -2.5), CPrintf("%*.*f|", {-12, 3}, -2.5));
  int local = 0;
  for (const char* f : {"%-14p|", "%+p"}) {
    EXPECT_EQ(Format(f, &local), CPrintf(f, {}, static_cast<void*>(&local))) << f;
    EXPECT_EQ(Format(f, nullptr), CPrintf(f, {}, static_cast<void*>(nullptr))) << f;
  }
}

TEST(Format, ConversionsTooLongForTheCLibraryWriteNothing) {
  EXPECT_EQ(Format("<%*d>", INT_MIN, 1), "<>");
  EXPECT_EQ(Format("<%+.*d>", INT_MAX, 1), "<>");
}

}  // namespace
