// Statement support: the statement-level token reader, parameter lists, the dim
// and structure grammar and the block ends, on scripts compiled in the process.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "briobasic/sources/CharacterSource.h"
#include "briobasic/sources/CompilerDriver.h"
#include "briobasic/sources/parser/StatementSupport.h"
#include "briobasic/tests/BriobasicFixture.h"
#include "platform/File.h"
#include "testsupport/ArmTools.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace brio {
namespace {

class StatementTest : public BriobasicFixture {
 protected:
  void TearDown() override {
    SelectScriptSource();
    BriobasicFixture::TearDown();
  }
  void Read(const char* text) {
    StringReader().SetText(text);
    SelectStringSource();
    SourceAdvance();
  }
  // The assembler text of a script, without comment lines; "" when none was written.
  std::string Compile(const std::string& script) {
    const std::string path = folder.path() + "s.bas";
    qztest::WriteWholeFile(path, script);
    CompileFromCommandLine(path.c_str());
    const std::string text = qztest::ReadWholeFile(folder.path() + "s.asm");
    std::string code;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find('\n', at);
      const std::string line = text.substr(at, end - at + 1);
      if (line.rfind("\t#", 0) != 0) code += line;
      at = end + 1;
    }
    return code;
  }
  qztest::TempFolder folder;
};

TEST_F(StatementTest, StatementTokens) {
  struct Case {
    const char* text;
    uint32_t kind;
    char current;  // the character left current
  } cases[] = {
      {"= 5", TK_ASSIGN, '='},        {"( 1", TK_LPAREN, '('}, {"\nx", TK_EOL, 'x'},
      {"' note\ny", TK_COMMENT, 'y'}, {"; x", 0, ';'},         {"", 0, '\0'},
  };
  for (const Case& c : cases) {
    Read(c.text);
    BasicToken token;
    std::string word;
    EXPECT_EQ(ReadStatementToken(token, word), c.kind) << c.text;
    EXPECT_EQ(SourceCurrent(), c.current) << c.text;
  }
  Read("\nx");
  BasicToken token;
  std::string word;
  ReadStatementToken(token, word);
  EXPECT_STREQ(token.text.data(), "*EOL*");
  Read("name  \n  = 1");
  EXPECT_EQ(ReadStatementToken(token, word), TK_IDENT);
  EXPECT_EQ(word, "name");
  EXPECT_EQ(SourceCurrent(), '=') << "blanks and line ends after a word are passed over";
}

TEST_F(StatementTest, ParameterLists) {
  ArgList list;
  Read("a as Integer, b as Byte)");
  ASSERT_TRUE(ReadParameterList(list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].name, "b");
  EXPECT_EQ(list[1].typeId, kTypeByte);
  list.clear();
  Read(")");
  EXPECT_TRUE(ReadParameterList(list));
  EXPECT_TRUE(list.empty());
  for (const char* bad : {"x Integer)", "x as integer)", "x as Integer;"}) {
    list.clear();
    Read(bad);
    EXPECT_FALSE(ReadParameterList(list)) << bad;
  }
}

// A THEN block followed by ELSE statements leaves through the exit label, also when
// it is empty; structures are checked and dropped; every line assembles.
TEST_F(StatementTest, BlocksAndDeclarations) {
  const std::string code = Compile(
      "structure Pair\n  a as Integer, b as Byte\n\nendstructure\n"
      "sub F(x as Integer) as Integer\n  dim y as Byte\n\n  dim z as Word, big as Double\n"
      "  if (x > 1) then\n  else\n    y = x\n  end if\n  z = y\n  return z\nend sub\n");
  ASSERT_NE(code, "");
  EXPECT_NE(code.find("\tbeq L00003\nL00002:\n\tb L00004\nL00003:\n\tldr r0,[sp,#0]\n"), std::string::npos) << code;
  EXPECT_NE(code.find("\tmov r4,r0\n\tuxtb r4,r4\n"), std::string::npos) << "a Byte is narrowed";
  EXPECT_NE(code.find("\tmov r5,r0\n\tuxth r5,r5\n"), std::string::npos) << "a Word is narrowed";
  EXPECT_NE(code.find("F:\n\tstmfd sp!,{lr}\n\tstmfd sp!,{r4,r5}\n\tsub sp,sp,#12\n\tstr r0,[sp,#0]\n"),
            std::string::npos)
      << "lr and two registers saved; the argument's home and the Double's slot, 8-byte aligned";
  const qztest::AssemblyResult result = qztest::AssembleThumb(qztest::ReadWholeFile(folder.path() + "s.asm"));
  if (!result.available) GTEST_SKIP() << "no assembler";
  EXPECT_EQ(result.messages, "");
  EXPECT_TRUE(Queued().empty());
}

