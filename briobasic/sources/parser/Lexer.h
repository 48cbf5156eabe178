// The lexer: tokens from the selected character source, the number scanner, the
// expect operations with which the parser demands a kind, a keyword or a type name,
// and the skippers of error recovery.
//
// Bounds: a word keeps 255 characters and a number 32 (the rest of either is passed
// over and reported); a comment keeps 128 characters. An unexpected character is
// reported and left current: the caller passes over it.
#pragma once

#include <cstdint>
#include <string>

#include "briobasic/sources/expeval/TypedValue.h"
#include "briobasic/sources/parser/BasicToken.h"

namespace brio {

inline constexpr uint32_t kNumberCapacity = 32;
inline constexpr uint32_t kCommentCapacity = 128;
// The keyword AS of declarations and function results.
inline constexpr uint16_t kKeywordAs = 12;

uint32_t NextToken(BasicToken& token, uint32_t mask);
// As NextToken, but line ends before a token stay tokens.
uint32_t NextTokenKeepLines(BasicToken& token, uint32_t mask);

// A word or number at the current character into `text` (256 characters): 8 keyword,
// 4 identifier, 16 number, 0 neither.
uint32_t ScanWord(char* text);
// What the digits of a whole number hold: a value of 32 bits, more than any 32-bit
// reading holds, or nothing ("&" without a hexadecimal digit).
enum class NumberFit : uint8_t { kFits, kPastBits, kNoDigit };

// A number from the source into `value` and `text` (room for capacity + 1): 16, or
// 0 when it has more than `capacity` characters (the text is then cut, the rest
// of its digits passed over). A decimal whole number is an Integer up to 2147483647
// and a ULong from 2147483648 to 4294967295, the "&" form a ULong; a number past 32
// bits keeps its low 32 bits, and `fit` (when given) says so.
uint32_t ScanNumber(TypedValue& value, char* text, uint32_t capacity, NumberFit* fit = nullptr);
uint32_t ScanNumberText(const char* source, TypedValue& value, char* text, uint32_t capacity);
// "(" ")" "," "=" into the token; 0 for any other character.
uint32_t PunctuationToken(BasicToken& token, char c);
// The rest of the line, its line end consumed; returns the new current character.
char ReadCommentText(char* buffer, uint32_t capacity);
char SkipToLineEnd();
// Skips the rest of script line `line` and its line end, unless the reader has left
// that line already.
void SkipRestOfLine(int32_t line);
void SkipBlanks();
void SkipBlanksAndLines();
void SkipWhitespace();

// The script line of the last token read.
int32_t TokenLine();

// What a message says was expected (the kinds of `mask`) and what was found.
std::string ExpectedText(uint32_t mask);
std::string FoundText(const BasicToken& token);
// "<expected> expected, found <token>" at the token's line (nothing more for an
// unexpected character, which was reported when it was read).
void ExpectedTokenReport(uint32_t mask, const BasicToken& found);

// The expect operations report what they did not find.
bool ExpectToken(BasicToken& token, uint32_t mask);
uint32_t ExpectTokenKind(BasicToken& token, uint32_t mask);
uint32_t ExpectTokenKeepLines(BasicToken& token, uint32_t mask);
// False when no keyword came; another keyword is reported and accepted.
bool ExpectKeyword(uint16_t id);
// An identifier that names a type (exactly); false (reported) for another word.
bool ExpectTypeName(uint16_t& typeId);

const char* TypeMetricName(uint8_t metric);
uint16_t TypeSizeInBytes(uint16_t typeId);

}  // namespace brio
