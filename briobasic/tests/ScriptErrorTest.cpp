// Errors in scripts: each is one message of the compiler's own, with its code and
// the line it concerns; nothing the parser does not take passes in silence; a script
// of random bytes gets a bounded number of messages without control bytes; the
// command-line program prints its usage.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "briobasic/briobasic.h"
#include "briobasic/sources/BasicMessages.h"
#include "msgcenter/msgcenter.h"
#include "platform/File.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace brio {
namespace {

// Compiles scripts with known faults and compares the complete list of compiler messages, then
// feeds in random bytes, then runs the command-line program as a process. The fixture's Compile
// writes the script to a file, clears the message queue, calls the library's entry point and
// drains the queue into strings. The queue lives outside the fixture, so it has to be empty before
// a compilation for the texts to belong to that script alone. The last two tests use no fixture
// and judge the program by its exit code and output.
class ScriptErrorTest : public ::testing::Test {
 protected:
  // The messages of compiling `script`.
  std::vector<std::string> Compile(const std::string& script) {
    // Each script replaces the one before in the same file, which is why the expected messages can
    // all name faults.bas.
    qztest::WriteWholeFile(path, script);
    CompilerMessageClear();
    // The entry point answers 0 for a faulty script too, so errors are read from the queue and not
    // from this value.
    EXPECT_EQ(BrioBASICEntryPoint(path.c_str()), 0);
    std::vector<std::string> texts;
    // The queue gives a null pointer when it is empty, which ends the loop. Without the removal in
    // the body, the first item would come back forever.
    while (const CompilerMessageItem* item = CompilerMessageGetFirst()) {
      // The text is copied into a string of its own before the item is removed, because the item
      // belongs to the queue.
      texts.push_back(item->text.GetSafeString());
      CompilerMessageRemove();
    }
    return texts;
  }

