/*
 * Cuts the selected source into tokens and gives the parser its "expect" calls, which read one
 * token and report a mismatch. Reading passes blanks, notes the line, then tries comment, line
 * end, word or number, and punctuation in that order. The mask filters only the returned kind: the
 * token is filled in and consumed even when it does not match, so a caller that wants to look
 * ahead must mark the source first and rewind. The line noted for the last token is kept in the
 * current compilation and places the error reports.
 */
#include "briobasic/sources/parser/Lexer.h"

#include <charconv>
#include <cstring>

#include "briobasic/sources/BasicMessages.h"
#include "briobasic/sources/BasicTables.h"
#include "briobasic/sources/CharacterSource.h"
#include "briobasic/sources/Compilation.h"
#include "platform/Format.h"

namespace brio {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsWhitespace(char c) { return IsBlank(c) || IsLineEnd(c); }

// The number scanner reads from the selected source or from a text in memory.
struct SourceCursor {
  char Current() const { return SourceCurrent(); }
  char Next() { return SourceAdvance(); }
};

// Stays on the terminator once there, so a scan cannot run past the end of the text.
struct TextCursor {
  const char* at;
  char Current() const { return *at; }
  char Next() {
    if (*at != '\0') ++at;
    return *at;
  }
};

// The character must be a hex digit. Setting bit 0x20 turns capitals into small letters, so 'B'
// and 'b' both give 11.
int32_t HexWorth(char c) {
  if (IsDigit(c)) return c - '0';
  return (c | 0x20) - 'a' + 10;
}

constexpr uint64_t kPastBits = uint64_t{1} << 33;

// Past 32 bits the digits only keep the low bits and that they went past.
uint64_t AddDigit(uint64_t value, uint32_t base, uint32_t digit) {
  // Cannot overflow: `value` stays below 2^34, so even times 16 it fits easily. Once past 32 bits,
  // the next digit sets the flag bit, and every later one sets it again.
  const uint64_t next = value * base + digit;
  return next >= kPastBits ? kPastBits | (next & 0xFFFFFFFF) : next;
}

// A whole number's value and type: a sign followed by a non-digit reads 0; a positive
// number past 2147483647 is a ULong; past 32 bits (or below -2147483648) it keeps its
// low 32 bits.
void ReadInteger(const char* text, TypedValue& value, NumberFit& fit) {
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  uint64_t magnitude = 0;
  for (; IsDigit(*text); ++text) magnitude = AddDigit(magnitude, 10, static_cast<uint32_t>(*text - '0'));
  // The negative range reaches one further, so -2147483648 fits while -2147483649 does not.
  const uint64_t largest = negative ? uint64_t{1} << 31 : 0xFFFFFFFF;
  fit = (magnitude & ~uint64_t{0xFFFFFFFF}) != 0 || magnitude > largest ? NumberFit::kPastBits : NumberFit::kFits;
  const auto bits = static_cast<uint32_t>(magnitude);
  // Negated as unsigned, which is defined even for 2^31. A ULong keeps its bit pattern: 3000000000
  // is stored as -1294967296.
  value.integer = static_cast<int32_t>(negative ? 0u - bits : bits);
  value.type = !negative && fit == NumberFit::kFits && bits > INT32_MAX ? kTypeULong : kTypeInteger;
}

// The sign is taken off here because std::from_chars accepts no leading '+'. When it fails,
// `value` stays 0.0.
double ReadReal(const char* text) {
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  double value = 0.0;
  std::from_chars(text, text + std::strlen(text), value);
  return negative ? -value : value;
}

// Reads an optional sign, then '&' with hex digits, or decimal digits with an optional fraction;
// an exponent is looked for only after a point. Returns 0 when the text outgrows `capacity`. The
// terminator is not counted in that, so `text` needs `capacity` + 1 bytes.
template <class Cursor>
uint32_t ScanNumberFrom(Cursor& cursor, TypedValue& value, char* text, uint32_t capacity, NumberFit& fit) {
  uint32_t n = 0;
  fit = NumberFit::kFits;
  const auto store = [&](char c) {
    if (n == capacity) return false;
    text[n++] = c;
    return true;
  };
  bool hex = false;
  // Gives up on a number that is too long but still passes its remaining digits, so that they are
  // not read as a second number. `value` stays empty.
  const auto cut = [&] {
    text[n] = '\0';
    while (hex ? IsHexDigit(cursor.Current()) : IsDigit(cursor.Current())) cursor.Next();
    return 0u;
  };
  value = TypedValue{};
  char c = cursor.Current();
  if (c == '+' || c == '-') {
    if (!store(c)) return cut();
    c = cursor.Next();
  }
  if (c == '&') {
    hex = true;
    if (!store(c)) return cut();
    uint64_t worth = 0;
    for (c = cursor.Next(); IsHexDigit(c); c = cursor.Next()) {
      if (!store(c)) return cut();
      worth = AddDigit(worth, 16, static_cast<uint32_t>(HexWorth(c)));
    }
    text[n] = '\0';
    // True for "&" alone or with a sign, "+&"; "&5" also has two characters, but the first is no
    // sign.
    if (n == 1 || (n == 2 && (text[0] == '+' || text[0] == '-'))) fit = NumberFit::kNoDigit;
    if (worth > 0xFFFFFFFF) fit = NumberFit::kPastBits;
    value.type = kTypeULong;
    value.integer = static_cast<int32_t>(static_cast<uint32_t>(worth));
    return TK_NUMBER;
  }
  // The first character is taken whatever it is.
  if (!store(c)) return cut();
  for (c = cursor.Next(); IsDigit(c); c = cursor.Next()) {
    if (!store(c)) return cut();
  }
  const bool point = c == '.';
  if (point) {
    // A point takes the character after it, whatever it is.
    if (!store(c) || !store(cursor.Next())) return cut();
    for (c = cursor.Next(); IsDigit(c); c = cursor.Next()) {
      if (!store(c)) return cut();
    }
    if (c == 'e' || c == 'E') {
      if (!store(c)) return cut();
      for (c = cursor.Next(); IsDigit(c); c = cursor.Next()) {
        if (!store(c)) return cut();
      }
    }
  }
  text[n] = '\0';
  if (point) {
    value.type = kTypeFloat;
    value.real = ReadReal(text);
  } else {
    ReadInteger(text, value, fit);
  }
  return TK_NUMBER;
}

// Longer text is cut to leave room for the terminator.
void SetText(BasicToken& token, std::string_view text) {
  const std::size_t n = text.size() < BasicToken::kTextSize ? text.size() : BasicToken::kTextSize - 1;
  std::memcpy(token.text.data(), text.data(), n);
  token.text[n] = '\0';
}

// Skips when the current character is in `start`, then while the new one is in `more`.
void Skip(bool (*start)(char), bool (*more)(char)) {
  // Nothing moves unless the first test holds; after that at least one character is passed.
  if (!start(SourceCurrent())) return;
  char c;
  do {
    c = SourceAdvance();
  } while (more(c) && !SourceAtEnd());
}

int32_t& LastTokenLine() { return CurrentCompilation().parser.lastTokenLine; }

uint32_t ReadToken(BasicToken& token, uint32_t mask, bool keepLines) {
  token = BasicToken{};
  const auto finish = [&](uint32_t kind) {
    token.kind = kind;
    return kind & mask;
  };
  const auto endOfInput = [&] {
    SetText(token, "<EOF>");
    return finish(TK_EOF);
  };
  // At the very end the noted line is left alone, so a report still names the line of the last
  // token.
  if (SourceAtEnd()) return endOfInput();
  keepLines ? SkipBlanks() : SkipBlanksAndLines();
  // Noted after the blanks and before the token is read, since reading a comment or line end moves
  // the reader on to a later line.
  LastTokenLine() = ScriptLine();
  if (SourceAtEnd()) return endOfInput();
  const char c = SourceCurrent();
  if (c == '\'') {
    char comment[kCommentCapacity + 1];
    SourceAdvance();
    // This also passes the line end, so no TK_EOL follows for the comment's own line.
    ReadCommentText(comment, kCommentCapacity);
    SetText(token, platform::Format("COMMENT: %s", comment));
    return finish(TK_COMMENT);
  }
  if (IsLineEnd(c)) {
    SetText(token, "<EOL>");
    SourceAdvance();
    return finish(TK_EOL);
  }
  switch (ScanWord(token.text.data())) {
    case TK_KEYWORD:
      keepLines ? SkipBlanks() : SkipBlanksAndLines();
      // Unlike the skip above, this one also starts on a line end. After a keyword the reader
      // therefore stands on the next text, even when lines are kept.
      SkipWhitespace();
      // Not null: ScanWord answers TK_KEYWORD only when this same lookup succeeds.
      token.keywordId = FindKeyword(token.text.data())->id;
      return finish(TK_KEYWORD);
    case TK_IDENT: return finish(TK_IDENT);
    case TK_NUMBER: return finish(TK_NUMBER);
    default: break;
  }
  if (PunctuationToken(token, c)) {
    SourceAdvance();
    return token.kind & mask;
  }
  // Marks the token as already reported, so the expect functions do not report it again.
  token.unexpected = 1;
  token.text[0] = c;
  UnexpectedCharacterBox(token);
  return 0;
}

}  // namespace

