// FOR loops: scripts without STEP keep the code they had (golden assembler file
// and code listing); loops with STEP, run on the simulated controller, visit the
// values their step gives, end at the edges of their variable's type and make no
// pass with a step of 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "briobasic/briobasic.h"
#include "msgcenter/msgcenter.h"
#include "testsupport/ArmTools.h"
#include "testsupport/ControllerRun.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace brio {
namespace {

// Checks FOR loops in two ways: by the files the compiler writes and by the values a running loop
// visits. The first tests compile a script in a temporary folder and compare its assembler file
// and listing with golden files, or look for the messages and notes about a step of 0. The run
// tests compile one script of small routines, link it with a generated main file and call the
// routines on the simulated controller. Each routine prints its loop variable or a total, and the
// printed text is turned back into numbers. The compiler's message queue is shared, so it is
// cleared before each compilation.
std::string DataPath(const std::string& name) { return std::string(std::getenv("QZ_TEST_DATA")) + "/" + name; }

// The golden file `name` of the data folder; with QZ_UPDATE_GOLDEN set it is
// written instead.
std::string Golden(const std::string& name, const std::string& text) {
  // With the update variable set, the text is written and read back at once, so the comparison
  // passes and the files take over the current output.
  if (std::getenv("QZ_UPDATE_GOLDEN")) qztest::WriteWholeFile(DataPath(name), text);
  return qztest::ReadWholeFile(DataPath(name));
}

TEST(ForLoopTest, LoopsWithoutStepKeepTheirCode) {
  qztest::TempFolder folder;
  const std::string script = folder.path() + "forloops.bas";
  // Works on a copy, because the compiler writes its output files beside the script.
  qztest::WriteWholeFile(script, qztest::ReadWholeFile(DataPath("forloops.bas")));
  CompilerMessageClear();
  ASSERT_EQ(BrioBASICEntryPoint(script.c_str()), 0);
  EXPECT_EQ(CompilerGetErrorCount(), 0u);
  for (const char* extension : {"asm", "cod"}) {
    const std::string text = qztest::ReadWholeFile(folder.path() + "forloops." + extension);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files in full.
    EXPECT_TRUE(text == Golden(std::string("forloops.") + extension, text))
        << "forloops." << extension << " differs from its golden file";
  }
}

// A constant step of 0 is refused; a computed one is checked when the loop starts,
// which the code listing says.
TEST(ForLoopTest, StepOfZero) {
  qztest::TempFolder folder;
  const std::string script = folder.path() + "zero.bas";
  const auto compile = [&](const std::string& step) {
    // The FOR statement stands on the third line of this script, which the expected message names.
    qztest::WriteWholeFile(script, "entrypoint\n  dim i as Integer, n as Integer\n  for i = 1 to 3 step " + step +
                                       "\n    n = i\n  next i\nend entrypoint\n");
    CompilerMessageClear();
    // The entry point returns 0 even when the step is refused; the error shows only in the
    // messages.
    EXPECT_EQ(BrioBASICEntryPoint(script.c_str()), 0);
    std::string texts;
    // Reads and removes messages until the queue is empty, so the next compilation starts with
    // none.
    while (const CompilerMessageItem* item = CompilerMessageGetFirst()) {
      texts += std::string(item->text.GetSafeString()) + "\n";
      CompilerMessageRemove();
    }
    return texts;
  };
  // Constant expressions count as well: "(1 - 1) * 5" is worked out while compiling and refused
  // like a plain 0.
  for (const char* step : {"0", "-0", "2 - 2", "(1 - 1) * 5"}) {
    EXPECT_NE(compile(step).find("line 3: a FOR loop with STEP 0 would never end"), std::string::npos) << step;
  }
  // The variable n keeps this step from being a constant, so the script compiles without a
  // message.
  EXPECT_EQ(compile("n * 0"), "");
  // Reads the listing of the compilation just above; another call to compile would overwrite it.
  EXPECT_NE(qztest::ReadWholeFile(folder.path() + "zero.cod").find("[STEP 0: the loop makes no pass]"),
            std::string::npos);
}

// Each routine prints its loop variable at every pass.
constexpr const char* kLoops = R"(' loops of the run test
sub Twice(x as Integer) as Integer
  return x * 2
end sub

sub UpTo10()
  dim i as Integer
  for i = 1 to 10
    print i
  next i
end sub

sub ByTwo()
  dim i as Integer
  for i = 1 to 10 step 2
    print i
  next i
end sub

sub Down()
  dim i as Integer
  for i = 10 to 1 step -1
    print i
  next i
end sub

sub DownByThree()
  dim i as Integer
  for i = 10 to 1 step -(1 + 2)
    print i
  next i
end sub

sub NoPass()
  dim i as Integer
  for i = 5 to 1
    print i
  next i
end sub

sub NoPassDown()
  dim i as Integer
  for i = 1 to 5 step -1
    print i
  next i
end sub

sub Stepped(a as Integer, b as Integer, s as Integer)
  dim i as Integer
  for i = a to b step s
    print i
  next i
end sub

sub SteppedUnsigned(a as Integer, b as Integer, s as ULong)
  dim i as Integer
  for i = a to b step s
    print i
  next i
end sub

sub SteppedTo(a as Integer, b as ULong, s as Integer)
  dim i as Integer
  for i = a to b step s
    print i
  next i
end sub

sub SteppedULong(a as ULong, b as Integer, s as Integer)
  dim u as ULong
  for u = a to b step s
    print u
  next u
end sub

sub Shrinking(n as Integer)
  dim i as Integer
  for i = 1 to n
    print i
    n = n - 1
  next i
end sub

sub IntegerTop()
  dim i as Integer
  for i = 2147483645 to 2147483647
    print i
  next i
end sub

sub IntegerTopByThree()
  dim i as Integer
  for i = 2147483640 to 2147483647 step 3
    print i
  next i
end sub

sub IntegerBottom()
  dim i as Integer
  for i = -2147483646 to -2147483647 - 1 step -1
    print i
  next i
end sub

sub ULongTop()
  dim u as ULong
  for u = 4294967293 to 4294967295
    print u
  next u
end sub

sub ULongBottom(s as Integer)
  dim u as ULong
  for u = 2 to 0 step s
    print u
  next u
end sub

sub ByteTop(top as Integer)
  dim b as Byte
  for b = 252 to top step 1
    print b
  next b
end sub

sub ByteTopNoStep()
  dim b as Byte
  for b = 253 to 255
    print b
  next b
end sub

sub ByteByTwo()
  dim b as Byte
  for b = 250 to 255 step 2
    print b
  next b
end sub

sub WordBottom(s as Integer)
  dim w as Word
  for w = 2 to 0 step s
    print w
  next w
end sub

sub FrameLoop(s as Integer)
  dim a as Integer, b as Integer, c as Integer, d as Integer, e as Integer, f as Integer, g as Integer
  dim h as Integer, k as Integer, total as Integer
  total = 0
  for k = 1 to 3 * 3 + Twice(0) step s
    total = k * 2 + (k * 3 + Twice(k))
    print total
  next k
end sub
)";

