// The colouring of BrioBASIC source, one line at a time: what the line carries over
// from the line before (the state bits below) goes in, the blocks of colour of the
// line come out, and the state the next line starts with is the answer.
//
// Keywords (without regard to case) are the fourteen words of kScriptKeywords;
// numbers are "0x" with hexadecimal digits, or a decimal digit followed by digits,
// '+', '-', '.', 'e' and 'E'. "//" comments the rest of the line, "/*" ... "*/"
// spans lines, '"' strings and '\'' character constants end at their unescaped
// quote, and '#' after nothing but blanks begins a preprocessor line. Only a block
// comment, or any state of a line ending in a backslash, reaches the next line.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// Colour indices of the editor.
enum ScriptColorIndex : int {
  kColorWhiteSpace = 0,
  kColorBackground = 1,
  kColorNormalText = 2,
  kColorSelectionMargin = 3,
  kColorSelectionBackground = 4,
  kColorSelectedText = 5,
  kColorKeyword = 6,
  kColorComment = 7,
  kColorNumber = 8,
  kColorOperator = 9,
  kColorString = 10,
  kColorPreprocessor = 11,
};

// State bits carried from line to line.
enum ScriptLineState : uint32_t {
  kStateLineComment = 1,
  kStatePreprocessor = 2,
  kStateBlockComment = 4,
  kStateString = 8,
  kStateCharacter = 16,
};

// A run of one colour from `start` to the next block's start (or the line's end).
struct ScriptColorBlock {
  int start = 0;
  int color = kColorNormalText;
  bool operator==(const ScriptColorBlock&) const = default;
};

inline constexpr std::array<std::string_view, 14> kScriptKeywords = {
    "if", "dim", "end", "return", "sub", "for", "to", "step", "next", "print", "as", "boolean", "integer", "single"};

bool IsScriptKeyword(std::string_view word);
bool IsScriptNumber(std::string_view word);

// The state after `line` (without its line end) that began in `state`; the blocks of
// colour are appended to `blocks` when it is given.
uint32_t ParseLine(uint32_t state, std::string_view line, std::vector<ScriptColorBlock>* blocks);
