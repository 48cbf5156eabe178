/*
 * Classifies one factor of text as a boolean, integer, duration or identifier, reading a COStream
 * character by character. ScanFactor marks the stream and calls ScanLiteral, which chooses a path
 * by the first character: a word is looked up as a keyword, where a duration prefix leads to
 * ScanDuration, and a digit or sign leads to ScanInteger. Both get their digits from ReadNumber.
 * If no literal is found, the stream returns to the mark and the text is read again as an
 * identifier. The private readers share stream_, so ScanFactor or ReadWord has to set it first.
 */
#include "commons/text/LiteralScanner.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "commons/text/COStream.h"

namespace {

// IEC type codes of the results.
constexpr uint16_t kTypeBool = 1;
constexpr uint16_t kTypeSint = 2;
constexpr uint16_t kTypeInt = 4;
constexpr uint16_t kTypeDint = 6;
constexpr uint16_t kTypeTime = 11;

constexpr int kMaxIntegerDigits = 16;
constexpr int kDurationFractionDigits = 2;

constexpr int64_t kDurationMarker = LiteralScanner::kDurationMarker;

// Duration units in the order of their keyword codes (MS, S, M, H, D): the length
// of one unit in ticks (the millisecond count is divided by 50 instead), and the
// largest component in hundredths of the unit.
constexpr int kUnitCount = 5;
// One second is 20 ticks of 50 ms, one minute 1200 and one hour 72000. The first entry only fills
// the place of MS, which UnitTicks handles by division.
constexpr std::array<int64_t, kUnitCount> kUnitTicks = {1, 20, 1200, 72000, 24 * 72000};
// Hundredths allow a component with a fraction to be compared as an integer: 59.00 seconds is 5900
// and passes, 60 seconds is 6000 and does not.
constexpr std::array<int64_t, kUnitCount> kUnitLimits = {99900, 5900, 5900, 2300, 200000};
constexpr int kMillisecondsPerTick = LiteralScanner::kMillisecondsPerTick;

constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";

// Member characters of each class row; the end of the text is in no class.
constexpr std::array<std::string_view, LiteralScanner::kClassRows> kClassMembers = {
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz",
    "0123456789.",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz#",
    "0123456789ABCDEFabcdef._",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_",
    "\t ",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_",
};

using ClassTable = std::array<std::array<bool, 256>, LiteralScanner::kClassRows>;

// Being constexpr, the table is built at compile time, so InClass is a plain lookup with no
// initialization order to respect.
constexpr ClassTable MakeClassTable() {
  ClassTable table{};
  for (std::size_t row = 0; row < kClassMembers.size(); ++row) {
    for (char c : kClassMembers[row]) table[row][static_cast<unsigned char>(c)] = true;
  }
  return table;
}

constexpr ClassTable kClasses = MakeClassTable();

char ToUpper(char c) {
  // Only the 26 ASCII letters change, whatever the locale.
  const auto pos = kLower.find(c);
  return pos == std::string_view::npos ? c : kUpper[pos];
}

// The value of a character as a digit of the base, or -1.
int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') {
    value = c - '0';
  } else if (base == 16) {
    const auto upper = ToUpper(c);
    if (upper >= 'A' && upper <= 'F') value = upper - 'A' + 10;
  }
  // Digits too large for the base are refused here, so '9' in base 8 gives -1.
  return value < base ? value : -1;
}

// The smallest signed IEC integer type that holds the value.
uint16_t SizeClass(int64_t value) {
  // The order of the tests matters, because each range contains the one before: 1 is BOOL, 100 is
  // SINT, 200 is INT and 40000 is DINT.
  if (value == 0 || value == 1) return kTypeBool;
  if (value >= -128 && value <= 127) return kTypeSint;
  if (value >= -32768 && value <= 32767) return kTypeInt;
  return kTypeDint;
}

int64_t PowerOfTen(int exponent) {
  int64_t result = 1;
  while (exponent-- > 0) result *= 10;
  return result;
}

// Ticks of `count` units of the unit with the given index.
int64_t UnitTicks(int unit, int64_t count) {
  // Milliseconds are rounded down to whole ticks: 120 gives 2, and 49 gives 0.
  return unit == 0 ? count / kMillisecondsPerTick : count * kUnitTicks[unit];
}

