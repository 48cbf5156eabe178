/*
 * Checks type codes, direct addresses, identifiers and escaped texts by turning text into values
 * and, where possible, back again. Address text is parsed into a DirectAddress record, from which
 * the offsets follow and from which the formatters rebuild text. A log object replaces the error
 * handler during a test, so quiet refusals can be told from reported faults. The last tests feed
 * random input from fixed seeds through the same round trips, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "commons/text/typ1131.h"

namespace {

// Collects the internal faults reported while it lives (and keeps them off stderr).
class FaultLog {
 public:
  FaultLog() {
    // The handler captures this object's address, so the log must stay where it was built until
    // its destructor has run.
    previous_ = SetRaiseErrorHandler([this](const RaiseErrorReport& r) {
      codes.push_back(r.code);
      EXPECT_STREQ(r.source, "typ1131");
    });
  }
  // Putting the previous handler back lets logs nest, as long as they end in reverse order.
  ~FaultLog() { SetRaiseErrorHandler(previous_); }
  std::vector<int> codes;

 private:
  RaiseErrorHandler previous_;
};

TEST(Typ1131Types, SizesAndNames) {
  struct Case {
    uint16_t code;
    const char* name;
    int size;
  } const cases[] = {
      {0, "*", 0},           {1, "BOOL", 1},      {2, "SINT", 1},     {3, "USINT", 1},  {4, "INT", 2},
      {5, "UINT", 2},        {6, "DINT", 4},      {7, "UDINT", 4},    {8, "BYTE", 1},   {9, "WORD", 2},
      {10, "DWORD", 4},      {11, "TIME", 2},     {13, "REAL", 4},    {14, "LREAL", 8}, {16, "STRING", 0},
      {17, "DURATION32", 4}, {97, "BITFIELD", 0}, {99, "ANY", 0},     {12, nullptr, 0}, {15, nullptr, 0},
      {76, nullptr, 0},      {251, nullptr, 0},   {1000, nullptr, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Typ1131::GetTypeSize(c.code, 0, 0), c.size) << c.code;
    // The two extra arguments change none of these sizes; even STRING stays at 0.
    EXPECT_EQ(Typ1131::GetTypeSize(c.code, 1, 20), c.size) << c.code;
    if (c.name) {
      EXPECT_STREQ(Typ1131::GetTypeName(c.code), c.name);
      EXPECT_EQ(Typ1131::GetTypeCode(c.name), c.code);
    } else {
      EXPECT_EQ(Typ1131::GetTypeName(c.code), nullptr) << c.code;
    }
  }
  // Names are matched with their case. The failure value is -1 because 0 is a real code, that of
  // "*".
  EXPECT_EQ(Typ1131::GetTypeCode("bool"), -1);
  EXPECT_EQ(Typ1131::GetTypeCode(nullptr), -1);
}

TEST(Typ1131Types, LettersAndAreas) {
  FaultLog faults;
  const struct {
    uint16_t type;
    char letter;
  } letters[] = {{1, 'X'}, {8, 'B'}, {9, 'W'}, {10, 'D'}, {13, 'D'}, {76, 'L'}, {251, 'R'}};
  for (const auto& l : letters) EXPECT_EQ(Typ1131::GetSizeLetter(l.type), l.letter) << l.type;
  EXPECT_TRUE(faults.codes.empty());
  // A type can have a size and still no letter: INT takes 2 bytes but yields '?' and one fault.
  EXPECT_EQ(Typ1131::GetSizeLetter(4), '?');
  EXPECT_EQ(faults.codes, std::vector<int>{-4});

  const struct {
    char letter;
    int bits;
  } bits[] = {{'B', 8}, {'D', 32}, {'L', 64}, {'W', 16}, {'X', 1}, {'R', 0}, {'x', 0}, {'\0', 0}};
  for (const auto& b : bits) EXPECT_EQ(Typ1131::GetSizeBits(b.letter), b.bits) << b.letter;

  const std::string letters_in = "IOQqsGMi\0Z";
  const std::string prefixes = "IQQQQMMMMM";
  const std::string io = "1111100000";
  for (std::size_t i = 0; i < letters_in.size(); ++i) {
    EXPECT_EQ(Typ1131::GetAreaPrefix(letters_in[i]), prefixes[i]) << i;
    EXPECT_EQ(Typ1131::IsIoArea(letters_in[i]), io[i] - '0') << i;
  }
}

struct AddressCase {
  const char* text;
  uint16_t type;
  uint8_t levels, bits, bytes;
  char area;
  // The word number is always in second, also when the text has one number only. The outer number
  // of forms such as %MD2.3 or %IB2.3.31 goes to first, which is otherwise 0.
  uint16_t first, second;
  uint8_t bit;
  // Equals second * 2 + bit / 8. The outer number does not count, so %MD2.3 lies at byte 6.
  int32_t byteOffset;
  uint8_t bitInByte, areaCode;
  // Equals byteOffset * 8 + bitInByte.
  int32_t bitNumber;
};

TEST(Typ1131Addresses, ParsesValidForms) {
  // Take %IX3.12: word 3 starts at byte 6, and bit 12 adds one byte with 4 left over. That gives
  // byteOffset 7, bitInByte 4 and bit number 7 * 8 + 4 = 60. A missing size letter means a bit, so
  // %I3.4 equals %IX3.4.
  const AddressCase cases[] = {
      {"%IX0.1", 1, 2, 1, 0, 'I', 0, 0, 1, 0, 1, 6, 1},
      {"%IX3.12", 1, 2, 1, 0, 'I', 0, 3, 12, 7, 4, 6, 60},
      {"%QW5", 9, 1, 16, 2, 'Q', 0, 5, 0, 10, 0, 7, 80},
      {"%MD2.3", 10, 2, 32, 4, 'M', 2, 3, 0, 6, 0, 5, 48},
      {"%I3.4", 1, 2, 1, 0, 'I', 0, 3, 4, 6, 4, 6, 52},
      {"%ix3.4", 1, 2, 1, 0, 'I', 0, 3, 4, 6, 4, 6, 52},
      {"%IB2.3.31", 8, 3, 8, 1, 'I', 2, 3, 31, 9, 7, 6, 79},
      {"%ML1.2", 76, 2, 64, 8, 'M', 0, 1, 2, 2, 2, 5, 18},
      {"%QX65535.31", 1, 2, 1, 0, 'Q', 0, 65535, 31, 131073, 7, 7, 1048591},  // unsigned word number
      {"%mw00012", 9, 1, 16, 2, 'M', 0, 12, 0, 24, 0, 5, 192},
  };
  FaultLog faults;
  for (const auto& c : cases) {
    DirectAddress a;
    ASSERT_EQ(Typ1131Parser().ParseDirectAddress(c.text, &a, 8), 1) << c.text;
    EXPECT_EQ(a.tag, 8);
    EXPECT_EQ(a.type, c.type) << c.text;
    EXPECT_EQ(a.levels, c.levels) << c.text;
    EXPECT_EQ(a.bits, c.bits) << c.text;
    EXPECT_EQ(a.bytes, c.bytes) << c.text;
    EXPECT_EQ(a.area, c.area) << c.text;
    EXPECT_EQ(a.first, c.first) << c.text;
    EXPECT_EQ(a.second, c.second) << c.text;
    EXPECT_EQ(a.bit, c.bit) << c.text;
    EXPECT_EQ(a.byteOffset, c.byteOffset) << c.text;
    EXPECT_EQ(a.bitInByte, c.bitInByte) << c.text;
    EXPECT_EQ(a.areaCode, c.areaCode) << c.text;
    EXPECT_EQ(Typ1131::DirectAddressToBitNumber(c.text), c.bitNumber) << c.text;
    int32_t bitNumber = -1;
    EXPECT_TRUE(Typ1131::ParseBitNumber(c.text, bitNumber)) << c.text;
    EXPECT_EQ(bitNumber, c.bitNumber) << c.text;
  }
  EXPECT_TRUE(faults.codes.empty());
}

TEST(Typ1131Addresses, RefusesInvalidForms) {
  // Numbers end at 65535, bits at 31, and a number has at most five digits: %IW000001 fails
  // although its value is 1, while %mw00012 is valid. A bit address needs its bit number, so %IX3
  // is refused.
  const struct {
    const char* text;
    bool fault;  // a syntax error also reports a fault; a refused number count does not
  } cases[] = {
      {"%IX3", false},     {"%IB3", false},   {"%IW1.2.3", false}, {"%ML7", false},      {"IX0.1", false},
      {"", false},         {"%IX1.32", true}, {"%IX1.2.32", true}, {"%IW65536", true},   {"%IW123456", true},
      {"%IX1.2.3a", true}, {"%IY1", true},    {"%AX1.1", true},    {"%I", true},         {"%IX", true},
      {"%IX.1", true},     {"%IX1.", true},   {"%IX1..2", true},   {"%IX1.2.3.4", true}, {"%IX1.2 ", true},
      {"%IW000001", true}, {"%IX-1.2", true},
  };
  for (const auto& c : cases) {
    // A log per case keeps a fault from one text from counting for the next.
    FaultLog faults;
    DirectAddress a;
    a.second = 99;
    EXPECT_EQ(Typ1131Parser().ParseDirectAddress(c.text, &a, 8), 0) << c.text;
    EXPECT_EQ(faults.codes.empty(), !c.fault) << c.text;
    // This 0 is also what %IX0.0 works out to, so the return value cannot show a failure.
    // ParseBitNumber reports it separately and still sets its output to 0.
    EXPECT_EQ(Typ1131::DirectAddressToBitNumber(c.text), 0) << c.text;
    int32_t bitNumber = -1;
    EXPECT_FALSE(Typ1131::ParseBitNumber(c.text, bitNumber)) << c.text;
    EXPECT_EQ(bitNumber, 0) << c.text;
  }
  DirectAddress a;
  EXPECT_EQ(Typ1131Parser().ParseDirectAddress(nullptr, &a, 8), 0);
  EXPECT_EQ(Typ1131::DirectAddressToBitNumber(nullptr), 0);
  int32_t bitNumber = -1;
  EXPECT_FALSE(Typ1131::ParseBitNumber(nullptr, bitNumber));
  EXPECT_EQ(bitNumber, 0);
}

std::string Formatted(const char* text, bool byLevels) {
  DirectAddress a;
  // EXPECT is needed here because ASSERT can only be used in functions that return void.
  EXPECT_EQ(Typ1131Parser().ParseDirectAddress(text, &a, 8), 1) << text;
  // The old content shows whether a formatter replaces the text or merely appends to it.
  kQC_String out("old");
  if (byLevels) {
    EXPECT_EQ(Typ1131::FormatDirectAddressByLevels(out, a), 1);
  } else {
    Typ1131::FormatDirectAddress(out, a);
  }
  // A refused format can leave a null buffer, from which a std::string must not be built.
  return out.GetSafeString();
}

TEST(Typ1131Addresses, Formats) {
  FaultLog faults;
  // Two levels print second and bit. %MD2.3 is stored as first 2, second 3 and bit 0, so it comes
  // out as %MD3.0 and loses its 2; the plain form prints just %MD3. Three levels print all three
  // numbers.
  const struct {
    const char* text;
    const char* plain;     // FormatDirectAddress; null: not formatted
    const char* byLevels;  // FormatDirectAddressByLevels
  } cases[] = {
      {"%IX0.1", "%IX0.1", "%IX0.1"},
      {"%ix3.12", "%IX3.12", "%IX3.12"},
      {"%QW5", "%QW5", "%QW5"},
      {"%MD2.3", "%MD3", "%MD3.0"},
      {"%IB2.3.7", nullptr, "%IB2.3.7"},
      {"%Q4.5", "%QX4.5", "%QX4.5"},
      {"%QX65535.31", "%QX65535.31", "%QX65535.31"},
  };
  for (const auto& c : cases) {
    if (c.plain) {
      EXPECT_EQ(Formatted(c.text, false), c.plain) << c.text;
    }
    EXPECT_EQ(Formatted(c.text, true), c.byLevels) << c.text;
  }
  // Has to come before the next call, which reports a fault on purpose.
  EXPECT_TRUE(faults.codes.empty());
  EXPECT_EQ(Formatted("%IB2.3", false), "");  // a byte address has no plain form
  EXPECT_EQ(faults.codes.size(), 1u);

  DirectAddress none;
  kQC_String out("old");
  EXPECT_EQ(Typ1131::FormatDirectAddressByLevels(out, none), 0);
  EXPECT_EQ(out.GetBuffer(), nullptr);
}

TEST(Typ1131Addresses, FormatsPackedAddresses) {
  const struct {
    uint16_t type;
    char area;
    const char* expected;
  } cases[] = {
      {1, 'I', "%IX258.3"}, {1, 's', "%QX258.3"}, {9, 'O', "%QW258"}, {10, 'G', "%MD258"},
      {13, 'M', "%MD258"},  {8, 'I', ""},         {4, 'I', ""},
  };
  // The two filler bytes must not appear in the output. Word number 258 needs more than one byte,
  // so a formatter using only its low byte would print 2.
  for (const auto& c : cases) {
    PackedIoAddress packed{c.area, {0xAA, 0xBB}, 258, 3};
    kQC_String out("old");
    Typ1131::FormatPackedAddress(out, c.type, packed);
    EXPECT_STREQ(out.GetSafeString(), c.expected) << c.type << c.area;
  }
  // One letter, two filler bytes, a two-byte number and a bit byte make 6, which leaves no room
  // for padding.
  EXPECT_EQ(sizeof(PackedIoAddress), 6u);
}

// The length limit includes the terminator, so "abcd" fails with 4 and "abc" passes. Flag 1
// accepts a blank as the end and flag 2 a double quote; otherwise such a character is an error. On
// failure the output keeps what was read so far, as "a_" from "a__b" shows.
TEST(Typ1131Identifiers, ScanIdentifier) {
  const struct {
    const char* text;
    int maxLength;
    int flags;
    int result;
    const char* out;
    int endAt;  // -1: no end position
  } cases[] = {
      {"Motor_1", 32, 0, 1, "Motor_1", 7}, {"1abc", 32, 0, 0, "", -1},       {"a__b", 32, 0, 0, "a_", -1},
      {"abc def", 32, 1, 1, "abc", 3},     {"abc def", 32, 0, 0, "abc", -1}, {"abcd", 4, 0, 0, "abc", -1},
      {"abc", 4, 0, 1, "abc", 3},          {"_x_", 32, 0, 1, "_x_", 3},      {"ab\"c", 32, 2, 1, "ab", 2},
      {"ab\"c", 32, 0, 0, "ab", -1},       {"ab.c", 32, 2, 0, "ab", -1},     {"", 32, 1, 0, "", -1},
  };
  for (const auto& c : cases) {
    char out[64];
    std::memset(out, 'z', sizeof out);
    // Starts as a pointer that is neither null nor valid, so the null expected on failure must
    // really have been written.
    const char* end = reinterpret_cast<const char*>(1);
    EXPECT_EQ(Typ1131::ScanIdentifier(out, c.text, c.maxLength, &end, c.flags), c.result) << c.text;
    EXPECT_STREQ(out, c.out) << c.text;
    if (c.endAt < 0) {
      EXPECT_EQ(end, nullptr) << c.text;
    } else {
      EXPECT_EQ(end, c.text + c.endAt) << c.text;
    }
  }
  char out[4];
  EXPECT_EQ(Typ1131::ScanIdentifier(out, nullptr, 4, nullptr, 1), 0);
  EXPECT_STREQ(out, "");
}

TEST(Typ1131Identifiers, AddressCharsAndLabels) {
  // B and L are not in the set, although the parser accepts them as size letters.
  const std::string accepted = "%.0123456789DIMQWXimqx";
  for (int ch = 1; ch < 256; ++ch) {
    const bool expected = accepted.find(static_cast<char>(ch)) != std::string::npos;
    EXPECT_EQ(Typ1131::IsAddressChar(static_cast<char>(ch)), expected) << ch;
  }
  EXPECT_FALSE(Typ1131::IsAddressChar('\0'));

  char out[32];
  const char* text = "%IX0.1 rest";
  // The result points at the first character not copied, here the blank after six characters.
  EXPECT_EQ(Typ1131::CopyAddressChars(out, text), text + 6);
  EXPECT_STREQ(out, "%IX0.1");

  // An array rather than a pointer to a literal, because the label is changed in place. Letters
  // become capitals, while the x for '%' and the p for '.' stay small; other characters turn into
  // '_'.
  char label[] = "%IX0.1";
  Typ1131::NormalizeLabel(label);
  EXPECT_STREQ(label, "xIX0p1");
  char mixed[] = "%qw3.a-b\xE9";
  Typ1131::NormalizeLabel(mixed);
  EXPECT_STREQ(mixed, "xQW3pA_B_");
}

TEST(StringEscaper, EscapesAndReadsBack) {
  StringEscaper e;
  EXPECT_EQ(e.Escape("x"), nullptr);  // no buffer yet
  const std::string text =
      "a\tb\nc\rd\x01"
      "e\x1f\\f\xE9";
  // The longest escape is a backslash with three octal digits, so four bytes per character plus
  // the terminator are enough for any text.
  e.Reserve(text.size() * 4 + 1);
  const std::string escaped = e.Escape(text.c_str());
  // Tab, line feed and carriage return get letters; other control characters and the backslash
  // itself become octal. The byte 0xE9 passes through unchanged.
  EXPECT_EQ(escaped, "a\\tb\\nc\\rd\\001e\\037\\134f\xE9");

  StringEscaper back;
  back.Reserve(escaped.size() + 1);
  EXPECT_EQ(std::string(back.Unescape(escaped.c_str(), false)), text);
  back.Reserve(escaped.size() + 2);
  // With true, a line feed escape becomes carriage return and line feed.
  EXPECT_EQ(std::string(back.Unescape("x\\ny", true)), "x\r\ny");
  EXPECT_EQ(std::string(back.Unescape("a\\qb\\", false)), "a b");  // unknown escape, closing backslash
  // One octal digit is enough when a different character follows, and 9 is not octal, so \9 counts
  // as unknown and yields a blank.
  EXPECT_EQ(std::string(back.Unescape("\\1x\\9", false)), "\001x ");

  // A buffer that is too small cuts the text instead of overrunning.
  StringEscaper small;
  small.Reserve(5);
  // Five bytes hold four characters. "ab" fits, but the next escape needs four more, so it is left
  // out whole and the text ends there, although "zz" would have fitted.
  EXPECT_STREQ(small.Escape("ab\x01zz"), "ab");
  EXPECT_STREQ(small.Unescape("abcdefgh", false), "abcd");
}

TEST(StringEscaper, ToLower) {
  char out[16] = "zz";
  EXPECT_EQ(StringEscaper::ToLower(out, "AbC1\xC9"), out);
  EXPECT_STREQ(out, "abc1\xC9");
  // A null source still empties the output, so the buffer never keeps the previous result.
  EXPECT_EQ(StringEscaper::ToLower(out, nullptr), nullptr);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(StringEscaper::ToLower(nullptr, "A"), nullptr);
}

// ---- Mutated input ----------------------------------------------------------------

std::string MutateText(std::string text, std::mt19937& rng) {
  // Drawn mainly from address syntax, so some edited texts remain valid. The dot and the blank are
  // listed twice and come up twice as often as the others.
  static const std::string alphabet = "%IQMXBWDLRixqmw0123456789..  _a\"\\";
  const int edits = 1 + static_cast<int>(rng() % 3);
  for (int i = 0; i < edits; ++i) {
    const char ch = alphabet[rng() % alphabet.size()];
    // May equal the text length, which is a valid place to insert but not to erase or overwrite;
    // hence the checks below.
    const std::size_t at = text.empty() ? 0 : rng() % (text.size() + 1);
    switch (rng() % 3) {
      case 0: text.insert(text.begin() + at, ch); break;
      case 1:
        if (at < text.size()) text.erase(at, 1);
        break;
      default:
        if (at < text.size()) text[at] = ch;
        break;
    }
  }
  return text;
}

bool SameRecord(const DirectAddress& a, const DirectAddress& b) {
  // A field added to the record has to be added here as well, or the round trip will not notice
  // its loss.
  return a.tag == b.tag && a.bits == b.bits && a.bytes == b.bytes && a.levels == b.levels && a.area == b.area &&
         a.first == b.first && a.second == b.second && a.bit == b.bit && a.byteOffset == b.byteOffset &&
         a.bitInByte == b.bitInByte && a.areaCode == b.areaCode && a.type == b.type;
}

TEST(Typ1131Fuzz, AcceptedAddressesFormatAndParseBack) {
  // Many edited texts are refused with a fault; the log keeps those reports off stderr.
  FaultLog faults;
  const std::string seeds[] = {"%IX0.1", "%QW12", "%MD2.3", "%IB1.2.3", "%ML4.5", "%I7.7", "Motor_1"};
  std::mt19937 rng(1131);
  int accepted = 0;
  for (int round = 0; round < 100000; ++round) {
    const std::string text = MutateText(seeds[round % std::size(seeds)], rng);
    DirectAddress a;
    char identifier[8];
    Typ1131::ScanIdentifier(identifier, text.c_str(), static_cast<int>(sizeof identifier), nullptr,
                            static_cast<int>(rng() % 4));
    // Checked for every text, accepted as an address or not: whatever the input, the identifier
    // must fit in eight bytes with its terminator.
    ASSERT_LT(std::strlen(identifier), sizeof identifier);
    if (!Typ1131Parser().ParseDirectAddress(text.c_str(), &a, 8)) continue;
    ++accepted;
    ASSERT_LE(a.bit, 31) << text;
    // Word and double-word addresses of two numbers print as second number and bit.
    if (a.levels == 2 && (a.type == kIecWord || a.type == kIecDword)) continue;
    kQC_String out;
    ASSERT_EQ(Typ1131::FormatDirectAddressByLevels(out, a), 1) << text;
    DirectAddress back;
    ASSERT_EQ(Typ1131Parser().ParseDirectAddress(out.GetBuffer(), &back, 8), 1) << text << " -> " << out.GetBuffer();
    ASSERT_TRUE(SameRecord(a, back)) << text << " -> " << out.GetBuffer();
  }
  // Guards the loop itself: a parser that refused everything would skip all the checks above and
  // still pass.
  EXPECT_GT(accepted, 1000);
}

TEST(Typ1131Fuzz, EscapedTextsReadBack) {
  std::mt19937 rng(61131);
  for (int round = 0; round < 5000; ++round) {
    std::string text(rng() % 40, ' ');
    // Gives 1 to 255, since a zero byte would end the C string early and make the comparison fail.
    for (char& ch : text) ch = static_cast<char>(1 + rng() % 255);
    StringEscaper e;
    e.Reserve(text.size() * 4 + 1);
    const std::string escaped = e.Escape(text.c_str());
    StringEscaper back;
    // Without the added carriage returns, unescaping never makes a text longer, so the escaped
    // length is enough.
    back.Reserve(escaped.size() + 1);
    ASSERT_EQ(std::string(back.Unescape(escaped.c_str(), false)), text);
    // Any text, also a cut escape, unescapes within the buffer.
    StringEscaper small;
    // At least one byte, so there is always room for the terminator.
    small.Reserve(1 + rng() % 8);
    ASSERT_NE(small.Unescape(escaped.substr(0, rng() % (escaped.size() + 1)).c_str(), true), nullptr);
  }
}

}  // namespace