uint32_t NextToken(BasicToken& token, uint32_t mask) { return ReadToken(token, mask, false); }
uint32_t NextTokenKeepLines(BasicToken& token, uint32_t mask) { return ReadToken(token, mask, true); }

// `text` must hold BasicToken::kTextSize characters. A longer word is cut but read to its end, so
// its tail does not become another token. When nothing fits, the reader has not moved and the
// result is 0.
uint32_t ScanWord(char* text) {
  char c = SourceCurrent();
  if (IsLetter(c)) {
    std::size_t n = 0;
    bool cut = false;
    do {
      if (n < BasicToken::kTextSize - 1) {
        text[n++] = c;
      } else {
        cut = true;
      }
      c = SourceAdvance();
    } while (IsLetter(c) || IsDigit(c));
    text[n] = '\0';
    if (cut) ReportScriptError(kMsgWordCut, std::string(text, 16));
    return FindKeyword(text) ? TK_KEYWORD : TK_IDENT;
  }
  if (IsDigit(c) || c == '+' || c == '-' || c == '&') {
    TypedValue value;
    // A number that was cut is reported but still counts as a TK_NUMBER, so parsing can go on.
    if (!ScanNumber(value, text, kNumberCapacity)) ReportScriptError(kMsgNumberCut, text);
    return TK_NUMBER;
  }
  text[0] = '\0';
  return 0;
}

