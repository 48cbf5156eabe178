// The main file of a multi-sheet program: its command line, the emitters' text, the
// export's refusals and the file's assembly.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fbdc/driver/CreateMultisheetMainFileCmdLine.h"
#include "fbdc/driver/MainFileEntry.h"
#include "fbdc/targets/MainFile.h"
#include "testsupport/ArmTools.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

struct Sheet {
  std::string name;
  uint16_t number;
};

// What a test looks at after a parse, copied out of the command-line object so that it outlives
// it.
struct Parsed {
  uint16_t result = 0;
  std::vector<Sheet> sheets;
  std::string path;
  bool basicCode = false;
  bool basicEntry = false;
};

// Parses one text with a fresh object. Setup has to come before Parse, and the names are copied
// into strings because `line` and its sheet list are gone on return.
Parsed Parse(const std::string& text) {
  CreateMultisheetMainFileCmdLine line;
  line.Setup();
  Parsed parsed;
  parsed.result = line.Parse(text.c_str());
  for (int i = 0; i < line.GetSheets().GetCount(); ++i) {
    const MainFileSheetEntry* entry = line.GetSheets().Get(i);
    parsed.sheets.push_back({entry->name.GetSafeString(), entry->number});
  }
  parsed.path = line.GetOutputPath();
  parsed.basicCode = line.IncludesBasicCode();
  parsed.basicEntry = line.IncludesBasicEntry();
  return parsed;
}

// The folder "/p/out" has no closing separator, so one is put between it and the file name. The
// switches differ only in case: -b sets the BASIC code and -B the BASIC entry, so -B1 alone must
// leave the first one off.
TEST(MainFileCommandLine, TheBuildsCommandLine) {
  const Parsed p = Parse(R"(-r"/p/out" -o"main.asm" -e"entryLabel" -s"Main:1" -s"Pumps:2" -B1)");
  EXPECT_EQ(p.result, 0);
  ASSERT_EQ(p.sheets.size(), 2u);
  EXPECT_EQ(p.sheets[0].name, "Main");
  EXPECT_EQ(p.sheets[0].number, 1);
  EXPECT_EQ(p.sheets[1].name, "Pumps");
  EXPECT_EQ(p.sheets[1].number, 2);
  EXPECT_EQ(p.path, "/p/out/main.asm");
  EXPECT_FALSE(p.basicCode);
  EXPECT_TRUE(p.basicEntry);

  // This folder already ends in a backslash, so no second separator is added.
  EXPECT_EQ(Parse(R"(-r"c:\out\" -o"main.asm" -sAux:12 -b1 -B0)").path, "c:\\out\\main.asm");
  // Values may stand without quotes and after a blank, and with no -r the path is the bare file
  // name.
  const Parsed unquoted = Parse("-o m.asm -sAux:12 -b1 -B0");
  EXPECT_EQ(unquoted.path, "m.asm");
  ASSERT_EQ(unquoted.sheets.size(), 1u);
  EXPECT_EQ(unquoted.sheets[0].number, 12);
  EXPECT_TRUE(unquoted.basicCode);
  EXPECT_FALSE(unquoted.basicEntry);
}

// A bad or absent value gives 4, an unknown option 2 and a comment that is not closed 3. The -o
// option at the end of the line has no value left to read and so also gives 4.
TEST(MainFileCommandLine, RefusedSheetsAndOptions) {
  const struct {
    const char* text;
    uint16_t result;
  } cases[] = {
      {R"(-o"m.asm" -s"My Sheet:1")", 4},  // a blank in the name
      {R"(-o"m.asm" -s"Main")", 4},        // no ':'
      {R"(-o"m.asm" -s"Main:")", 4},       // no number
      {R"(-o"m.asm" -s"")", 4},           {R"(-o"m.asm" -x1)", 2}, {R"(-o"m.asm" /* open)", 3}, {R"(-o)", 4},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.text).result, c.result) << c.text;
}