  qztest::TempFolder folder;
  // Built from the folder, so it must stay declared after it: members are initialized in the order
  // of their declaration.
  const std::string path = folder.path() + "faults.bas";
};

using Messages = std::vector<std::string>;

TEST_F(ScriptErrorTest, EachErrorIsOneMessageOnItsLine) {
  const std::string head = "entrypoint\n  dim x as Integer, n as Integer\n";
  // Spacing decides between two errors. In "x = 2n" the name touches the number and an operator is
  // missing; in "x = 2 n" the expression ends at 2, n is taken as the start of another statement,
  // and that one lacks its "=". A misspelt closer such as "endif" closes nothing, so the "end if"
  // after it still ends the IF without a message.
  const struct Case {
    // Numbers are tried on both sides of the limit: 4294967295 and &FFFFFFFF pass, 4294967296 is
    // refused. FOR bounds are judged after constant arithmetic, so "65535 + 1" is reported as
    // 65536 for a Word, while "-2147483647 - 1" is accepted as the smallest Integer.
    std::string script;
    // An empty list means the script must compile without a message. For the RETURN warning, a
    // RETURN inside a FOR does not count as leaving every way, even with the bounds 1 to 2, so g
    // is warned of; h returns in each branch of its nested IFs and k has no result type, so
    // neither is.
    Messages messages;
  } cases[] = {
      {head + "  x = 3 +\nend entrypoint\n", {"ERROR: (BBA20014) faults.bas line 3: incomplete expression <3+>"}},
      {head + "  x = 3 +\r\n  n = \r\nend entrypoint\r\n",
       {"ERROR: (BBA20014) faults.bas line 3: incomplete expression <3+>",
        "ERROR: (BBA20013) faults.bas line 4: an expression expected, found the end of the line"}},
      {head + "  x = 3 4\nend entrypoint\n", {"ERROR: (BBA20015) faults.bas line 3: <4> after the expression <3>"}},
      {head + "  x 5\nend entrypoint\n", {"ERROR: (BBA20012) faults.bas line 3: \"=\" expected, found <5>"}},
      // A name right after a number is a second operand with no operator between.
      {head + "  x = 2n\nend entrypoint\n",
       {"ERROR: (BBA20046) faults.bas line 3: an operator is missing between <2> and <n>"}},
      {"sub Dbl(v as Integer) as Integer\n  return v * 2\nend sub\n" + head + "  x = 1 + 2Dbl(3)\nend entrypoint\n",
       {"ERROR: (BBA20046) faults.bas line 6: an operator is missing between <1+2> and <Dbl>"}},
      {head + "  x = &FFn\n  x = 2(3)\nend entrypoint\n",
       {"ERROR: (BBA20046) faults.bas line 3: an operator is missing between <&FF> and <n>",
        "ERROR: (BBA20046) faults.bas line 4: an operator is missing between <2> and <(>"}},
      {head + "  x = 2 n\nend entrypoint\n",
       {"ERROR: (BBA20012) faults.bas line 3: \"=\" expected, found the end of the line"}},
      {head + "  if (x > 1) then\n    x = 2\nend entrypoint\n",
       {"ERROR: (BBA20008) faults.bas line 5: \"end entrypoint\" before the \"end if\" of the IF of line 3"}},
      {head + "  if (x > 1) then\n    x = 2\n",
       {"ERROR: (BBA20007) faults.bas line 3: the IF has no \"end if\"",
        "ERROR: (BBA20007) faults.bas line 1: the entrypoint has no \"end entrypoint\""}},
      {head + "  for x = 1 to 3\n    if (x > 1) then\n      n = x\n  next x\n  end if\nend entrypoint\n",
       {"ERROR: (BBA20008) faults.bas line 6: \"next\" before the \"end if\" of the IF of line 4",
        "ERROR: (BBA20009) faults.bas line 7: \"end if\" closes nothing here"}},
      {head + "  y = 2\nend entrypoint\n", {"ERROR: (BBA20000) faults.bas line 3: Undefined identifier <y>"}},
      {head + "  x = y + 2\nend entrypoint\n", {"ERROR: (BBA20000) faults.bas line 3: Undefined identifier <y>"}},
      {head + "  if (y > 1) then\n    x = 1\n  end if\nend entrypoint\n",
       {"ERROR: (BBA20000) faults.bas line 3: Undefined identifier <y>"}},
      {head + "  tick(1)\nend entrypoint\n",
       {"ERROR: (BBA20001) faults.bas line 3: Calling to undefined function <tick>"}},
      {head + "  while (x < 3)\n    x = x + 1\n  wend\nend entrypoint\n",
       {"ERROR: (BBA20003) faults.bas line 3: <while> is not supported as a statement",
        "ERROR: (BBA20003) faults.bas line 5: <wend> is not supported as a statement"}},
      {head + "  goto top\n  let x = 1\n  5\n  )\nend entrypoint\n",
       {"ERROR: (BBA20003) faults.bas line 3: <goto> is not supported as a statement",
        "ERROR: (BBA20003) faults.bas line 4: <let> is not supported as a statement",
        "ERROR: (BBA20004) faults.bas line 5: <5> cannot start a statement",
        "ERROR: (BBA20004) faults.bas line 6: <)> cannot start a statement"}},
      {head + "  if (x > 1) then\n    x = 1\n  endif\n  end if\n  endsub\nend entrypoint\n",
       {"ERROR: (BBA20005) faults.bas line 5: <endif> closes no block: write \"end if\"",
        "ERROR: (BBA20005) faults.bas line 7: <endsub> closes no block: write \"end sub\""}},
      {head + "  next x\n  end function\n  \x01 x = 1\nend entrypoint\n",
       {"ERROR: (BBA20009) faults.bas line 3: \"next\" closes nothing here",
        "ERROR: (BBA20010) faults.bas line 4: \"end\" followed by <function>: end if, end sub or end entrypoint "
        "expected",
        "ERROR: (BBA20002) faults.bas line 5: unexpected character <0x01>"}},
      {head + "  for x = 1 to 3\n    n = x\n  next n\nend entrypoint\n",
       {"ERROR: (BBA20011) faults.bas line 5: \"next n\" where the FOR of line 3 counts <x>"}},
      {head + "  for x = 1 too 3\n    n = x\n  next x\nend entrypoint\n",
       {"ERROR: (BBA20012) faults.bas line 3: \"to\" expected, found <too>"}},
      {head + "  x = 1\n  dim k as Integer\nend entrypoint\n",
       {"ERROR: (BBA20004) faults.bas line 4: <dim> cannot start a statement"}},
      {"entrypoint\n  dim k as Long\nend entrypoint\n", {"ERROR: (BBA20029) faults.bas line 2: <Long> is not a type"}},
      {"sub f(a as long) as long\n  f = a\nend sub\n", {"ERROR: (BBA20029) faults.bas line 1: <long> is not a type"}},
      {"sub f(a as Integer) Integer\nend sub\n",
       {"ERROR: (BBA20012) faults.bas line 1: \"as\" or the end of the line expected, found <Integer>"}},
      {"structure S\n  a as Integer\n  if\n  7\n",
       {"ERROR: (BBA20045) faults.bas line 3: <if> cannot stand in a structure: "
        "its members are written name as type",
        "ERROR: (BBA20045) faults.bas line 4: <7> cannot stand in a structure: "
        "its members are written name as type",
        "ERROR: (BBA20007) faults.bas line 1: the structure S has no "
        "\"endstructure\""}},
      // What the parser does not take is reported, never skipped in silence.
      {"function f(a as long) as long\n  f = a\nend function\n",
       {"ERROR: (BBA20006) faults.bas line 1: <function> outside any entrypoint, sub or structure",
        "ERROR: (BBA20006) faults.bas line 2: <f> outside any entrypoint, sub or structure",
        "ERROR: (BBA20006) faults.bas line 3: <end> outside any entrypoint, sub or structure"}},
      {head + "  x = 3 ' a comment ends the expression\nend entrypoint\n' the end\n", {}},
      // "~" starts an operand as "!" does; its operator is refused.
      {"sub f(a as Integer) as Integer\n  return ~a\nend sub\n",
       {"ERROR: (BBA20021) faults.bas line 2: the operator ~ is not supported"}},
      // A number is one that a 32-bit reading holds.
      {head + "  x = 4294967295\n  x = 4294967296\n  n = &FFFFFFFF\n  n = &123456789\n  n = &\n  x = 1 + &\nend "
              "entrypoint\n",
       {"ERROR: (BBA20047) faults.bas line 4: the number 4294967296 does not fit in 32 bits",
        "ERROR: (BBA20047) faults.bas line 6: the number &123456789 does not fit in 32 bits",
        "ERROR: (BBA20048) faults.bas line 7: \"&\" without a hexadecimal digit",
        "ERROR: (BBA20048) faults.bas line 8: \"&\" without a hexadecimal digit"}},
      // A FOR's constant start and end are values its variable can take.
      {"entrypoint\n  dim b as Byte, w as Word, v as UWord, i as Integer, c as Integer\n"
       "  for b = 0 to 300\n    c = c + 1\n  next b\n"
       "  for w = 1 to 65535 + 1\n    c = c + 1\n  next w\n"
       "  for v = -1 to 5\n    c = c + 1\n  next v\n"
       "  for i = 0 to 3000000000\n    c = c + 1\n  next i\n"
       "  for b = 300 to 0 step -1\n    c = c + 1\n  next b\n"
       "  for b = 250 to 255\n    c = c + 1\n  next b\n"
       "  for i = -2147483647 - 1 to 2147483647\n    c = c + 1\n  next i\n"
       "end entrypoint\n",
       {"ERROR: (BBA20049) faults.bas line 3: the end 300 of the FOR lies outside <b> as Byte (0 to 255)",
        "ERROR: (BBA20049) faults.bas line 6: the end 65536 of the FOR lies outside <w> as Word (0 to 65535)",
        "ERROR: (BBA20049) faults.bas line 9: the start -1 of the FOR lies outside <v> as UWord (0 to 65535)",
        "ERROR: (BBA20049) faults.bas line 12: the end 3000000000 of the FOR lies outside <i> as Integer "
        "(-2147483648 to 2147483647)",
        "ERROR: (BBA20049) faults.bas line 15: the start 300 of the FOR lies outside <b> as Byte (0 to 255)"}},
      // A procedure with a result type that can reach "end sub" without RETURN is
      // warned of (it answers 0 there); one that leaves by RETURN every way is not.
      {"sub Script(x as Word) as Word\n  dim a as Integer\n  a = 7\n  a = a * 2\nend sub\n",
       {"WARNING: (BBA20050) faults.bas line 5: procedure Script can reach \"end sub\" without RETURN: it answers 0 "
        "there"}},
      {"sub f(a as Integer) as Integer\n  if (a > 1) then\n    return 1\n  end if\nend sub\n"
       "sub g(a as Integer) as Integer\n  for a = 1 to 2\n    return a\n  next a\nend sub\n"
       "sub h(a as Integer) as Integer\n  if (a > 1) then\n    return 1\n  else\n    if (a > 0) then\n"
       "      return 2\n    else\n      return 3\n    end if\n  end if\nend sub\n"
       "sub k(a as Integer)\n  a = 1\nend sub\n",
       {"WARNING: (BBA20050) faults.bas line 5: procedure f can reach \"end sub\" without RETURN: it answers 0 there",
        "WARNING: (BBA20050) faults.bas line 10: procedure g can reach \"end sub\" without RETURN: it answers 0 "
        "there"}},
  };
  for (const Case& c : cases) {
    // Comparing whole vectors checks number, order and wording together, so an extra follow-up
    // message fails the case just as a missing one does.
    EXPECT_EQ(Compile(c.script), c.messages) << c.script;
  }
}

// Random bytes: at most kMaxScriptMessages messages and the one that stops the
// compilation, none with a control byte; no assembler file when it stopped.
TEST_F(ScriptErrorTest, RandomBytesGetBoundedMessages) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 rng(70);
  int stopped = 0;
  for (int round = 0; round < 20; ++round) {
    std::string script(4000, '\0');
    // Even rounds draw from all 256 byte values. Odd rounds take the remainder by 32, so their
    // scripts hold nothing but control bytes, line ends among them.
    for (char& c : script) c = static_cast<char>(round % 2 == 0 ? rng() : rng() % 32);
    const Messages messages = Compile(script);
    // The extra one is the closing message that says the compilation stops. ASSERT ends the test
    // here, so a runaway list is not examined further.
    ASSERT_LE(messages.size(), kMaxScriptMessages + 1);
    for (const std::string& text : messages) {
      // Where char is signed, a byte from 0x80 up would be negative and fail the comparison; the
      // cast keeps such bytes allowed, so that only values below 0x20 are caught.
      for (const char c : text) ASSERT_GE(static_cast<unsigned char>(c), 0x20) << text;
    }
    // A list of exactly this length shows that the limit was reached, since the closing message is
    // counted in it.
    if (messages.size() == kMaxScriptMessages + 1) {
      ++stopped;
      EXPECT_EQ(messages.back(), "ERROR: (BBA20016) too many errors: the compilation stops");
      // The rounds share one folder, so an assembler file left there by an earlier round would
      // fail this check too.
      EXPECT_FALSE(platform::PathExists(folder.path() + "faults.asm"));
    }
  }
  // If no round reached the limit, the checks inside the branch above would never have run and the
  // test would pass without them.
  EXPECT_GT(stopped, 0);
}