// The names must match the routines of the script, as the generated main file is built from this
// list. A routine added to the script must be added here before a test can call it.
constexpr const char* kLoopRoutines[] = {"Twice",           "UpTo10",
                                         "ByTwo",           "Down",
                                         "DownByThree",     "NoPass",
                                         "NoPassDown",      "Stepped",
                                         "SteppedUnsigned", "SteppedTo",
                                         "SteppedULong",    "Shrinking",
                                         "IntegerTop",      "IntegerTopByThree",
                                         "IntegerBottom",   "ULongTop",
                                         "ULongBottom",     "ByteTop",
                                         "ByteTopNoStep",   "ByteByTwo",
                                         "WordBottom",      "FrameLoop"};

// Compiles, links and loads the whole script anew for each test. The steps depend on one another,
// so the set-up stops at the first that fails, and the test body is then not run.
class ForLoopRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CompilerMessageClear();
    const std::string script = folder.path() + "loops.bas";
    qztest::WriteWholeFile(script, kLoops);
    ASSERT_EQ(BrioBASICEntryPoint(script.c_str()), 0);
    ASSERT_EQ(CompilerGetErrorCount(), 0u);
    qztest::WriteWholeFile(folder.path() + "main.asm", qztest::HarnessMain(std::vector<std::string>(
                                                           std::begin(kLoopRoutines), std::end(kLoopRoutines))));
    std::string messages;
    // Links the assembler file the compiler has just written for the script with the main file
    // generated above.
    ASSERT_TRUE(qztest::BuildProgram({folder.path() + "loops.asm", folder.path() + "main.asm"},
                                     folder.path() + "program", messages))
        << messages;
    EXPECT_EQ(messages, "");
    std::string error;
    ASSERT_TRUE(run.Start(folder.path() + "program", error)) << error;
  }

  // The values the routine printed, in order.
  std::vector<int32_t> Visited(const std::string& routine, const std::vector<uint32_t>& args) {
    // The printed text grows over all calls, so only the part behind this position belongs to the
    // current one.
    const std::size_t before = run.Bios().PrintedText().size();
    std::string error;
    run.Call(routine, args, error);
    EXPECT_EQ(error, "") << routine;
    std::vector<int32_t> values;
    const std::string printed = run.Bios().PrintedText().substr(before);
    // Each print gives a name, " = " and the value; the number starts three characters after the
    // match.
    for (std::size_t at = printed.find(" = "); at != std::string::npos; at = printed.find(" = ", at + 1)) {
      // Keeps the low 32 bits as a signed number, so 4294967295 and -1 both read as -1. The ULong
      // cases are therefore listed with negative values.
      values.push_back(static_cast<int32_t>(std::stol(printed.substr(at + 3))));
    }
    return values;
  }

  // Declared before the run and so destroyed after it: the folder with the program outlives the
  // simulated controller.
  qztest::TempFolder folder;
  qztest::ControllerRun run;
};