// Scripts cut off inside a token at the end of the file, without a line end, where
// the top level, a statement or an expression reads it: each compilation ends,
// reading each character a bounded number of times.
TEST_F(StatementTest, ScriptsCutOffAtTheEndOfTheFileFinish) {
  const std::string tokens[] = {std::string(40, '7'),
                                "&" + std::string(40, 'A'),
                                std::string(300, 'n'),
                                "12",
                                "\"text",
                                "' note",
                                "1.5e",
                                "(3 +",
                                "end"};
  const std::string heads[] = {"", "entrypoint\n  dim n as Integer\n  n = ", "entrypoint\n  dim n as Integer\n  ",
                               "entrypoint\n  dim n as Integer\n  for n = 1 to ", "sub f(a as Integer) as "};
  const std::string path = folder.path() + "cut.bas";
  for (const std::string& head : heads) {
    for (const std::string& token : tokens) {
      const std::string script = head + token;
      qztest::WriteWholeFile(path, script);
      const uint64_t bound = 8 * script.size() + 64;
      SetAdvanceLimit(bound);
      EXPECT_EQ(CompileFromCommandLine(path.c_str()), 0);
      EXPECT_LE(AdvanceCount(), bound) << script;
      SetAdvanceLimit(0);
      Queued();
    }
  }
}

// Mutated scripts: every compilation ends, accepts its command line, and either
// writes an assembler file that assembles or reports why it did not; one that
// reports nothing wrote an assembler file that the assembler accepts.
TEST_F(StatementTest, MutatedScriptsCompileOrAreReported) {
  const std::string good =
      "sub Max(a as Integer, b as Integer) as Integer\n  dim t as Word\n  if (a > b) then\n    return a\n"
      "  else\n    t = b\n  end if\n  return t\nend sub\nstructure S\n  x as Byte\nendstructure\n"
      "entrypoint\n  dim k as Integer, i as ULong\n  for i = 1 to 4\n    k = k + Max(i, &3) * -2\n  next i\n"
      "  print k\n  PinSet(&153, 1)\nend entrypoint\n";
  std::mt19937 rng(32);
  const std::string path = folder.path() + "m.bas";
  for (int round = 0; round < 200; ++round) {
    std::string script = good;
    qztest::MutateBytes(script, rng, 6);
    qztest::WriteWholeFile(path, script);
    platform::RemoveFile(folder.path() + "m.asm");
    CompilerMessageClear();
    ASSERT_EQ(CompileFromCommandLine(path.c_str()), 0);
    const bool written = platform::PathExists(folder.path() + "m.asm");
    EXPECT_TRUE(written || CompilerGetErrorCount() > 0) << script;
    if (!written || CompilerGetErrorCount() > 0) continue;
    const qztest::AssemblyResult assembled =
        qztest::PreprocessAndAssembleThumb(qztest::ReadWholeFile(folder.path() + "m.asm"));
    if (!assembled.available) GTEST_SKIP() << "no assembler";
    EXPECT_EQ(assembled.exitCode, 0) << script << "\n" << assembled.messages;
  }
}

}  // namespace
}  // namespace brio