uint32_t ScanNumber(TypedValue& value, char* text, uint32_t capacity, NumberFit* fit) {
  SourceCursor cursor;
  NumberFit read;
  const uint32_t result = ScanNumberFrom(cursor, value, text, capacity, read);
  if (fit) *fit = read;
  return result;
}

// A null source is read as empty text. How well the number fits is not passed on here.
uint32_t ScanNumberText(const char* source, TypedValue& value, char* text, uint32_t capacity) {
  TextCursor cursor{source ? source : ""};
  NumberFit read;
  return ScanNumberFrom(cursor, value, text, capacity, read);
}

// Does not move the reader; the caller steps over the character. For other characters the token is
// left unchanged.
uint32_t PunctuationToken(BasicToken& token, char c) {
  uint32_t kind = TK_NONE;
  switch (c) {
    case '(': kind = TK_LPAREN; break;
    case ')': kind = TK_RPAREN; break;
    case ',': kind = TK_COMMA; break;
    case '=': kind = TK_ASSIGN; break;
    default: return TK_NONE;
  }
  token.kind = kind;
  token.text[0] = c;
  token.text[1] = '\0';
  return kind;
}

// `buffer` needs `capacity` + 1 bytes; text beyond that is read and dropped. Up to two line-end
// characters are passed, enough for "\r\n", and the character after them is returned.
char ReadCommentText(char* buffer, uint32_t capacity) {
  uint32_t n = 0;
  for (char c = SourceCurrent(); !IsLineEnd(c) && !SourceAtEnd(); c = SourceAdvance()) {
    if (n < capacity) buffer[n++] = c;
  }
  buffer[n] = '\0';
  const char c = SourceAdvance();
  return IsLineEnd(c) ? SourceAdvance() : c;
}

// Steps before it looks, so a reader already on a line end goes on through the following line.
// SkipRestOfLine looks first.
char SkipToLineEnd() {
  char c;
  do {
    c = SourceAdvance();
  } while (!IsLineEnd(c) && !SourceAtEnd());
  c = SourceAdvance();
  return IsLineEnd(c) ? SourceAdvance() : c;
}

void SkipRestOfLine(int32_t line) {
  // The token just read may have taken the reader to another line; skipping then would lose a line
  // that was not at fault.
  if (ScriptLine() != line) return;
  while (!SourceAtEnd() && !IsLineEnd(SourceCurrent())) SourceAdvance();
  if (SourceCurrent() == '\r') SourceAdvance();
  if (SourceCurrent() == '\n') SourceAdvance();
}