// Passes a negative number as the register value with the same bits: -1 becomes 0xFFFFFFFF.
uint32_t Bits(int32_t value) { return static_cast<uint32_t>(value); }

// A loop must end when the next value would leave the type of its variable, not only when it
// passes the end value. IntegerTopByThree visits 2147483640, 2147483643 and 2147483646; another 3
// would go beyond 2147483647, and a wrapped, negative value would still be below the end. ByteTop
// with 1000 has an end that a Byte never reaches, so it stops after 255.
TEST_F(ForLoopRunTest, LoopsVisitTheValuesOfTheirStep) {
  constexpr int32_t kMax = INT32_MAX;
  constexpr int32_t kMin = INT32_MIN;
  // Signed and unsigned values compare as written. SteppedTo from 5 to 0xFFFFFFFF by -2 makes no
  // pass, because the end counts as 4294967295 and not as -1. SteppedULong from 2 to -1 by -1
  // stops after 0, the lowest value a ULong holds.
  const struct Case {
    const char* routine;
    // In the order of the routine's parameters; for Stepped these are start, end and step.
    std::vector<uint32_t> args;
    // Shrinking lowers n from 10 by one at each pass: after the fifth pass n is 5, and 6 is past
    // it. FrameLoop prints 2k + 3k + 2k = 7k for k = 1, 4 and 7, with the end at 3 * 3 + 0 = 9,
    // which gives 7, 28 and 49.
    std::vector<int32_t> visited;
  } cases[] = {
      {"UpTo10", {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"ByTwo", {}, {1, 3, 5, 7, 9}},
      {"Down", {}, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
      {"DownByThree", {}, {10, 7, 4, 1}},
      {"NoPass", {}, {}},
      {"NoPassDown", {}, {}},
      // A step held in a variable, of either sign; 0 makes no pass.
      {"Stepped", {1, 10, 3}, {1, 4, 7, 10}},
      {"Stepped", {10, 1, Bits(-4)}, {10, 6, 2}},
      {"Stepped", {Bits(-2), 2, 2}, {-2, 0, 2}},
      {"Stepped", {1, 3, 0}, {}},
      {"Stepped", {3, 1, 1}, {}},
      {"Stepped", {1, 3, Bits(-1)}, {}},
      {"SteppedUnsigned", {Bits(-3), 3, 3}, {-3, 0, 3}},
      {"SteppedUnsigned", {1, 3, 0}, {}},
      // The end compares with the variable by the values as written, whatever their types.
      {"SteppedTo", {Bits(-3), 3, 3}, {-3, 0, 3}},
      {"SteppedTo", {5, 0xFFFFFFFFu, Bits(-2)}, {}},
      {"SteppedULong", {2, Bits(-1), Bits(-1)}, {2, 1, 0}},
      {"SteppedULong", {0, Bits(-1), 1}, {}},
      {"SteppedULong", {1, 3, 1}, {1, 2, 3}},
      // The end is evaluated again at every pass.
      {"Shrinking", {10}, {1, 2, 3, 4, 5}},
      // At the edges of the type the loop ends after its pass with the last value.
      {"IntegerTop", {}, {kMax - 2, kMax - 1, kMax}},
      {"IntegerTopByThree", {}, {kMax - 7, kMax - 4, kMax - 1}},
      {"IntegerBottom", {}, {kMin + 2, kMin + 1, kMin}},
      {"Stepped", {Bits(kMax - 1), Bits(kMax), 1}, {kMax - 1, kMax}},
      {"Stepped", {Bits(kMin + 1), Bits(kMin), Bits(-1)}, {kMin + 1, kMin}},
      {"Stepped", {Bits(kMin + 5), Bits(kMax), Bits(kMax)}, {kMin + 5, 4}},
      {"ULongTop", {}, {-3, -2, -1}},
      {"ULongBottom", {Bits(-1)}, {2, 1, 0}},
      {"ByteTop", {1000}, {252, 253, 254, 255}},
      {"ByteTop", {254}, {252, 253, 254}},
      {"ByteTopNoStep", {}, {253, 254, 255}},
      {"ByteByTwo", {}, {250, 252, 254}},
      {"WordBottom", {Bits(-1)}, {2, 1, 0}},
      {"WordBottom", {Bits(-2)}, {2, 0}},
      // A loop variable in the frame, an end and a body whose pending values go to
      // the frame (r4 to r11 hold variables): the step's slot is kept apart.
      {"FrameLoop", {3}, {7, 28, 49}},
      {"FrameLoop", {Bits(-3)}, {}},
  };
  for (const Case& c : cases) {
    // The arguments are printed on a failure because several cases share one routine.
    EXPECT_EQ(Visited(c.routine, c.args), c.visited) << c.routine << " " << ::testing::PrintToString(c.args);
  }
}

}  // namespace
}  // namespace brio