// Indexed by result code minus 100, so the entries have to stay in step with the codes 100 to 112.
constexpr std::array<const char*, 13> kResultTexts = {
    "NO FACTOR",
    "IDENTIFIER TOO LONG",
    "NUMBER TOO LONG",
    "MORE THAN A DOT IN NUMBER",
    "TOO MANY FRACTIONALS",
    "FRACTIONALS NOT ALLOWED",
    "INVALID DIGIT FOR THE SELECTED BASE",
    "IDENTIFIER TOO LONG",
    "INVALID NUMBER",
    "SYNTAX ERROR IN TIME LITERAL",
    "RANGE ERROR IN TIME LITERAL",
    "INVALID SUFFIX FOR TIME LITERAL",
    "EXTRA CHARACTERS AFTER FACTOR",
};

}  // namespace

// A number as the number reader delivers it: the integer part (negative after a
// '-') and the fraction in units of 10^-f.
struct LiteralScanner::Number {
  int64_t integer = 0;
  int64_t fraction = 0;
};

// Keywords are looked up in capitals.
struct LiteralScanner::Keyword {
  std::string_view key;
  int code;
  int group;
};

namespace {

enum KeywordGroup { kPrefixGroup = 1, kUnitGroup = 2, kBooleanGroup = 3 };

// Keyword codes of the groups' members that the scanner acts on.
constexpr int kCodeDurationShort = 1;  // T#
constexpr int kCodeDurationLong = 2;   // TIME#
// The unit codes must stay consecutive and in the order of kUnitTicks and kUnitLimits, because
// ScanDuration subtracts this code to get the index into both.
constexpr int kCodeFirstUnit = 9;      // MS; S, M, H, D follow
constexpr int kCodeTrue = 14;

}  // namespace

const LiteralScanner::Keyword* LiteralScanner::FindKeyword(const char* word) {
  static constexpr std::array<Keyword, 15> kKeywords = {{
      {"T#", 1, kPrefixGroup},
      {"TIME#", 2, kPrefixGroup},
      {"DATE#", 3, kPrefixGroup},
      {"D#", 4, kPrefixGroup},
      {"TIME_OF_DAY#", 5, kPrefixGroup},
      {"TOD#", 5, kPrefixGroup},
      {"DATE_AND_TIME#", 7, kPrefixGroup},
      {"DT#", 8, kPrefixGroup},
      {"MS", 9, kUnitGroup},
      {"S", 10, kUnitGroup},
      {"M", 11, kUnitGroup},
      {"H", 12, kUnitGroup},
      {"D", 13, kUnitGroup},
      {"TRUE", 14, kBooleanGroup},
      {"FALSE", 15, kBooleanGroup},
  }};
  // The whole word has to match, and the result points into the static table, so it stays valid
  // after the call.
  const auto it = std::find_if(kKeywords.begin(), kKeywords.end(), [word](const Keyword& k) { return k.key == word; });
  return it == kKeywords.end() ? nullptr : &*it;
}

bool LiteralScanner::InClass(int row, char c) {
  // ReadWord passes on a row chosen by its caller, so the index is checked before the lookup.
  if (row < 0 || row >= kClassRows) return false;
  return kClasses[row][static_cast<unsigned char>(c)];
}

int LiteralScanner::ScanFactor(COStream* stream, LiteralValue* value, unsigned flags, char* name,
                               std::size_t nameSize) {
  LiteralValue scratch;
  if (value == nullptr) value = &scratch;
  *value = LiteralValue{};
  if (name != nullptr && nameSize > 0) name[0] = 0;
  stream_ = stream;
  // A derived source may still hold a mark from an earlier scan. In text mode this call does
  // nothing, and Mark simply overwrites the old position.
  stream->DropMark();
  stream->Mark();

  int result = ScanLiteral(value);
  // Only kNoFactor leads to a second reading. Errors inside a literal, such as kInvalidNumber,
  // keep their code and leave the stream where reading stopped.
  if (result == kNoFactor) {
    stream->Restore();
    if (InClass(kIdentifierStart, stream->CurrentChar())) {
      char word[kIdentifierLimit + 1];
      const int length = TakeWord(word, true, kIdentifierChars, kIdentifierLimit, false);
      // TakeWord stops at 32 characters, so a length of 32 means the word may go on; 31 is the
      // longest accepted. This return comes before the flags are looked at.
      if (length >= kIdentifierLimit) return kIdentifierTooLong;
      if (length > 0 && name != nullptr) {
        result = kIdentifier;
        // The extra byte is the terminator. If the buffer is too small, the name stays empty but
        // the result is still kIdentifier.
        if (nameSize > static_cast<std::size_t>(length)) std::memcpy(name, word, length + 1);
      }
    }
  }
  // Blanks go first so that, with both flags set, trailing blanks do not count as extra
  // characters.
  if (flags & kSkipBlanks) {
    while (InClass(kBlanks, stream->CurrentChar())) stream->NextChar();
  }
  if ((flags & kMustEnd) && stream->CurrentChar() != 0) result = kExtraCharacters;
  return result;
}

