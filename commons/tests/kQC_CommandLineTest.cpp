// The compilers' command-line tokenizer: words, comments, quotes, include files,
// stray characters, and mutated texts that must always end.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "commons/text/kQC_CommandLine.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// Records every option: -x takes a value, -y takes none, -z refuses with 12.
class Recorder : public kQC_CommandLine {
 public:
  // One entry per accepted option, as letter=value: -xv gives "x=v" and -y gives "y=". The "end"
  // entry shows that the parse got as far as OnEnd.
  std::vector<std::string> options;
  uint16_t OnOption(char letter) override {
    if (letter == 'z') return 12;
    std::string value;
    if (letter == 'x') {
      // A nonzero result goes back before the push, so an option with a bad value leaves no entry
      // and Parse reports that code.
      if (const uint16_t result = ReadValue(value)) return result;
    }
    options.push_back(std::string(1, letter) + "=" + value);
    return kOk;
  }
  uint16_t OnEnd() override {
    options.push_back("end");
    return kOk;
  }
  // A std::string can't be built from a null pointer, so a missing word gets a printable mark.
  std::string Word() const { return GetPositionalWord() ? GetPositionalWord() : "<none>"; }
};

TEST(kQC_CommandLine, WordsOptionsAndComments) {
  struct Case {
    const char* text;
    uint16_t result;
    const char* word;
    std::vector<std::string> options;
  };
  // The last word wins, so "a.net b.net" leaves b.net. One blank may stand between -x and its
  // value, but two give 4. A refused text has no "end" entry, and neither does the empty text,
  // although it returns 0.
  const Case cases[] = {
      {"", 0, "<none>", {}},
      {"a.net b.net", 0, "b.net", {"end"}},
      {"/home/u/s.net -xv", 0, "/home/u/s.net", {"x=v", "end"}},
      {"\"c:\\My Dir\\s#1.net\" -x\"a & b\"", 0, "c:\\My Dir\\s#1.net", {"x=a & b", "end"}},
      {"-x 12 -y", 0, "<none>", {"x=12", "y=", "end"}},
      {"-x  12", 4, "<none>", {}},
      {"-x\"open", 4, "<none>", {}},
      {"s.net /* -x1 */ -y", 0, "s.net", {"y=", "end"}},
      {"s.net /* -x1 ", 3, "s.net", {}},
      {"s.net / -y", 0, "/", {"y=", "end"}},  // "/" alone is a path
      {"#1 *2 s.net", 0, "s.net", {"end"}},   // stray characters are skipped
      {"s.net -z -y", 12, "s.net", {}},
      {"s.net -", 0, "s.net", {"end"}},
  };
  for (const Case& c : cases) {
    Recorder line;
    line.Setup();
    EXPECT_EQ(line.Parse(c.text), c.result) << c.text;
    EXPECT_EQ(line.Word(), c.word) << c.text;
    EXPECT_EQ(line.options, c.options) << c.text;
  }
}

TEST(kQC_CommandLine, StrayCharactersReachTheirHook) {
  class Strict : public Recorder {
   public:
    std::string strays;
    uint16_t OnStrayCharacter(char c) override {
      strays += c;
      return c == '*' ? 13 : kOk;
    }
  };
  Strict line;
  line.Setup();
  // Blanks and the tab don't reach the hook, but '#' and '1' do, one at a time. The 13 returned
  // for '*' stops the parse, so '2' is not recorded.
  EXPECT_EQ(line.Parse("#1 \t*2 s.net"), 13);
  EXPECT_EQ(line.strays, "#1*");
}

TEST(kQC_CommandLine, ValuesLongerThan511CharactersAreRefused) {
  Recorder line;
  const std::string fits(511, 'a');
  EXPECT_EQ(line.Parse(("-x" + fits).c_str()), 0);
  EXPECT_EQ(line.options.front(), "x=" + fits);
  EXPECT_EQ(line.Parse(("-x" + fits + "a").c_str()), kQC_CommandLine::kBadValue);
  // Inside quotes the blank counts as part of the value, which makes 512 characters.
  EXPECT_EQ(line.Parse(("-x\"" + fits + " \"").c_str()), kQC_CommandLine::kBadValue);
  EXPECT_EQ(line.Parse((fits + "a").c_str()), kQC_CommandLine::kBadValue);
}

TEST(kQC_CommandLine, NextAndCurrentCharacters) {
  Recorder line;
  line.Parse("ab");
  EXPECT_EQ(line.CurrentChar(), '\0');
  EXPECT_EQ(line.NextChar(), '\0');  // past the end: no further movement
  EXPECT_EQ(line.Current(), '\0');
}

TEST(kQC_CommandLine, IncludeFilesAreSplicedInPlace) {
  qztest::TempFile include("options.txt");
  qztest::WriteWholeFile(include.path(), "-xfrom_file\n/* note */ inner.net");
  Recorder line;
  // The file's text takes the place of -f and its path: its word comes after outer.net and
  // replaces it, and its -x is recorded before the -y that follows.
  EXPECT_EQ(line.Parse(("outer.net -f " + include.path() + " -y").c_str()), 0);
  EXPECT_EQ(line.Word(), "inner.net");
  EXPECT_EQ(line.options, (std::vector<std::string>{"x=from_file", "y=", "end"}));

  struct Case {
    std::string text;
    uint16_t result;
  };
  qztest::TempFile empty("empty.txt");
  qztest::WriteWholeFile(empty.path(), "");
  qztest::TempFile large("large.txt");
  qztest::WriteWholeFile(large.path(), std::string(4097, ' '));
  qztest::TempFile long3000("long.txt");
  qztest::WriteWholeFile(long3000.path(), std::string(3000, ' '));
  // Including a second file gives 1, even if it is the same one. The 3000 characters from the file
  // plus 1100 blanks on the line give 9, a different code from the 6 for a single file of 4097.
  const Case cases[] = {
      {"-f " + include.path() + " -f " + include.path(), 1},
      {"-f", 4},
      {"-f " + include.folder() + "missing.txt", 5},
      {"-f " + large.path(), 6},
      {"-f " + empty.path(), 7},
      {"-f " + long3000.path() + " " + std::string(1100, ' '), 9},
  };
  for (const Case& c : cases) EXPECT_EQ(Recorder().Parse(c.text.c_str()), c.result) << c.text.substr(0, 40);
}

TEST(kQC_CommandLine, MutatedTextsAlwaysEnd) {
  const std::string seed = "\"/a/b c.net\" -x\"v\" -y /* c */ -x 12 -x\"q\" s.net";
  // The fixed seed makes a failing run repeat with the same texts.
  std::mt19937 rng(17);
  for (int run = 0; run < 3000; ++run) {
    std::string text = qztest::Mutated(seed, rng, 8);
    Recorder line;
    const uint16_t result = line.Parse(text.c_str());
    // 12 is Recorder's own refusal of -z. A parser that loops would show up as a test that doesn't
    // return.
    EXPECT_LE(result, 12) << text;
  }
}

}  // namespace
