// The library's exports: the files of a compilation, refused command lines, the
// assembler file of a failed parse, the debug information over several calls and the
// messages of faulty scripts, which leave no assembler file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "briobasic/briobasic.h"
#include "briobasic/sources/DebugInfoFile.h"
#include "msgcenter/msgcenter.h"
#include "platform/File.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace brio {
namespace {

constexpr const char* kGood =
    "sub Twice(x as Integer) as Integer\n  return x * 2\nend sub\n\n"
    "entrypoint\n  dim n as Integer\n  n = Twice(21)\nend entrypoint\n";

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override { CompilerMessageClear(); }

  // Returns the full path for the command line. Using a name again replaces the script, which lets
  // a test compile a good and then a bad version under the same output names.
  std::string Script(const std::string& name, const std::string& text) {
    const std::string path = folder.path() + name;
    qztest::WriteWholeFile(path, text);
    return path;
  }
  bool Exists(const std::string& name) const { return platform::PathExists(folder.path() + name); }

  // Empties the queue, so a second call returns only what was reported in between. Each message
  // must be an error with the tag "BBA"; a message of another kind fails the test. The text is
  // copied before the item is removed, and the removal is what lets the loop reach the end of the
  // queue.
  static std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    while (const CompilerMessageItem* item = CompilerMessageGetFirst()) {
      EXPECT_EQ(item->kind, 'E');
      EXPECT_STREQ(item->tag, "BBA");
      texts.push_back(item->text.GetSafeString());
      CompilerMessageRemove();
    }
    return texts;
  }

  // googletest builds a new fixture object for each test, and with it a new folder, so the tests
  // can use the same file names.
  qztest::TempFolder folder;
};

TEST_F(DriverTest, GoodScriptWritesItsFilesBesideIt) {
  const std::string path = Script("good.bas", kGood);
  // The -o option is accepted, yet the assembler file still takes its name and folder from the
  // script.
  EXPECT_EQ(BrioBASICEntryPoint((path + " -o\"elsewhere.asm\" -m\"good.map\"").c_str()), 0);
  EXPECT_TRUE(Messages().empty());
  for (const char* name : {"good.asm", "good.dmp", "good.rep", "good.cod"}) EXPECT_TRUE(Exists(name)) << name;
  EXPECT_FALSE(Exists("elsewhere.asm"));
  const std::string text = qztest::ReadWholeFile(folder.path() + "good.asm");
  // The entry point becomes a global routine named after the script file, here "good", beside the
  // script's own procedures.
  EXPECT_NE(text.find("\t.global Twice\n\t.global good\n"), std::string::npos);
  EXPECT_NE(text.find("\t.thumb_func\ngood:\n"), std::string::npos);
  EXPECT_NE(qztest::ReadWholeFile(folder.path() + "good.dmp").find("Node <root> of type 1 consist of 2 items\n"),
            std::string::npos);
}

TEST_F(DriverTest, RefusedCommandLinesWriteNothing) {
  for (const char* line : {"", "-d1", "-m\"x.map\"", "-q x.bas"}) {
    // A refused command line is the case that shows in the return value. Faults in a script still
    // return 0 and are seen only in the messages, as the later tests expect.
    EXPECT_EQ(BrioBASICEntryPoint(line), 80) << line;
  }
  EXPECT_EQ(BrioBASICEntryPoint(nullptr), 80);
  std::vector<std::string> names;
  ASSERT_TRUE(platform::ListFolder(folder.path(), names));
  EXPECT_TRUE(names.empty());
}

TEST_F(DriverTest, FailedParseLeavesNoAssemblerFile) {
  const std::string path = Script("bad.bas", "entrypoint\n  dim n as Integer\n");
  // The earlier output is planted so that the test shows the file being removed, not merely never
  // written. The other three files are expected even after a failed parse.
  qztest::WriteWholeFile(folder.path() + "bad.asm", "an earlier compilation's output");
  EXPECT_EQ(BrioBASICEntryPoint(path.c_str()), 0);
  EXPECT_FALSE(Messages().empty());
  EXPECT_FALSE(Exists("bad.asm"));
  for (const char* name : {"bad.dmp", "bad.rep", "bad.cod"}) EXPECT_TRUE(Exists(name)) << name;
}