int LiteralScanner::ResultText(int code, char* text, std::size_t size) {
  if (code < kNoFactor || code > kExtraCharacters || text == nullptr || size == 0) return code;
  const std::string_view message = kResultTexts[code - kNoFactor];
  // One byte is kept back for the terminator, which is why a size of 0 is turned away above.
  const std::size_t length = std::min(message.size(), size - 1);
  std::memcpy(text, message.data(), length);
  text[length] = 0;
  return code;
}

int LiteralScanner::ReadWord(COStream* stream, char* word, bool keepCase, int row, bool mustEnd, int maximum) {
  stream_ = stream;
  // A negative maximum is raised to 0, which leaves the word empty and makes the next test answer
  // kIdentifierTooLong.
  const int taken = TakeWord(word, keepCase, row, std::max(maximum, 0), true);
  if (taken >= maximum) return kIdentifierTooLong;
  if (mustEnd && stream->CurrentChar() != 0) return kExtraCharacters;
  return 0;
}

// The buffer needs maximum + 1 bytes. A return equal to maximum does not tell a complete word from
// a cut one, so the callers treat it as too long.
int LiteralScanner::TakeWord(char* word, bool keepCase, int row, int maximum, bool firstUnchecked) {
  int taken = 0;
  char c = stream_->CurrentChar();
  while (taken < maximum && ((firstUnchecked && taken == 0) || InClass(row, c))) {
    word[taken++] = keepCase ? c : ToUpper(c);
    c = stream_->NextChar();
  }
  word[taken] = 0;
  return taken;
}

int LiteralScanner::ScanLiteral(LiteralValue* value) {
  const char c = stream_->CurrentChar();
  if (InClass(kLetters, c)) {
    constexpr int kPrefixLimit = 31;
    char word[kPrefixLimit + 1];
    // The class includes '#', so T#1H yields the word T# and leaves the stream on the 1. A word
    // that reaches the limit is longer than any keyword.
    if (TakeWord(word, false, kLettersHash, kPrefixLimit, false) >= kPrefixLimit) return kNoFactor;
    const Keyword* keyword = FindKeyword(word);
    if (keyword == nullptr) return kNoFactor;
    if (keyword->group == kPrefixGroup) {
      const bool duration = keyword->code == kCodeDurationShort || keyword->code == kCodeDurationLong;
      return duration ? ScanDuration(value) : kNoFactor;
    }
    // A unit keyword on its own, such as MS, is no literal and ends up as an ordinary identifier.
    if (keyword->group != kBooleanGroup) return kNoFactor;
    value->type = kTypeBool;
    value->value = keyword->code == kCodeTrue ? 1 : 0;
    return kBoolean;
  }
  if (c == '-' || c == '+') return ScanInteger(value, true);
  if (c >= '0' && c <= '9') return ScanInteger(value, false);
  return kNoFactor;
}

int LiteralScanner::ScanInteger(LiteralValue* value, bool signAllowed) {
  Number number;
  if (ReadNumber(signAllowed, false, 0, 10, &number) != 0) return kInvalidNumber;
  // The number read first turns out to be the base: 16#FF reads 16, passes the '#', then reads FF
  // as 255. Signed numbers cannot have a base.
  if (!signAllowed && stream_->CurrentChar() == '#') {
    stream_->NextChar();
    const int64_t base = number.integer;
    if (base != 2 && base != 8 && base != 16) return kInvalidNumber;
    if (ReadNumber(false, true, 0, static_cast<int>(base), &number) != 0) return kInvalidNumber;
  }
  // The range is tested in 64 bits before narrowing, so -2147483648 passes while 16#FFFFFFFF,
  // which is 4294967295, is refused.
  if (number.integer < INT32_MIN || number.integer > INT32_MAX) return kInvalidNumber;
  value->type = SizeClass(number.integer);
  value->value = static_cast<int32_t>(number.integer);
  return kInteger;
}

