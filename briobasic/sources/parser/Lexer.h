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
// A number from the source into `value` and `text` (room for capacity + 1): 16, or
// 0 when it has more than `capacity` characters (the text is then cut, the rest
// of its digits passed over).
uint32_t ScanNumber(TypedValue& value, char* text, uint32_t capacity);
uint32_t ScanNumberText(const char* source, TypedValue& value, char* text, uint32_t capacity);
// "(" ")" "," "=" into the token; 0 for any other character.
uint32_t PunctuationToken(BasicToken& token, char c);
// The rest of the line, its line end consumed; returns the new current character.
char ReadCommentText(char* buffer, uint32_t capacity);
char SkipToLineEnd();
void SkipBlanks();
void SkipBlanksAndLines();
void SkipWhitespace();

bool ExpectToken(BasicToken& token, uint32_t mask);
uint32_t ExpectTokenKind(BasicToken& token, uint32_t mask);
uint32_t ExpectTokenKeepLines(BasicToken& token, uint32_t mask);
// False (reported) when no keyword came; another keyword is reported and accepted.
bool ExpectKeyword(uint16_t id);
// An identifier that names a type (exactly); false without a report when unknown.
bool ExpectTypeName(uint16_t& typeId);

const char* TypeMetricName(uint8_t metric);
uint16_t TypeSizeInBytes(uint16_t typeId);

}  // namespace brio