// A script whose errors the parser reads past is refused as well: the assembler file
// of an earlier good compilation goes, and none comes in its place.
TEST_F(DriverTest, AScriptWithAnyErrorLeavesNoAssemblerFile) {
  const char* bodies[] = {
      "while (n < 3)\n    n = n + 1\n  wend",   "n = k", "n = 2k", "n = Twice(1, 2)",
      "if (n > 1) then\n    n = 1 +\n  end if",
  };
  for (const char* body : bodies) {
    const std::string path = Script("refused.bas", kGood);
    // The good version is compiled first in every round, so that there is an assembler file for
    // the faulty version to remove.
    ASSERT_EQ(BrioBASICEntryPoint(path.c_str()), 0);
    ASSERT_TRUE(Messages().empty());
    ASSERT_TRUE(Exists("refused.asm"));
    // Takes the good script up to its "end entrypoint", inserts the faulty statements there and
    // closes the entry point again. The script is thus complete, and the inserted body is its only
    // fault.
    Script("refused.bas",
           std::string(kGood, std::strstr(kGood, "end entrypoint")) + "  " + body + "\nend entrypoint\n");
    EXPECT_EQ(BrioBASICEntryPoint(path.c_str()), 0) << body;
    EXPECT_FALSE(Messages().empty()) << body;
    EXPECT_FALSE(Exists("refused.asm")) << body;
    for (const char* name : {"refused.dmp", "refused.rep", "refused.cod"}) EXPECT_TRUE(Exists(name)) << name;
  }
}

// A script that is not there is reported and leaves no file behind.
TEST_F(DriverTest, UnreadableScriptAndUnwritableOutputAreReported) {
  EXPECT_EQ(BrioBASICEntryPoint((folder.path() + "missing.bas").c_str()), 0);
  std::vector<std::string> texts = Messages();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("cannot read the script"), std::string::npos) << texts[0];
  std::vector<std::string> names;
  ASSERT_TRUE(platform::ListFolder(folder.path(), names));
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(names.empty()) << names.front();
  const std::string path = Script("locked.bas", kGood);
  // A folder with the output's name prevents the file from being created, whatever rights the test
  // runs with.
  ASSERT_TRUE(platform::MakeDirectory(folder.path() + "locked.asm"));
  EXPECT_EQ(BrioBASICEntryPoint(path.c_str()), 0);
  texts = Messages();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("cannot write the assembler file"), std::string::npos) << texts[0];
}

// -d1 starts the debug information afresh; without it the scripts accumulate.
TEST_F(DriverTest, DebugInformationAccumulatesUntilD1) {
  const std::string first = Script("first.bas", kGood);
  const std::string second = Script("second.bas", kGood);
  // Reads "second.dbi" whichever path it is given, so it can be used only with the second script.
  // There is no listing and no map, so each call adds two messages; its two calls give the four
  // that are counted at the end.
  const auto sources = [&](const std::string& path) {
    EXPECT_EQ(BrioBASICTest(path.c_str(), (folder.path() + "none.map").c_str()), 0);
    DebugInfoFile info;
    EXPECT_TRUE(info.ReadBinaryImage(qztest::ReadWholeFile(folder.path() + "second.dbi")));
    std::vector<std::string> names;
    for (const DebugSource& s : info.Sources()) names.push_back(std::to_string(s.id) + " " + s.name);
    return names;
  };
  ASSERT_EQ(BrioBASICEntryPoint((first + " -d1").c_str()), 0);
  // Compiled without -d1, the second script is added to the first one's information and gets
  // source id 2. When it is compiled again with -d1, it stands alone and has id 1.
  ASSERT_EQ(BrioBASICEntryPoint(second.c_str()), 0);
  EXPECT_EQ(sources(second), (std::vector<std::string>{"1 first.bas", "2 second.bas"}));
  ASSERT_EQ(BrioBASICEntryPoint((second + " -d1").c_str()), 0);
  EXPECT_EQ(sources(second), (std::vector<std::string>{"1 second.bas"}));
  // The missing listing and map are reported, the files are still written.
  EXPECT_EQ(Messages().size(), 4u);
  EXPECT_TRUE(Exists("second.dbg"));
}