int LiteralScanner::ReadNumber(bool signAllowed, bool underscores, int fractionDigits, int base, Number* number) {
  COStream& s = *stream_;
  bool negative = false;
  if (signAllowed) {
    if (s.CurrentChar() == '-') {
      negative = true;
      s.NextChar();
    }
    if (s.CurrentChar() == '+') s.NextChar();
  }
  const auto continues = [base](char c) {
    // Characters that continue a number but do not fit it are reported rather than left over:
    // 2#102 fails on the 2 instead of ending after 10.
    return base == 16 ? InClass(kHexadecimal, c) : (InClass(kDecimal, c) || c == '_');
  };
  bool inFraction = false;
  bool afterUnderscore = false;
  int64_t weight = 0;
  int digits = 0;
  *number = Number{};
  for (;;) {
    const char c = s.CurrentChar();
    if (c == '.') {
      if (fractionDigits == 0) return kFractionalsNotAllowed;
      if (inFraction) return kMoreThanADot;
      inFraction = true;
      // With two fraction digits in base 10 the weight runs 10, 1, 0. So .3 gives 30, .35 gives
      // 35, and a third digit meets weight 0 and is refused.
      weight = PowerOfTen(fractionDigits) / base;
      s.NextChar();
      continue;
    }
    if (c == '_') {
      // An underscore needs a digit before it, and since the loop then expects another digit, it
      // cannot end the number either.
      if (!underscores || digits == 0) return kUnderscoreNotAllowed;
      if (afterUnderscore) return kInvalidDigit;
      afterUnderscore = true;
      s.NextChar();
      continue;
    }
    const int digit = DigitValue(c, base);
    if (digit < 0) return kInvalidDigit;
    if (inFraction) {
      if (weight == 0) return kTooManyFractionals;
      number->fraction += digit * weight;
      weight /= base;
    } else {
      // Refused before it could leave the 64-bit range.
      if (number->integer > (INT64_MAX - digit) / base) return kNumberTooLong;
      number->integer = number->integer * base + digit;
    }
    afterUnderscore = false;
    const char next = s.NextChar();
    // Integer and fraction digits are counted together, leading zeros included. The number is
    // refused on reaching the limit, so at most 15 digits pass without a fraction and 17 with two
    // fraction digits.
    if (++digits == kMaxIntegerDigits + fractionDigits) return kNumberTooLong;
    if (!continues(next)) break;
  }
  if (negative) number->integer = -number->integer;
  return 0;
}

int LiteralScanner::ScanDuration(LiteralValue* value) {
  COStream& s = *stream_;
  if (!InClass(kDecimal, s.CurrentChar())) return kTimeSyntax;
  // Each unit may appear once, but the order is free: 30M1H is read like 1H30M.
  std::array<bool, kUnitCount> used{};
  int64_t ticks = 0;
  for (;;) {
    Number number;
    if (ReadNumber(false, false, kDurationFractionDigits, 10, &number) != 0) return kTimeSyntax;
    const int64_t scale = PowerOfTen(kDurationFractionDigits);
    // A count too large to scale is above every unit's limit.
    const int64_t hundredths =
        number.integer > (INT64_MAX - number.fraction) / scale ? INT64_MAX : number.integer * scale + number.fraction;

    if (!InClass(kLetters, s.CurrentChar())) return kTimeSuffix;
    // The longest unit keyword has two letters, so three letters already rule out a unit.
    constexpr int kUnitLimit = 3;
    char word[kUnitLimit + 1];
    if (TakeWord(word, false, kLetters, kUnitLimit, false) >= kUnitLimit) return kTimeSuffix;
    const Keyword* keyword = FindKeyword(word);
    if (keyword == nullptr || keyword->group != kUnitGroup) return kTimeSuffix;
    const int unit = keyword->code - kCodeFirstUnit;
    if (used[unit]) return kTimeSyntax;
    used[unit] = true;
    // Checking before the multiplication keeps the tick sum far inside 64 bits.
    if (hundredths > kUnitLimits[unit]) return kTimeRange;

    // The two fraction digits count units of the next smaller unit.
    ticks += UnitTicks(unit, number.integer);
    // The fraction is not a decimal part: 1.30M is 1 minute and 30 seconds, 1200 + 30 * 20 = 1800
    // ticks. MS has no smaller unit, so its fraction adds nothing.
    if (unit > 0) ticks += UnitTicks(unit - 1, number.fraction);
    // The sum must leave the marker bit clear. This is tighter than the day limit: 155D is
    // 267840000 ticks and fits, 156D is 269568000 and does not.
    if (ticks >= kDurationMarker) return kTimeRange;

    if (s.CurrentChar() == '_') s.NextChar();
    const char c = s.CurrentChar();
    if (c >= '0' && c <= '9') continue;
    // A duration has to run to the end of the text; even a blank after it gives kTimeSyntax.
    if (c != 0) return kTimeSyntax;
    break;
  }
  value->type = kTypeTime;
  // The marker bit is still clear in ticks, so the OR loses nothing: T#1S stores 20 as 0x10000014,
  // and kDurationTickMask gives the 20 back.
  value->value = static_cast<int32_t>(ticks | kDurationMarker);
  return kDuration;
}
