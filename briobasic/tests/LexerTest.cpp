// The lexer over texts and script files, and over mutated scripts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "briobasic/sources/CharacterSource.h"
#include "briobasic/sources/parser/Lexer.h"
#include "briobasic/tests/BriobasicFixture.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace brio {
namespace {

// Runs script text through the lexer and compares the kinds and texts of the tokens. Text comes
// from the string reader or from a file opened in the script reader, and both feed the same
// current character. SourceAdvance must be called once after a source is set up, to load the first
// character before a token is asked for. Tokens() then reads up to TK_EOF. The expected strings
// start with the kind as a number, a single bit each, so that kinds can be joined in a mask.
class LexerTest : public BriobasicFixture {
 protected:
  void TearDown() override {
    // The advance limit, the selected source and the open file are shared state that would outlast
    // the test, so they are put back before the base fixture is torn down.
    SetAdvanceLimit(0);
    SelectScriptSource();
    ScriptReader().CloseFile();
    BriobasicFixture::TearDown();
  }

  // Every token up to the end as "<kind> <text>"; an unexpected character is
  // reported and passed over, as the top level does.
  static std::vector<std::string> Tokens(bool keepLines = false) {
    std::vector<std::string> tokens;
    BasicToken token;
    // The guard turns a lexer that never reaches the end into a failure instead of a hang.
    for (int guard = 0; guard < 10000; ++guard) {
      const uint32_t kind = keepLines ? NextTokenKeepLines(token, TK_ANY) : NextToken(token, TK_ANY);
      if (kind == TK_EOF) return tokens;
      if (kind == TK_NONE) {
        EXPECT_EQ(token.unexpected, 1);
        tokens.push_back(std::string("? ") + token.text.data());
        // The lexer leaves an unexpected character in place. Without this step the next call would
        // meet the same one again, until the guard runs out.
        SourceAdvance();
        continue;
      }
      EXPECT_LT(std::strlen(token.text.data()), BasicToken::kTextSize);
      tokens.push_back(std::to_string(kind) + " " + token.text.data());
    }
    ADD_FAILURE() << "no end of input";
    return tokens;
  }

