// The compiler's command line: accepted and refused forms, derived names.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "briobasic/sources/CommandLine.h"
#include "briobasic/sources/ScriptPaths.h"
#include "testsupport/Mutate.h"

namespace brio {
namespace {

// The derived names follow the last script path on the line, and the value of -o does not change
// them. A dot in a folder name is no extension, so "/p.old/blink" gets ".asm" appended. "/p/x.asm"
// becomes "/p/x.asm.asm", because replacing the extension would make the output the script itself.
TEST(CommandLineTest, AcceptedForms) {
  struct Case {
    const char* line;
    const char* script;
    const char* output;
    const char* dump;
    uint32_t debugLevel;
  } cases[] = {
      {"/p/blink.bas", "/p/blink.bas", "/p/blink.asm", "/p/blink.dmp", 0},
      {"/p/blink.bas -d1", "/p/blink.bas", "/p/blink.asm", "/p/blink.dmp", 1},
      {"/p/blink.bas -d", "/p/blink.bas", "/p/blink.asm", "/p/blink.dmp", 0},
      {"-d1 /p/blink.bas", "/p/blink.bas", "/p/blink.asm", "/p/blink.dmp", 1},
      {"/a/one.bas /b/two.bas", "/b/two.bas", "/b/two.asm", "/b/two.dmp", 0},
      {"/p/blink.bas -o/x/other.c", "/p/blink.bas", "/p/blink.asm", "/p/blink.dmp", 0},
      {"/p.old/blink", "/p.old/blink", "/p.old/blink.asm", "/p.old/blink.dmp", 0},
      {"/p/x.asm", "/p/x.asm", "/p/x.asm.asm", "/p/x.dmp", 0},
      {"C:\\p\\blink.bas", "C:\\p\\blink.bas", "C:\\p\\blink.asm", "C:\\p\\blink.dmp", 0},
      {"\"/my p/my blink.bas\" -m\"/my p/out map.map\" -d1", "/my p/my blink.bas", "/my p/my blink.asm",
       "/my p/my blink.dmp", 1},
      {"/* built */ /p/b.bas", "/p/b.bas", "/p/b.asm", "/p/b.dmp", 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ParseBasicCommandLine(c.line), 0) << c.line;
    // The parse result is read through GetCommandLine after each call, so it has to be checked
    // before the next line is parsed.
    const CommandLine& line = GetCommandLine();
    EXPECT_EQ(line.scriptPath, c.script) << c.line;
    EXPECT_EQ(line.outputPath, c.output) << c.line;
    EXPECT_EQ(line.dumpPath, c.dump) << c.line;
    EXPECT_EQ(line.debugLevel, c.debugLevel) << c.line;
  }
  // The map path was set by the case before the last; the last line has no -m and leaves it as it
  // was, unlike the debug level, which returns to 0.
  EXPECT_EQ(GetCommandLine().mapPath, "/my p/out map.map");  // kept while -m is absent
}

// Among the refused forms are a line with no script, an option without its value, a debug level of
// 2, and a quote or a block comment that is never closed.
TEST(CommandLineTest, RefusedForms) {
  const char* refused[] = {
      "",           "-d1",          "/p/b.bas -m", "/p/b.bas -x", "\"\"",        "\"/p/b.bas",
      "/p/b.bas #", "/p/b.bas -d2", "/p/my#b.bas", "/p/b.bas -o", "/p/b.bas /*", "*",
  };
  for (const char* line : refused) EXPECT_EQ(ParseBasicCommandLine(line), kCommandLineRefused) << line;
  EXPECT_EQ(ParseBasicCommandLine(nullptr), kCommandLineRefused);
}

TEST(CommandLineTest, DebugLevelIsPerCall) {
  ASSERT_EQ(ParseBasicCommandLine("/p/a.bas -d1"), 0);
  EXPECT_EQ(GetCommandLine().debugLevel, 1u);
  ASSERT_EQ(ParseBasicCommandLine("/p/b.bas"), 0);
  EXPECT_EQ(GetCommandLine().debugLevel, 0u);
}

// An extension equal to the wanted one is kept and a second one added, as in "a.dbg.dbg", so that
// a derived file never takes the script's own name.
TEST(CommandLineTest, DerivedNamesUseTheFileNameOnly) {
  EXPECT_EQ(ScriptSidePath("/p.old/blink", "rep"), "/p.old/blink.rep");
  EXPECT_EQ(ScriptSidePath("blink.bas", "cod"), "blink.cod");
  EXPECT_EQ(ScriptSidePath("C:\\p.x\\blink", "lst"), "C:\\p.x\\blink.lst");
  EXPECT_EQ(ScriptSidePath("/p/.bas", "asm"), "/p/.asm");
  EXPECT_EQ(ScriptSidePath("/p/a.dbg", "dbg"), "/p/a.dbg.dbg");
}

TEST(CommandLineTest, MutatedLinesEndWithAResult) {
  const std::string base = "\"/p q/blink.bas\" -d1 -m\"/p q/blink.map\" -o/p/x.c /* c */";
  // The fixed seed gives the same sequence of random numbers in every run, so a failing round can
  // be repeated.
  std::mt19937 rng(102);
  for (int round = 0; round < 2000; ++round) {
    std::string line = base;
    qztest::MutateBytes(line, rng, 6);
    const uint16_t result = ParseBasicCommandLine(line.c_str());
    ASSERT_TRUE(result == 0 || result == kCommandLineRefused) << line;
    if (result != 0) continue;
    const CommandLine& parsed = GetCommandLine();
    EXPECT_FALSE(parsed.scriptPath.empty()) << line;
    // An output or dump path equal to the script's would let the compilation overwrite its own
    // source.
    EXPECT_NE(parsed.outputPath, parsed.scriptPath) << line;
    EXPECT_NE(parsed.dumpPath, parsed.scriptPath) << line;
  }
}

}  // namespace
}  // namespace brio
