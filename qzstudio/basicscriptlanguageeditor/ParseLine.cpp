/*
 * Walks a line once, character by character, with the state bits deciding which rules apply at
 * each step. A comment, string or preprocessor part changes the state, and the changes of colour
 * go through LineColoring, which turns them into ordered blocks. Words are gathered on the way and
 * coloured afterwards, by recolouring the block at their start or adding one there. Without a
 * block list the same walk yields just the state for the next line, which a caller has to pass on
 * from line to line in order.
 */
#include "qzstudio/basicscriptlanguageeditor/ParseLine.h"

#include <algorithm>

namespace {

// The identifier length beyond which no word is a keyword.
constexpr std::size_t kMaxKeywordTest = 64;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// A dot keeps "1.5" one word, while a sign ends it, so "12e-3" is coloured as the number "12e", a
// plain "-" and the number "3".
bool IsIdentifierChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '.'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int StateColor(uint32_t state) {
  if ((state & (kStateLineComment | kStateBlockComment)) != 0) return kColorComment;
  if ((state & (kStateString | kStateCharacter)) != 0) return kColorString;
  if ((state & kStatePreprocessor) != 0) return kColorPreprocessor;
  return kColorNormalText;
}

class LineColoring {
 public:
  // first_ marks where this line's blocks begin in a list that may already hold others, which
  // Define then leaves untouched.
  explicit LineColoring(std::vector<ScriptColorBlock>* blocks) : blocks_(blocks), first_(blocks ? blocks->size() : 0) {}

  // A block is kept only when it does not start before the line's last one; one at
  // the last one's start recolours it, and one of the last one's colour adds nothing.
  void Define(int start, int color) {
    if (blocks_ == nullptr) return;
    if (blocks_->size() > first_) {
      ScriptColorBlock& last = blocks_->back();
      if (last.start > start || last.color == color) return;
      if (last.start == start) {
        last.color = color;
        return;
      }
    }
    blocks_->push_back({start, color});
  }

  // An identifier ended: keywords and numbers take their colour.
  void EndIdentifier(std::string_view word, int start) {
    if (IsScriptKeyword(word)) {
      Define(start, kColorKeyword);
    } else if (IsScriptNumber(word)) {
      Define(start, kColorNumber);
    }
  }

 private:
  std::vector<ScriptColorBlock>* blocks_;
  std::size_t first_;
};

bool Escaped(std::string_view line, std::size_t i) { return i > 0 && line[i - 1] == '\\'; }
bool PairAt(std::string_view line, std::size_t i, char before, char at) {
  return i > 0 && line[i - 1] == before && line[i] == at;
}

}  // namespace

bool IsScriptKeyword(std::string_view word) {
  if (word.size() > kMaxKeywordTest) return false;
  // Only the word is lowered, so an entry of the table has to be in lower case to match.
  return std::any_of(kScriptKeywords.begin(), kScriptKeywords.end(), [word](std::string_view keyword) {
    return keyword.size() == word.size() &&
           std::equal(word.begin(), word.end(), keyword.begin(), [](char a, char b) { return Lower(a) == b; });
  });
}

bool IsScriptNumber(std::string_view word) {
  if (word.size() > 2 && word[0] == '0' && word[1] == 'x') return std::all_of(word.begin() + 2, word.end(), IsHexDigit);
  if (word.empty() || !IsDigit(word[0])) return false;
  return std::all_of(word.begin() + 1, word.end(),
                     [](char c) { return IsDigit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'; });
}

uint32_t ParseLine(uint32_t state, std::string_view line, std::vector<ScriptColorBlock>* blocks) {
  // line.back() below needs a character, so the empty line is answered here; a string continued by
  // a backslash ends at it.
  if (line.empty()) return state & kStateBlockComment;
  LineColoring coloring(blocks);
  bool firstChar = (state & ~static_cast<uint32_t>(kStateBlockComment)) == 0;
  bool redefine = true;
  bool oneBack = false;
  int identBegin = -1;
  // The pass at i == line.size() reads no character; it lets a change of colour caused by the last
  // one be recorded.
  for (std::size_t i = 0;; ++i) {
    if (redefine) {
      // A word's end is noticed at the character after it, so for "Dim a" the plain block set at i
      // = 4 starts at 3.
      coloring.Define(static_cast<int>(oneBack ? i - 1 : i), StateColor(state));
      redefine = oneBack = false;
    }
    if (i == line.size()) break;
    const char c = line[i];
    const int at = static_cast<int>(i);
    if ((state & kStateLineComment) != 0) {
      coloring.Define(at, kColorComment);
      break;
    }
    if ((state & kStateString) != 0) {
      redefine = c == '"' && !Escaped(line, i);
      if (redefine) state &= ~kStateString;
      continue;
    }
    if ((state & kStateCharacter) != 0) {
      redefine = c == '\'' && !Escaped(line, i);
      if (redefine) state &= ~kStateCharacter;
      continue;
    }
    if ((state & kStateBlockComment) != 0) {
      redefine = PairAt(line, i, '*', '/');
      if (redefine) state &= ~kStateBlockComment;
      continue;
    }
    if (PairAt(line, i, '/', '/')) {
      coloring.Define(at - 1, kColorComment);
      state |= kStateLineComment;
      break;
    }
    if ((state & kStatePreprocessor) != 0) {
      if (PairAt(line, i, '/', '*')) {
        coloring.Define(at - 1, kColorComment);
        state |= kStateBlockComment;
      }
      continue;
    }
    if (c == '"' || c == '\'') {
      coloring.Define(at, kColorString);
      state |= c == '"' ? kStateString : kStateCharacter;
      continue;
    }
    if (PairAt(line, i, '/', '*')) {
      coloring.Define(at - 1, kColorComment);
      state |= kStateBlockComment;
      continue;
    }
    if (firstChar) {
      if (c == '#') {
        coloring.Define(at, kColorPreprocessor);
        state |= kStatePreprocessor;
        continue;
      }
      if (!IsBlank(c)) firstChar = false;
    }
    if (blocks == nullptr) continue;
    if (IsIdentifierChar(c)) {
      if (identBegin < 0) identBegin = at;
    } else if (identBegin >= 0) {
      coloring.EndIdentifier(line.substr(identBegin, at - identBegin), identBegin);
      redefine = oneBack = true;
      identBegin = -1;
    }
  }
  if (identBegin >= 0) coloring.EndIdentifier(line.substr(identBegin), identBegin);
  if (line.back() != '\\') state &= kStateBlockComment;
  return state;
}
