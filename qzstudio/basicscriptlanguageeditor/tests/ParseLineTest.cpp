// The colouring of script lines: keywords, numbers, comments, strings, character
// constants and preprocessor lines, and what a line hands on to the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qzstudio/basicscriptlanguageeditor/ParseLine.h"

namespace {

using Blocks = std::vector<ScriptColorBlock>;

// The colour of every character of the line, as the blocks give it.
std::vector<int> CharColors(std::string_view line, const Blocks& blocks) {
  std::vector<int> colors(line.size(), -1);
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const std::size_t end = b + 1 < blocks.size() ? static_cast<std::size_t>(blocks[b + 1].start) : line.size();
    for (std::size_t n = static_cast<std::size_t>(blocks[b].start); n < end && n < line.size(); ++n)
      colors[n] = blocks[b].color;
  }
  return colors;
}

// The words (runs of one colour without blanks) of a colour.
std::vector<std::string> Words(std::string_view line, const Blocks& blocks, int color) {
  const std::vector<int> colors = CharColors(line, blocks);
  std::vector<std::string> words;
  std::string word;
  for (std::size_t n = 0; n <= line.size(); ++n) {
    const bool in = n < line.size() && colors[n] == color && line[n] != ' ';
    if (in) word += line[n];
    if (!in && !word.empty()) words.push_back(std::exchange(word, {}));
  }
  return words;
}

struct WordCase {
  const char* line;
  int color;
  std::vector<std::string> words;
};

TEST(ParseLine, KeywordsAndNumbersAreColouredByWord) {
  const WordCase cases[] = {
      {"Dim X As Integer", kColorKeyword, {"Dim", "As", "Integer"}},
      {"DIMENSION = 1", kColorKeyword, {}},
      {"if a then print b : END", kColorKeyword, {"if", "print", "END"}},
      {"x = 0x1F + 12e-3", kColorNumber, {"0x1F", "12e", "3"}},
      {"x = 0x1F + 12e-3", kColorNormalText, {"x", "=", "+", "-"}},
      {"y = 0x + 0xG1 + 1abc + 0xff", kColorNumber, {"0xff"}},
      {"for i = 1.5 to 10 step 2", kColorNumber, {"1.5", "10", "2"}},
  };
  for (const WordCase& c : cases) {
    Blocks blocks;
    EXPECT_EQ(ParseLine(0, c.line, &blocks), 0u) << c.line;
    EXPECT_EQ(Words(c.line, blocks, c.color), c.words) << c.line << " colour " << c.color;
  }
}

TEST(ParseLine, KeywordAndNumberRules) {
  EXPECT_TRUE(IsScriptKeyword("SiNgLe"));
  EXPECT_FALSE(IsScriptKeyword("then"));
  EXPECT_FALSE(IsScriptKeyword(std::string(65, 'a')));
  for (const char* number : {"0", "0x0", "0xaF9", "1e+5", "3.25", "7-"}) EXPECT_TRUE(IsScriptNumber(number)) << number;
  for (const char* other : {"", "0x", "0X1F", "0xG1", "1abc", ".5", "x1"}) EXPECT_FALSE(IsScriptNumber(other)) << other;
}

struct StateCase {
  uint32_t in;
  const char* line;
  Blocks blocks;
  uint32_t out;
};

TEST(ParseLine, CommentsStringsAndPreprocessorLines) {
  const StateCase cases[] = {
      // A line comment from the first '/' to the end.
      {0, "a = 1 // note", {{0, kColorNormalText}, {4, kColorNumber}, {5, kColorNormalText}, {6, kColorComment}}, 0},
      // A leading apostrophe opens a character constant that runs on to its close.
      {0, "'rem x", {{0, kColorString}}, 0},
      {0, "c = 'a' + 1", {{0, kColorNormalText}, {4, kColorString}, {7, kColorNormalText}, {10, kColorNumber}}, 0},
      // A block comment is carried on and ends on a later line.
      {0, "x /* one", {{0, kColorNormalText}, {2, kColorComment}}, kStateBlockComment},
      {kStateBlockComment, "two", {{0, kColorComment}}, kStateBlockComment},
      {kStateBlockComment, "three */ y", {{0, kColorComment}, {8, kColorNormalText}}, 0},
      {kStateBlockComment, "", {}, kStateBlockComment},
      // '#' after blanks only begins a preprocessor line.
      {0, "  #include x", {{0, kColorNormalText}, {2, kColorPreprocessor}}, 0},
      {kStateBlockComment, "*/ #x", {{0, kColorComment}, {2, kColorNormalText}, {3, kColorPreprocessor}}, 0},
      {0, "a #b", {{0, kColorNormalText}}, 0},
      {0, "#x /* c", {{0, kColorPreprocessor}, {3, kColorComment}}, kStateBlockComment},
      // A backslash at the end carries the string into the next line.
      {0, "s = \"abc\\", {{0, kColorNormalText}, {4, kColorString}}, kStateString},
      {kStateString, "def\" + t", {{0, kColorString}, {4, kColorNormalText}}, 0},
      {0, "s = \"a\\\"b\"", {{0, kColorNormalText}, {4, kColorString}, {10, kColorNormalText}}, 0},
      {0, "s = \"abc", {{0, kColorNormalText}, {4, kColorString}}, 0},
      {kStateLineComment, "x", {{0, kColorComment}}, 0},
  };
  for (const StateCase& c : cases) {
    Blocks blocks;
    EXPECT_EQ(ParseLine(c.in, c.line, &blocks), c.out) << c.line;
    EXPECT_EQ(blocks, c.blocks) << c.line;
    EXPECT_EQ(ParseLine(c.in, c.line, nullptr), c.out) << c.line << " without blocks";
  }
}

}  // namespace