// Setup empties the sheet list and the switches; the folder and name stay.
TEST(MainFileCommandLine, EachParseStartsWithoutSheets) {
  CreateMultisheetMainFileCmdLine line;
  line.Setup();
  // Both switches are turned on here, so that finding them off after the second parse proves that
  // Setup cleared them.
  ASSERT_EQ(line.Parse(R"(-r"/d" -o"a.asm" -s"A:1" -b1 -B1)"), 0);
  line.Setup();
  // Neither -r nor -o is given this time, so the path checked below can only come from the first
  // parse.
  ASSERT_EQ(line.Parse(R"(-s"B:2")"), 0);
  ASSERT_EQ(line.GetSheets().GetCount(), 1);
  EXPECT_STREQ(line.GetSheets().Get(0)->name.GetSafeString(), "B");
  EXPECT_FALSE(line.IncludesBasicCode());
  EXPECT_FALSE(line.IncludesBasicEntry());
  EXPECT_EQ(line.GetOutputPath(), "/d/a.asm");
}

TEST(MainFileCommandLine, MutatedCommandLinesAlwaysEnd) {
  const std::string seed = R"(-r"/p/out" -o"main.asm" -e"entryLabel" -s"Main:1" -s"Pumps:2" -b0 -B1 /* c */)";
  // The seed text holds every option form once, with a comment at its end, so that mutations reach
  // each branch of the parser. The generator starts from a fixed number, which makes a failing
  // text come up again on the next run.
  std::mt19937 rng(22);
  for (int run = 0; run < 3000; ++run) {
    const std::string text = qztest::Mutated(seed, rng, 8);
    // Any result up to 10 will do, since the damaged text may be refused or accepted. What counts
    // is that Parse returns.
    EXPECT_LE(Parse(text).result, 10) << text;
  }
}

// Runs the export on a real file in a folder of the test's own. Create returns what the file holds
// afterwards, also when the export refused the line, so a test can tell an untouched file from a
// rewritten one.
class MainFileTest : public ::testing::Test {
 protected:
  // The file the export writes for `options` in the test's folder; its result in `code`.
  std::string Create(const std::string& options, uint16_t& code) {
    const std::string line = "-r\"" + folder_.path() + "\" -o\"main.asm\" -e\"entryLabel\" " + options;
    code = CreateMultisheetMainFile(line.c_str());
    return qztest::ReadWholeFile(Path());
  }
  // No separator is added here, so the folder's path must already end in one.
  std::string Path() const { return folder_.path() + "main.asm"; }

  qztest::TempFolder folder_;
};

TEST_F(MainFileTest, TwoSheetsInListOrder) {
  // The export gives 0 or 1, so a 9 that is still there would show that no result was stored.
  uint16_t code = 9;
  const std::string text = Create(R"(-s"Main:1" -s"Pumps:2")", code);
  ASSERT_EQ(code, 0);
  // A label is made of the sheet name in lower case and the number in four digits: Pumps with 2
  // gives __pumps_0002_soc__. The soc labels of all sheets come before the init labels.
  EXPECT_NE(text.find("# Externals\n"
                      "\t.extern __main_0001_soc__\n\t.extern __pumps_0002_soc__\n"
                      "\t.extern __main_0001_init__\n\t.extern __pumps_0002_init__\n"
                      "\t# Thread Entry\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\t# Body\n\tbl __main_0001_soc__\n\tbl __pumps_0002_soc__\n\t# House Holding\n"),
            std::string::npos);
  EXPECT_NE(text.find("\t# Init Body\n\tbl __main_0001_init__\n\tbl __pumps_0002_init__\n\t# Init RET\n"),
            std::string::npos);
  // Both BASIC switches off: the entry's branch is followed by the trailer.
  EXPECT_EQ(text.substr(text.size() - 22), "\tb __entry\n\t# Trailer\n");
  const qztest::AssemblyResult assembled = qztest::AssembleThumb(text);
  if (!assembled.available) GTEST_SKIP() << "no ARM assembler";
  EXPECT_EQ(assembled.exitCode, 0) << assembled.messages;
  EXPECT_NE(assembled.symbols.find("T __qzmain"), std::string::npos) << assembled.symbols;
}