// Only the first message is compared, since one fault may lead to further ones. The step "2 - 2"
// shows that a constant expression is worked out during compilation: its value 0 is refused just
// like a written 0.
TEST_F(DriverTest, FaultyScriptsAndTheirMessages) {
  struct Case {
    const char* body;  // statements of an entry point with n and k Integer
    const char* message;
  } cases[] = {
      {"x = 1", "Undefined identifier <x>"},
      {"tick(1)", "Calling to undefined function <tick>"},
      {"Sleep(100)", "the built-in Sleep has no firmware service"},
      {"PinConfig(1, 0)", "the built-in PinConfig has no firmware service"},
      {"n = ResID(1)", "the built-in ResID gives no value"},
      {"PinSet(1)", "call of PinSet: 1 arguments for the 2 declared"},
      {"n = Twice(1, 2)", "call of Twice: more arguments than the 1 declared"},
      {"n = 1.5", "Float values are not supported"},
      {"n = 2 ^ 3", "the operator ^ is not supported"},
      {"for n = 1 to 9 step 2 - 2\n  k = n\nnext n", "a FOR loop with STEP 0 would never end"},
      {"if (n > 1) then\n  k = 1\nelse\n  k = 2\nnext n", "\"next\" closes nothing here"},
  };
  for (const Case& c : cases) {
    // Every body is placed in the same frame, which declares Twice with one argument and the
    // variables n and k, so that each case holds nothing but its own fault.
    const std::string path =
        Script("faulty.bas", std::string("sub Twice(x as Integer) as Integer\n  return x * 2\n"
                                         "end sub\nentrypoint\n  dim n as Integer, k as Integer\n  ") +
                                 c.body + "\nend entrypoint\n");
    EXPECT_EQ(BrioBASICEntryPoint(path.c_str()), 0) << c.body;
    const std::vector<std::string> texts = Messages();
    ASSERT_FALSE(texts.empty()) << c.body;
    EXPECT_NE(texts[0].find(c.message), std::string::npos) << c.body << "\n" << texts[0];
    EXPECT_FALSE(Exists("faulty.asm")) << c.body;
  }
  // These faults concern procedures and entry points, so each case is a whole script. The last one
  // depends on the file name: in "whole.bas" the name "whole" already belongs to the script, so a
  // procedure called that is a second definition even though the script has no entry point.
  const struct {
    const char* script;
    const char* message;
  } whole[] = {
      {"entrypoint\nend entrypoint\nentrypoint\nend entrypoint\n", "a second entry point in one script"},
      {"sub f(a as Double)\nend sub\n", "argument a: Double values are not supported"},
      {"sub f()\nend sub\nsub f()\nend sub\n", "procedure f is defined twice"},
      {"sub whole()\nend sub\n", "procedure whole is defined twice"},
  };
  for (const auto& c : whole) {
    EXPECT_EQ(BrioBASICEntryPoint(Script("whole.bas", c.script).c_str()), 0) << c.script;
    const std::vector<std::string> texts = Messages();
    ASSERT_FALSE(texts.empty()) << c.script;
    EXPECT_NE(texts[0].find(c.message), std::string::npos) << c.script << "\n" << texts[0];
    EXPECT_FALSE(Exists("whole.asm")) << c.script;
  }
}

// Whatever a compilation leaves behind (blocks still open, a call's pushed bytes, a
// procedure being defined, the messages, the entry point seen, a stopped count),
// the next one starts from nothing: the same script gives the same files after any
// other, and its messages are its own.
TEST_F(DriverTest, ACompilationStartsFromNothingTheLastOneLeft) {
  // Adds a third procedure with a loop whose limit is a call, so that the compared files also
  // depend on loop and call handling.
  const std::string good = Script("good.bas", std::string(kGood) +
                                                  "\nsub Third(y as Integer) as Integer\n"
                                                  "  for y = 1 to Twice(y)\n    y = y + 1\n  next y\n"
                                                  "  return y\nend sub\n");
  // Compiles the good script and joins its four output files into one string, so that a difference
  // in any of them shows. The path and the -d1 option are the same each time, which leaves the
  // preceding compilation as the only thing that varies.
  const auto files = [&] {
    EXPECT_EQ(BrioBASICEntryPoint((good + " -d1").c_str()), 0);
    EXPECT_TRUE(Messages().empty());
    return qztest::ReadWholeFile(folder.path() + "good.asm") + qztest::ReadWholeFile(folder.path() + "good.rep") +
           qztest::ReadWholeFile(folder.path() + "good.cod") + qztest::ReadWholeFile(folder.path() + "good.dmp");
  };
  // The baseline is taken before any faulty script has been compiled.
  const std::string first = files();
  ASSERT_FALSE(first.empty());
  const std::string twice = "sub Twice(x as Integer) as Integer\n  return x * 2\nend sub\n";
  // Each script breaks off in a different state: inside a call within an IF within a FOR, inside a
  // procedure with an open loop, after a second entry point, and after a line of 120 question
  // marks.
  const std::string leftovers[] = {
      twice + "entrypoint\n  dim n as Integer\n  for n = 1 to 3\n    if (n > 1) then\n      n = Twice(n",
      twice + "sub Again(x as Integer) as Integer\n  for x = 1 to 2\n",
      "entrypoint\nend entrypoint\nentrypoint\n",
      std::string(120, '?') + "\n",
  };
  for (const std::string& leftover : leftovers) {
    EXPECT_EQ(BrioBASICEntryPoint(Script("bad.bas", leftover).c_str()), 0);
    // This also empties the queue, so that files() finds only messages of the good script, of
    // which there must be none.
    EXPECT_FALSE(Messages().empty()) << leftover;
    EXPECT_EQ(files(), first) << leftover;
  }
}

}  // namespace
}  // namespace brio
