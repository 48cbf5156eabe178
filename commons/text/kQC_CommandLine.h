// kQC_CommandLine: the tokenizer of the compilers' command lines.
//
// It walks the text character by character: blanks (tab, CR, LF, space) and
// "/* ... */" comments are skipped; a double quote or a word-start character opens
// the positional word (the last one read is kept); "-f" splices in an include file;
// any other "-" letter goes to OnOption, whose nonzero result ends the parse. Any
// other character is skipped, so every parse ends.
//
// Values are tokens of a character class: row 0 (path and value characters: the
// letters, the digits, . \ : - + _ ( ) and /), or row 3 (identifier characters).
// A token in double quotes takes every byte up to the closing quote; one that does
// not end at its quote is empty. A value longer than 511 characters is refused.
//
// Results: 0 success; 1 a second -f; 3 the text ends inside a comment; 4 an empty or
// over-long value; 5 the include file cannot be opened; 6 it is larger than 4096
// bytes; 7 it cannot be read; 8 out of memory; 9 the text with the include file
// would reach 4096 characters; derived classes add their own (2, 10).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "commons/text/CharClassTable.h"

class kQC_CommandLine {
 public:
  enum Row : int32_t { kRowValue = 0, kRowWordStart = 1, kRowIdentifier = 3, kRowCount = 6 };
  enum Result : uint16_t {
    kOk = 0,
    kSecondInclude = 1,
    kUnknownOption = 2,
    kOpenComment = 3,
    kBadValue = 4,
    kIncludeCannotOpen = 5,
    kIncludeTooLarge = 6,
    kIncludeUnreadable = 7,
    kNoMemory = 8,
    kIncludeTooLong = 9,
    kNoPositionalWord = 10,
  };
  static constexpr uint16_t kMaxValue = 511;
  static constexpr std::size_t kMaxText = 4096;

  kQC_CommandLine() = default;
  virtual ~kQC_CommandLine() = default;
  kQC_CommandLine(const kQC_CommandLine&) = delete;
  kQC_CommandLine& operator=(const kQC_CommandLine&) = delete;

  // Prepares the character classes; derived classes add their defaults.
  virtual void Setup();
  // Handles one option letter; the position stands just after it.
  virtual uint16_t OnOption(char /*letter*/) { return kOk; }
  // Called once after the whole text was read.
  virtual uint16_t OnEnd() { return kOk; }
  // A character that starts nothing (not a blank); a nonzero result ends the parse.
  virtual uint16_t OnStrayCharacter(char /*c*/) { return kOk; }

  // An empty text gives 0 without OnEnd. Runs Setup first when it has not run.
  uint16_t Parse(const char* text);
  // Frees the text, the positional word and the classes.
  void Release();

  // The character at the position, which then advances; the terminating zero once,
  // then 0 without advancing.
  char NextChar();
  // The character read last, or a blank at position 0.
  char CurrentChar() const;
  // A token of `row` from the current character (or from the next one when the
  // current one is no member): its length, or -1 when it runs past `max` characters.
  int ReadToken(std::string& out, uint16_t max, int32_t row);
  // The positional word: null until one was read.
  const char* GetPositionalWord() const { return word_ ? word_->c_str() : nullptr; }
  bool IsMember(int32_t row, char c) const { return classes_.Get(row, static_cast<unsigned char>(c)) != 0; }
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  // The BrioBASIC compiler's names of the same operations.
  char Next() { return NextChar(); }
  char Current() const { return CurrentChar(); }

 protected:
  // An option value: one NextChar, then a token of row 0; 4 when it is empty or too long.
  uint16_t ReadValue(std::string& out);

 private:
  uint16_t ReadWord();
  uint16_t IncludeFile();
  char Peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }

  std::string text_;
  std::size_t position_ = 0;
  std::optional<std::string> word_;
  CharClassTable classes_;
  bool includeUsed_ = false;
};