TEST_F(MainFileTest, WholeFileWithoutSheets) {
  uint16_t code = 9;
  const std::string text = Create("", code);
  ASSERT_EQ(code, 0);
  // The order of the pieces carries the control flow. __qzmain saves lr, calls __init and then
  // branches to __entry without a new return address. The cycle repeats while r0 equals 'R' after
  // __householding. Otherwise __threadleave takes back the lr that __qzmain saved and so returns
  // to the caller of __qzmain. A call in place of that last branch, or a second save in __entry,
  // would upset this pairing.
  EXPECT_EQ(text,
            "\t# Header\n"
            "\t# Declarations\n"
            "\t.file \"FileName\"\n\t.align 2\n\t.code 16\n\t.arch armv7-m \n\t.cpu cortex-m3\n"
            "\t.syntax unified\n\t.text\n"
            "\t# Globals\n\t.global __qzmain\n"
            "\t# Externals\n"
            "\t# Thread Entry\n\t.thumb_func\n__entry:\n"
            "\t# SOC Header\n"
            "\t# Cycle\n\t.thumb_func\n__forever:\n\tbl __HandleSysTick\n\tbl __input_capture\n"
            "\t# Body\n"
            "\t# House Holding\n\tbl __output_refresh\n\tbl __householding\n\tcmp r0,#'R'\n"
            "\tbne __threadleave\n"
            "\tb __forever\n"
            "\t.thumb_func\n__threadleave:\n\tldmfd sp!,{lr}\n\tmov pc,lr\n"
            "\t# Init Header\n"
            "\t.thumb_func\n__init:\n\t# Init Entry-Point\n\tstmfd sp!,{lr}\n"
            "\t# Init Body\n"
            "\t# Init RET\n\tldmfd sp!,{lr}\n\tmov pc,lr\n"
            "\t.thumb_func\n__qzmain:\n\t# QZ main entry point\n\tstmfd sp!,{lr}\n\tbl __init\n\tb __entry\n"
            "\t# Trailer\n");
}

TEST_F(MainFileTest, BasicSwitches) {
  uint16_t code = 9;
  const std::string text = Create(R"(-s"Main:1" -b1 -B1)", code);
  ASSERT_EQ(code, 0);
  // Each switch adds its own block, the code before the entry point, and both stand between the
  // closing branch and the trailer.
  EXPECT_NE(text.find("\tb __entry\n"
                      "\t# Includes Basic-Script Code\n\t.thumb_func\n\t.extern MainProcedure\n\tb MainProcedure\n"
                      "\t# Includes __brioBasicEntryPoint\n\t.thumb_func\n\t.global __brioBasicEntryPoint\n"
                      "__brioBasicEntryPoint:\tmov pc,lr\n"
                      "\t# Trailer\n"),
            std::string::npos)
      << text;
  // The text is only assembled here, not linked, so MainProcedure may stay undefined.
  const qztest::AssemblyResult assembled = qztest::AssembleThumb(text);
  if (!assembled.available) GTEST_SKIP() << "no ARM assembler";
  EXPECT_EQ(assembled.exitCode, 0) << assembled.messages;
  EXPECT_NE(assembled.symbols.find("T __brioBasicEntryPoint"), std::string::npos) << assembled.symbols;
}

// A refused command line writes nothing and leaves an older file as it was.
TEST_F(MainFileTest, RefusedCommandLinesWriteNothing) {
  // The known content "old" makes any write visible, even one that only empties the file.
  qztest::WriteFileBytes(Path(), qztest::Bytes{'o', 'l', 'd'});
  for (const char* options : {R"(-s"My Sheet:1")", "-q", "/* open", R"(-s"Main")"}) {
    uint16_t code = 9;
    EXPECT_EQ(Create(options, code), "old") << options;
    // The export gives 1 for each refusal, whatever the parser's own code was: the blank in the
    // sheet name is 4 there and the open comment 3.
    EXPECT_EQ(code, 1) << options;
  }
  // This line is well formed, so the failure comes from the folder that does not exist.
  const std::string missing = "-r\"" + folder_.path() + "none/\" -o\"main.asm\"";
  EXPECT_EQ(CreateMultisheetMainFile(missing.c_str()), 1);
}

}  // namespace
