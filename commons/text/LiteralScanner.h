// LiteralScanner: reads one factor of IEC 61131-3 text and says what it is.
//
// A factor is a boolean literal (TRUE, FALSE), an integer literal (decimal, signed
// decimal, or 2#, 8#, 16# with underscores between digits), a duration literal
// (T# or TIME# followed by components such as 1H30M, 250MS, 1.30M) or an
// identifier. The scanner answers a result code (1 boolean, 2 integer, 4 duration,
// 5 identifier, 100 to 112 why the text is none of these) and fills a LiteralValue
// with the factor's IEC type code and value.
//
// Durations are counted in ticks of 50 ms and carry the marker bit 0x10000000;
// a duration of 2^28 ticks or more would collide with the marker and is refused
// (110). Integer literals must fit in a signed 32-bit value (else 108).
//
// The scanner reads through a COStream, which the caller sets over the text; one
// scanner scans any number of texts, one at a time, on one thread.
#pragma once

#include <cstddef>
#include <cstdint>

class COStream;

// The value of a scanned literal: IEC type code (1 BOOL, 2 SINT, 4 INT, 6 DINT,
// 11 TIME, 0 none) and signed 32-bit value.
struct LiteralValue {
  uint16_t type = 0;
  int32_t value = 0;
};

class LiteralScanner {
 public:
  // Result codes of ScanFactor and ReadWord.
  enum Result : int {
    kBoolean = 1,
    kInteger = 2,
    kDuration = 4,
    kIdentifier = 5,
    kNoFactor = 100,
    kIdentifierTooLong = 101,
    kNumberTooLong = 102,
    kMoreThanADot = 103,
    kTooManyFractionals = 104,
    kFractionalsNotAllowed = 105,
    kInvalidDigit = 106,
    kUnderscoreNotAllowed = 107,
    kInvalidNumber = 108,
    kTimeSyntax = 109,
    kTimeRange = 110,
    kTimeSuffix = 111,
    kExtraCharacters = 112,
  };

  // Flags of ScanFactor.
  static constexpr unsigned kMustEnd = 1;     // the factor must end the text
  static constexpr unsigned kSkipBlanks = 2;  // skip tabs and spaces after the factor

  // Character class rows (ReadWord takes one of them).
  enum ClassRow : int {
    kLetters = 0,
    kDecimal = 1,          // digits and '.'
    kLettersHash = 2,      // letters and '#'
    kHexadecimal = 3,      // hex digits, '.' and '_'
    kIdentifierStart = 4,  // letters and '_'
    kBlanks = 5,           // tab and space
    kIdentifierChars = 6,  // letters, digits and '_'
    kClassRows = 7,
  };

  // The longest identifier is one character shorter than this.
  static constexpr int kIdentifierLimit = 32;

  // A duration is stored as ticks of 50 ms in bits 0-27, marked by bit 28.
  static constexpr int64_t kDurationMarker = 0x10000000;
  static constexpr uint32_t kDurationTickMask = 0x0FFFFFFF;
  static constexpr int kMillisecondsPerTick = 50;

  LiteralScanner() = default;
  LiteralScanner(const LiteralScanner&) = delete;
  LiteralScanner& operator=(const LiteralScanner&) = delete;

  // Scans one factor from the stream's current character. The value is reset to
  // type 0, value 0 first and the name buffer (when given) to the empty text; an
  // identifier is copied into the buffer only when it fits with its terminator.
  // An identifier is reported (5) only when a name buffer is given.
  int ScanFactor(COStream* stream, LiteralValue* value, unsigned flags, char* name, std::size_t nameSize);

  // Writes the text of a result code 100 to 112 into `text` (cut to `size` bytes
  // with its terminator); leaves the buffer alone for other codes. Answers `code`.
  static int ResultText(int code, char* text, std::size_t size);

  // Reads a word from the stream's current character: the first character without
  // a class test, then characters of `row` while fewer than `maximum` were taken.
  // The buffer needs maximum + 1 bytes. Answers 0, 101 when `maximum` characters
  // were taken, or 112 when `mustEnd` is set and the word does not end the text.
  int ReadWord(COStream* stream, char* word, bool keepCase, int row, bool mustEnd, int maximum);

  // Whether the character is a member of a class row.
  static bool InClass(int row, char c);

 private:
  struct Number;
  struct Keyword;

  int ScanLiteral(LiteralValue* value);
  int ScanDuration(LiteralValue* value);
  int ScanInteger(LiteralValue* value, bool signAllowed);
  int ReadNumber(bool signAllowed, bool underscores, int fractionDigits, int base, Number* number);
  int TakeWord(char* word, bool keepCase, int row, int maximum, bool firstUnchecked);
  static const Keyword* FindKeyword(const char* word);

  COStream* stream_ = nullptr;
};