void SkipBlanks() { Skip(IsBlank, IsBlank); }
// Crosses line ends only after a blank. A reader standing directly on a line end stays, which is
// how NextToken can still return TK_EOL.
void SkipBlanksAndLines() { Skip(IsBlank, IsWhitespace); }
void SkipWhitespace() { Skip(IsWhitespace, IsWhitespace); }

int32_t TokenLine() { return LastTokenLine(); }

// Joins the names in table order: TK_COMMA | TK_EOL gives `"," or the end of the line`.
std::string ExpectedText(uint32_t mask) {
  static constexpr struct {
    uint32_t kind;
    const char* text;
  } kNames[] = {{TK_IDENT, "a name"},      {TK_NUMBER, "a number"},
                {TK_KEYWORD, "a keyword"}, {TK_ASSIGN, "\"=\""},
                {TK_LPAREN, "\"(\""},      {TK_RPAREN, "\")\""},
                {TK_COMMA, "\",\""},       {TK_EOL, "the end of the line"},
                {TK_COMMENT, "a comment"}, {TK_EOF, "the end of the script"}};
  // The end of the line stands for a comment and the end of the script as well.
  if (mask & TK_EOL) mask &= ~(TK_COMMENT | TK_EOF);
  std::string text;
  for (const auto& name : kNames) {
    if ((mask & name.kind) == 0) continue;
    if (!text.empty()) text += " or ";
    text += name.text;
  }
  return text;
}

std::string FoundText(const BasicToken& token) {
  // Tested first because such a token was given no kind, only its character.
  if (token.unexpected) return CharacterText(token.text[0]);
  switch (token.kind) {
    case TK_EOL: return FoundText('\n');
    case TK_EOF: return FoundText('\0');
    case TK_COMMENT: return FoundText('\'');
    default: return "<" + std::string(token.text.data()) + ">";
  }
}

void ExpectedTokenReport(uint32_t mask, const BasicToken& found) {
  // An unexpected character was reported as such already.
  if (!found.unexpected) ReportScriptErrorAt(TokenLine(), kMsgExpected, ExpectedText(mask), FoundText(found));
}

bool ExpectToken(BasicToken& token, uint32_t mask) { return ExpectTokenKind(token, mask) != 0; }

// Returns the kind so that a caller with several kinds in its mask can tell which one came.
uint32_t ExpectTokenKind(BasicToken& token, uint32_t mask) {
  const uint32_t kind = NextToken(token, mask);
  if (!kind) ExpectedTokenReport(mask, token);
  return kind;
}

uint32_t ExpectTokenKeepLines(BasicToken& token, uint32_t mask) {
  const uint32_t kind = NextTokenKeepLines(token, mask);
  if (!kind) ExpectedTokenReport(mask, token);
  return kind;
}

// The result tells only whether a keyword was read. A different keyword is reported yet gives
// true, so the caller carries on; anything else gives false.
bool ExpectKeyword(uint16_t id) {
  BasicToken token;
  const bool keyword = NextToken(token, TK_KEYWORD) != 0;
  if (!keyword || token.keywordId != id) {
    const std::string expected = platform::Format("\"%s\"", KeywordText(id));
    if (!token.unexpected) ReportScriptErrorAt(TokenLine(), kMsgExpected, expected, FoundText(token));
  }
  return keyword;
}

bool ExpectTypeName(uint16_t& typeId) {
  // Leaves 0 in `typeId` on both failing paths.
  typeId = 0;
  BasicToken token;
  if (!ExpectToken(token, TK_IDENT)) return false;
  const TypeEntry* type = FindTypeByName(token.text.data());
  if (!type) {
    ReportScriptErrorAt(TokenLine(), kMsgNotAType, token.text.data());
    return false;
  }
  typeId = type->id;
  return true;
}

const char* TypeMetricName(uint8_t metric) {
  switch (metric) {
    case 8: return "TYPEMETRIC_8";
    case 16: return "TYPEMETRIC_16";
    case 32: return "TYPEMETRIC_32";
    case 64: return "TYPEMETRIC_64";
    case 255: return "TYPEMETRIC_STRING";
    default: return "?TYPEMETRIC?";
  }
}

// Metrics 8, 16, 32 and 64 give 1, 2, 4 and 8 bytes.
uint16_t TypeSizeInBytes(uint16_t typeId) { return TypeMetric(typeId) / 8; }

}  // namespace brio