  static std::vector<std::string> TokensOf(const std::string& text, bool keepLines = false) {
    // All reading ends before this function returns, so the text outlives its use by the reader.
    StringReader().SetText(text.c_str());
    SelectStringSource();
    SourceAdvance();
    return Tokens(keepLines);
  }
};

// The rows fix the less obvious splits. A sign belongs to the number, even with a blank after it,
// so "-5 - 5" is two numbers. An exponent is taken only after a decimal point and without a sign:
// "1e3" splits into 1 and e3, "1.5e-3" into 1.5e and -3. Keywords match by case, so "If" is an
// identifier. A line end right after a number gives two tokens, but after a blank it is skipped
// unless keepLines is set.
TEST_F(LexerTest, TokenTable) {
  struct Case {
    const char* text;
    bool keepLines;
    std::vector<std::string> tokens;
  } cases[] = {
      {"x = 1\r\n", false, {"4 x", "32 =", "16 1", "1 <EOL>", "1 <EOL>"}},
      {"x = 1 \r\ny", false, {"4 x", "32 =", "16 1", "4 y"}},
      {"x = 1 \r\ny", true, {"4 x", "32 =", "16 1", "1 <EOL>", "1 <EOL>", "4 y"}},
      {"then\r\n   x", false, {"8 then", "4 x"}},
      {"then\r\n   x", true, {"8 then", "4 x"}},
      {"If if", false, {"4 If", "8 if"}},
      {"a1b2", false, {"4 a1b2"}},
      {"1abc", false, {"16 1", "4 abc"}},
      {"1.5e3", false, {"16 1.5e3"}},
      {"1e3", false, {"16 1", "4 e3"}},
      {"1.5e-3", false, {"16 1.5e", "16 -3"}},
      {"-5 - 5", false, {"16 -5", "16 - 5"}},
      {"&1F+2", false, {"16 &1F", "16 +2"}},
      {"f(a,b)", false, {"4 f", "64 (", "4 a", "256 ,", "4 b", "128 )"}},
      {"x 'note", false, {"4 x", "2 COMMENT: note"}},
      {"x '", false, {"4 x", "2 COMMENT: "}},
      {"x '\r\ny", false, {"4 x", "2 COMMENT: ", "4 y"}},
      {"x 'a\r\n\r\ny", true, {"4 x", "2 COMMENT: a", "1 <EOL>", "1 <EOL>", "4 y"}},
      {"a_b $", false, {"4 a", "? _", "4 b", "? $"}},
      {"x   ", false, {"4 x"}},
      {"12   ", false, {"16 12"}},
  };
  for (const Case& c : cases) EXPECT_EQ(TokensOf(c.text, c.keepLines), c.tokens) << c.text;
}

TEST_F(LexerTest, KeywordsCarryTheirIds) {
  StringReader().SetText("if endsub");
  SelectStringSource();
  SourceAdvance();
  BasicToken token;
  // A token outside the wanted mask makes the result 0, yet it is consumed and its keyword id
  // filled in. The next call therefore reads "endsub".
  EXPECT_EQ(NextToken(token, TK_IDENT), 0u);  // not wanted, still read
  EXPECT_EQ(token.keywordId, 2);
  EXPECT_EQ(NextToken(token, TK_KEYWORD | TK_IDENT), TK_KEYWORD);
  EXPECT_EQ(token.keywordId, 23);
}

// A word keeps at most 255 characters and a number 32. The rest is read and dropped, not returned
// as another token: after 300 letters the next token is x. Each cut makes one report, and a word
// of exactly 255 makes none.
TEST_F(LexerTest, LongWordsAndNumbersAreCut) {
  const std::string word255(255, 'w');
  EXPECT_EQ(TokensOf(word255 + " x"), (std::vector<std::string>{"4 " + word255, "4 x"}));
  EXPECT_TRUE(RecordedReports().empty());
  EXPECT_EQ(TokensOf(std::string(300, 'w') + " x"), (std::vector<std::string>{"4 " + word255, "4 x"}));
  EXPECT_EQ(RecordedReports().size(), 1u);
  EXPECT_EQ(TokensOf(std::string(40, '7') + " x"), (std::vector<std::string>{"16 " + std::string(32, '7'), "4 x"}));
  EXPECT_EQ(RecordedReports().size(), 2u);
  EXPECT_EQ(Queued().size(), 2u);
}

// A point makes the number a Float and leaves the integer at 0; an ampersand makes it a
// hexadecimal ULong. Integers wrap at 32 bits, so 4294967297, which is 2^32 + 1, gives 1. In "2.)"
// the character after the point is copied into the text even though it is no digit.
TEST_F(LexerTest, NumberValues) {
  struct Case {
    const char* text;
    uint16_t type;
    int32_t integer;
    double real;
    const char* scanned;
  } cases[] = {
      {"-12)", kTypeInteger, -12, 0, "-12"},
      {"1.5e3", kTypeFloat, 0, 1500, "1.5e3"},
      {"&FF", kTypeULong, 255, 0, "&FF"},
      {"- x", kTypeInteger, 0, 0, "- "},
      {"4294967297", kTypeInteger, 1, 0, "4294967297"},
      {"2.)", kTypeFloat, 0, 2, "2.)"},
  };
  for (const Case& c : cases) {
    TypedValue value;
    // One more than the capacity, for the terminating zero.
    char text[kNumberCapacity + 1];
    EXPECT_EQ(ScanNumberText(c.text, value, text, kNumberCapacity), TK_NUMBER) << c.text;
    EXPECT_EQ(value.type, c.type) << c.text;
    EXPECT_EQ(value.integer, c.integer) << c.text;
    EXPECT_EQ(value.real, c.real) << c.text;
    EXPECT_STREQ(text, c.scanned);
  }
  TypedValue value;
  char text[5];
  // Nine digits do not fit a capacity of 4: the scan returns 0 and leaves the first four,
  // terminated.
  EXPECT_EQ(ScanNumberText("123456789", value, text, 4), 0u);
  EXPECT_STREQ(text, "1234");
}

// The calls work through one text in order, and each consumes a token even when it fails, so
// adding or removing a call shifts all that follow.
TEST_F(LexerTest, ExpectOperations) {
  StringReader().SetText("x as Integer as ulong next 5");
  SelectStringSource();
  SourceAdvance();
  BasicToken token;
  EXPECT_TRUE(ExpectToken(token, TK_IDENT));
  EXPECT_TRUE(ExpectKeyword(12));
  // Starts at a value that is no expected result, so that both the success and the failure are
  // seen to write it.
  uint16_t type = 99;
  EXPECT_TRUE(ExpectTypeName(type));
  EXPECT_EQ(type, kTypeInteger);
  EXPECT_TRUE(ExpectKeyword(14));      // another keyword: reported, accepted
  EXPECT_FALSE(ExpectTypeName(type));  // ulong is no type name here: reported
  EXPECT_EQ(type, 0);
  EXPECT_EQ(RecordedReports().size(), 2u);
  EXPECT_EQ(RecordedReports()[1], "<ulong> is not a type");
  // The first call accepts "next" without a report, and the second then meets 5 and fails. That is
  // why the report count rises by one only.
  EXPECT_FALSE(ExpectKeyword(7) && ExpectKeyword(7));  // next, then the number
  EXPECT_EQ(RecordedReports().size(), 3u);
  EXPECT_EQ(RecordedReports()[2], "\"next\" expected, found <5>");
  EXPECT_STREQ(TypeMetricName(255), "TYPEMETRIC_STRING");
  EXPECT_STREQ(TypeMetricName(7), "?TYPEMETRIC?");
  EXPECT_EQ(TypeSizeInBytes(kTypeDouble), 8);
}

TEST_F(LexerTest, ScriptFilesReportWhereTheyStand) {
  qztest::TempFile file("s.bas");
  qztest::WriteWholeFile(file.path(), "sub f\n  $\nend sub\n");
  // No source is selected here: the test relies on the script source being current, which TearDown
  // restores after tests that read strings.
  ASSERT_TRUE(ScriptReader().OpenFile(file.path()));
  SourceAdvance();
  EXPECT_EQ(Tokens(), (std::vector<std::string>{"8 sub", "4 f", "1 <EOL>", "? $", "1 <EOL>", "8 end", "8 sub"}));
  ASSERT_EQ(RecordedReports().size(), 1u);
  EXPECT_EQ(RecordedReports()[0], "unexpected character <$>");
  // The queued message carries the line number, while the recorded report holds the bare text.
  EXPECT_EQ(Queued(), (std::vector<std::string>{"ERROR: (BBA20002) line 2: unexpected character <$>"}));
}

// Each kind of token cut off by the end of a file without a line end: the lexer
// reaches the end of the input, reading each character a bounded number of times.
TEST_F(LexerTest, TokensCutOffAtTheEndOfAFile) {
  // The 40 digits, the hexadecimal number of 41 characters and the 300 letters all exceed the
  // lexer's limits, so the end of the file is also met while surplus characters are being dropped.
  const std::string digits(40, '7');
  const std::string hex = "&" + std::string(20, 'F') + std::string(20, '9');
  const std::string letters(300, 'w');
  const struct Case {
    std::string text;
    std::vector<uint32_t> kinds;  // 0: an unexpected character
  } cases[] = {
      {"12", {TK_NUMBER}},
      {"x = " + digits, {TK_IDENT, TK_ASSIGN, TK_NUMBER}},
      {"-" + digits, {TK_NUMBER}},
      {"&1F", {TK_NUMBER}},
      {hex, {TK_NUMBER}},
      {"1.5e", {TK_NUMBER}},
      {"1.", {TK_NUMBER}},
      {"name", {TK_IDENT}},
      {"x " + letters, {TK_IDENT, TK_IDENT}},
      {"end entrypoint", {TK_KEYWORD, TK_KEYWORD}},
      {"print \"text", {TK_KEYWORD, 0, TK_IDENT}},
      {"' comment", {TK_COMMENT}},
      {"x = 1 ' note", {TK_IDENT, TK_ASSIGN, TK_NUMBER, TK_COMMENT}},
      {"f(1,", {TK_IDENT, TK_LPAREN, TK_NUMBER, TK_COMMA}},
      {"7   ", {TK_NUMBER}},
  };
  qztest::TempFile file("cut.bas");
  for (const Case& c : cases) {
    qztest::WriteWholeFile(file.path(), c.text);
    ASSERT_TRUE(ScriptReader().OpenFile(file.path()));
    // Allows two reads for each character and a few more for the end: the two-character file "12"
    // may take 12.
    const uint64_t bound = 2 * c.text.size() + 8;
    SetAdvanceLimit(bound);
    SourceAdvance();
    std::vector<uint32_t> kinds;
    // An unexpected character becomes 0. For the others stoul reads the leading kind and stops at
    // the blank.
    for (const std::string& token : Tokens()) kinds.push_back(token[0] == '?' ? 0 : std::stoul(token));
    EXPECT_LE(AdvanceCount(), bound) << c.text;
    EXPECT_EQ(kinds, c.kinds) << c.text;
    // The next case writes to the same path, so the file is closed first.
    ScriptReader().CloseFile();
    Queued();
  }
}

TEST_F(LexerTest, MutatedScriptsEndInTime) {
  const std::string base =
      "' blink\r\nsub blink(n as Integer) as Integer\r\n  dim i as ULong, x as Double\r\n"
      "  for i = 1 to 10\r\n    x = (1.5e3 + -2) * &FF\r\n  next\r\n  return n\r\nend sub\r\n";
  qztest::TempFile file("m.bas");
  // The fixed seed gives the same mutations on each run, so a failing round can be repeated.
  std::mt19937 rng(30);
  for (int round = 0; round < 400; ++round) {
    // Each round starts from the unchanged script, so damage does not pile up.
    std::vector<uint8_t> bytes(base.begin(), base.end());
    qztest::MutateBytes(bytes, rng, 8);
    if (round % 50 == 0) bytes.insert(bytes.begin(), 400, static_cast<uint8_t>('7' + round % 2 * 42));
    qztest::WriteFileBytes(file.path(), bytes);
    ASSERT_TRUE(ScriptReader().OpenFile(file.path()));
    SourceAdvance();
    const auto start = std::chrono::steady_clock::now();
    // Odd rounds keep line ends and even rounds skip them, which covers both ways of reading.
    const std::vector<std::string> tokens = Tokens(round % 2 == 1);
    // More tokens than bytes, with one to spare, would mean that the lexer returns the same input
    // repeatedly.
    EXPECT_LE(tokens.size(), bytes.size() + 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ScriptReader().CloseFile();
    Queued();
  }
}

}  // namespace
}  // namespace brio