TEST(BriobasicMainTest, HelpPrintsTheUsage) {
  // Starts at a value that neither run is expected to give, so an exit code that was never set is
  // noticed.
  int exitCode = -1;
  const std::string output = qztest::RunTool({BRIOBASIC_MAIN, "--help"}, exitCode);
  EXPECT_EQ(exitCode, 0);
  // Searching backwards from position 0 can match only at the very start, so this tests how the
  // output begins.
  EXPECT_EQ(output.rfind("usage: briobasic_main SCRIPT ", 0), 0u) << output;
  const std::string refused = qztest::RunTool({BRIOBASIC_MAIN, "-q"}, exitCode);
  // The variable still held 0 from the first run, so the 1 has to come from the refused option.
  EXPECT_EQ(exitCode, 1);
  EXPECT_NE(refused.find("briobasic_main --help prints the usage"), std::string::npos) << refused;
}

// A script that is not there: its error once, with its code once, and no file left.
TEST(BriobasicMainTest, AMissingScriptIsToldOnceAndLeavesNothing) {
  const qztest::TempFolder folder;
  int exitCode = -1;
  const std::string output = qztest::RunTool({BRIOBASIC_MAIN, folder.path() + "nothere.bas"}, exitCode);
  EXPECT_EQ(exitCode, 1);
  // The whole output is compared, so a second message or a repeated code would fail. The script is
  // named twice on purpose: first by its file name, then by the full path as it was given.
  EXPECT_EQ(output, "ERROR: (BBA20043) nothere.bas: cannot read the script " + folder.path() + "nothere.bas\n");
  std::vector<std::string> names;
  // Has to be an ASSERT: if the listing failed, names would stay empty and the next check would
  // pass for the wrong reason.
  ASSERT_TRUE(platform::ListFolder(folder.path(), names));
  // The message after << is evaluated only on failure, when names has an element; front() on an
  // empty vector would be undefined.
  EXPECT_TRUE(names.empty()) << names.front();
}

}  // namespace
}  // namespace brio
