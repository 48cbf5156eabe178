// The options of a sheet compilation, Linux paths included.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "fbdc/CompilerState.h"
#include "fbdc/driver/CommandLine.h"
#include "testsupport/Mutate.h"

namespace {

// Checks how the text of a command line becomes a result number, a positional word, an output path
// and the fields of a CompilerState. Parse gives each text a fresh state and a fresh CommandLine,
// so no option leaks from one case into the next, and copies out what the tests compare. The tests
// go from two full build lines through single options to randomly mutated text.
struct Parsed {
  uint16_t result = 0;
  std::string word;
  CompilerState state;
  std::string output;
};

Parsed Parse(const std::string& text) {
  Parsed parsed;
  CommandLine line(parsed.state);
  line.Setup();
  parsed.result = line.Parse(text.c_str());
  // The word may come back null, which a std::string can't be made from, so null becomes the empty
  // string.
  parsed.word = line.GetPositionalWord() ? line.GetPositionalWord() : "";
  parsed.output = line.GetOutputPath();
  return parsed;
}

TEST(CommandLine, TheBuildsCommandLine) {
  const Parsed p = Parse(R"("c:\a\b.net" -o"c:\a\b.asm" -S"S1" -D3 -e0"x")");
  EXPECT_EQ(p.result, 0);
  EXPECT_EQ(p.word, "c:\\a\\b.net");
  EXPECT_EQ(p.output, "c:\\a\\b.asm");
  EXPECT_EQ(p.state.sheetName, "S1");
  EXPECT_EQ(p.state.sheetNumber, 3);
  // The sheet name goes in lower case and the number is padded to four digits: S1 and 3 give
  // __s1_0003_soc__.
  EXPECT_EQ(p.state.mainLabel, "__s1_0003_soc__");
  EXPECT_EQ(p.state.initLabel, "__s1_0003_init__");

  const Parsed linux =
      Parse(R"("/home/u/My Project/Lst/Main.net" -o"/home/u/My Project/Out/Main.asm" -d"/home/u/My Project/Lst")"
            R"( -S"Main" -D7 -m1 -e0"__soc_label" -e1"__init_label"  -t0)");
  EXPECT_EQ(linux.result, 0);
  EXPECT_EQ(linux.word, "/home/u/My Project/Lst/Main.net");
  EXPECT_EQ(linux.output, "/home/u/My Project/Out/Main.asm");
  // The folder is given without a slash at its end and kept with one.
  EXPECT_EQ(linux.state.listingDir, "/home/u/My Project/Lst/");
  EXPECT_EQ(linux.state.mainLabel, "__main_0007_soc__");
  EXPECT_EQ(linux.state.multisheetFlag, 1u);
  EXPECT_EQ(linux.state.headerStampFlag, 0u);
}

TEST(CommandLine, OptionsAndResults) {
  struct Case {
    const char* text;
    uint16_t result;
  };
  const Case cases[] = {
      {"s.net -D 12", 0},
      {"s.net -o  x", 4},
      {"s.net /* open", 3},
      {"s.net -q", 2},
      {"-o x.asm", 0},
      {"-S S1", 10},
      {"s.net -a -A\"arch.dat\" -h help", 0},
      {"s.net -S\"\"", 4},
      {"s.net -e0", 4},
      {"s.net -f x -f y", 5},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text).result, c.result) << c.text;
  EXPECT_EQ(Parse("s.net -D 12").state.sheetNumber, 12);
  EXPECT_EQ(Parse("s.net -D12").state.sheetNumber, 12);
  EXPECT_EQ(Parse("s.net \x01 ~ -D5").state.sheetNumber, 5);  // stray bytes are skipped
  EXPECT_EQ(Parse("s.net -a").word, "s.net");
}

TEST(CommandLine, SwitchesTakeTheirDigit) {
  EXPECT_EQ(Parse("s.net -t0").state.headerStampFlag, 0u);
  EXPECT_EQ(Parse("s.net -t1").state.headerStampFlag, 1u);
  EXPECT_EQ(Parse("s.net -m1").state.multisheetFlag, 1u);
  // A later switch overrides an earlier one: -m2 puts the flag back to 0, while -m9 leaves the 1
  // in place.
  EXPECT_EQ(Parse("s.net -m1 -m2").state.multisheetFlag, 0u);
  EXPECT_EQ(Parse("s.net -m1 -m9").state.multisheetFlag, 1u);
}

TEST(CommandLine, WithoutOutputTheFileNamesExtensionIsReplaced) {
  EXPECT_EQ(Parse(R"(c:\p.q\s.net)").output, "c:\\p.q\\s.c");
  // The dot in the folder p.q starts no extension; only one in the last path component does.
  EXPECT_EQ(Parse("/home/p.q/s.net").output, "/home/p.q/s.c");
  EXPECT_EQ(Parse("/home/p.q/sheet").output, "/home/p.q/sheet.c");
}

// Every parse of a mutated build command line ends with a known result.
TEST(CommandLine, MutatedCommandLinesAlwaysEnd) {
  const std::string seed =
      R"("/p/Lst/Main.net" -o"/p/Out/Main.asm" -d"/p/Lst" -S"Main" -D7 -m1 -e0"__soc" -e1"__init" -t1 /* c */)";
  std::mt19937 rng(18);
  for (int run = 0; run < 3000; ++run) {
    const std::string text = qztest::Mutated(seed, rng, 8);
    const uint16_t result = Parse(text).result;
    EXPECT_TRUE(result <= 10) << text;
  }
}

}  // namespace
