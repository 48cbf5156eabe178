// Expressions compiled into harness routines, assembled, linked with the start-up
// file, armrtl and the support library, and run on the simulated controller; each
// result equals the host's value of the same rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "briobasic/tests/ExpressionFixture.h"
#include "platform/Format.h"
#include "testsupport/ArmTools.h"
#include "testsupport/ControllerRun.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace brio {
namespace {

constexpr uint32_t kInputAddress = 0x10007F00;

// The values of the test variables.
constexpr int32_t kA = 7, kB = -3, kC = 100000, kD = -50, kE = 1000, kF = 2, kG = -9, kH = 4, kI = 123456, kJ = -1;
constexpr uint32_t kU = 0xFFFFFFF0u;

// Callee wone to wsix gives the weighted sum 1*a0 + 2*a1 + ... of its arguments,
// the fifth and sixth read from [sp] and [sp, #4], plus 1000 on a misaligned stack.
std::string WeightedCallee(int n) {
  std::string text = std::string(".thumb_func\n") + kWeighted[n] + ":\n\tmov r12,#0\n";
  const char* loads[] = {"", "", "", "", "\tldr r0,[sp]\n", "\tldr r0,[sp,#4]\n"};
  const char* regs[] = {"r0", "r1", "r2", "r3", "r0", "r0"};
  for (int k = 0; k < n; ++k) {
    text += loads[k];
    for (int times = 0; times <= k; ++times) text += std::string("\tadd r12,r12,") + regs[k] + "\n";
  }
  return text +
         "\tmov r2,sp\n\tand r2,r2,#7\n\tmov r3,#250\n\tmla r12,r2,r3,r12\n\tmov r0,r12\n"
         "\tmov r1,#99\n\tmov r2,#99\n\tmov r3,#99\n\tbx lr\n";
}

// The callees; "seven" gives 7 only on an aligned stack and spoils r1 to r3 and r12.
std::string Callees() {
  std::string text =
      ".thumb_func\nseven:\n\tmov r0,sp\n\tand r0,r0,#7\n\tadd r0,r0,#7\n"
      "\tmov r1,#99\n\tmov r2,#99\n\tmov r3,#99\n\tmov r12,#99\n\tbx lr\n";
  for (int n = 1; n <= 6; ++n) text += WeightedCallee(n);
  return text;
}

// A harness routine: copies the ten frame variables from [r0] and u into r4, keeps
// the frame (with its spill slots) 8-byte aligned, runs the code and returns its r0.
std::string HarnessRoutine(const std::string& name, const std::string& code, int32_t frame) {
  return ".global " + name + "\n.thumb_func\n" + name + ":\n\tpush {r3-r11,lr}\n" +
         platform::Format("\tsub sp,sp,#%d\n", frame) +
         "\tmov r1,#0\n1:\tldr r2,[r0,r1]\n\tadd r3,sp,r1\n\tstr r2,[r3]\n"
         "\tadds r1,r1,#4\n\tcmp r1,#40\n\tbne 1b\n\tldr r4,[r0,#40]\n" +
         code + platform::Format("\tadd sp,sp,#%d\n", frame) + "\tpop {r3-r11,pc}\n";
}

class ExpressionRunTest : public ExpressionFixture {};

uint32_t Wrap(int64_t value) { return static_cast<uint32_t>(value); }

TEST_F(ExpressionRunTest, ResultsEqualTheHostModel) {
  struct Case {
    const char* infix;
    uint32_t expected;
  } cases[] = {
      {"a - b * c + d", Wrap(kA - kB * kC + kD)},
      {"a - 2 * b", Wrap(kA - 2 * kB)},
      {"(a + b) * (c + d)", Wrap(int64_t{kA + kB} * (kC + kD))},
      {"-(a + b) * -c", Wrap(int64_t{-(kA + kB)} * -kC)},
      {"2 * -3", Wrap(-6)},
      {"d / b", Wrap(kD / kB)},
      {"c * c * i", static_cast<uint32_t>(kC) * static_cast<uint32_t>(kC) * static_cast<uint32_t>(kI)},
      {"u / 3", kU / 3},
      {"u / 3 / 5", kU / 3 / 5},
      {"b < a", 1},
      {"a < b", 0},
      {"b > a", 0},
      {"u > 5", 1},
      {"5 > u", 0},
      {"u <= 5", 0},
      {"a = 7", 1},
      {"a = b", 0},
      // u (4294967280) against a negative Integer, by the values as written.
      {"u > j", 1},
      {"j <= u", 1},
      {"b < u", 1},
      {"u > -1", 1},
      {"u + 15 = j", 0},
      {"!a", ~static_cast<uint32_t>(kA)},
      {"seven()", 7},
      {"seven() * a - seven()", Wrap(7 * kA - 7)},
      {"(a + seven()) * (seven() - b)", Wrap((kA + 7) * (7 - kB))},
      {"wone(a)", Wrap(kA)},
      {"wtwo((a + b) * (c + d), u / 3) + u", static_cast<uint32_t>((kA + kB) * (kC + kD)) + 2u * (kU / 3) + kU},
      {"wtwo(a, b)", Wrap(kA + 2 * kB)},
      {"wthree(a, b, c)", Wrap(kA + 2 * kB + 3 * kC)},
      {"wfour(1, 2, 3, 4)", 30},
      {"wfive(a, b, c, d, e)", Wrap(kA + 2 * kB + 3 * kC + 4 * kD + 5 * kE)},
      {"wsix(a, b, c, d, e, f)", Wrap(kA + 2 * kB + 3 * kC + 4 * kD + 5 * kE + 6 * kF)},
      {"wtwo(a + 1, wtwo(b, c)) - wone(d)", Wrap((kA + 1) + 2 * (kB + 2 * kC) - kD)},
      {"a * wsix(b, c - 1, wfive(d, e, f, g, h), e, f, g) + wone(h)",
       Wrap(kA * (kB + 2 * (kC - 1) + 3 * (kD + 2 * kE + 3 * kF + 4 * kG + 5 * kH) + 4 * kE + 5 * kF + 6 * kG) + kH)},
      {"(a + b) * ((c + d) * ((e + f) * ((g + h) * ((i + j) * ((a + c) * ((b + d) * ((e + g) * ((f + h) * "
       "((a + j) * (b + i))))))))))",
       static_cast<uint32_t>(kA + kB) * static_cast<uint32_t>(kC + kD) * static_cast<uint32_t>(kE + kF) *
           static_cast<uint32_t>(kG + kH) * static_cast<uint32_t>(kI + kJ) * static_cast<uint32_t>(kA + kC) *
           static_cast<uint32_t>(kB + kD) * static_cast<uint32_t>(kE + kG) * static_cast<uint32_t>(kF + kH) *
           static_cast<uint32_t>(kA + kJ) * static_cast<uint32_t>(kB + kI)},
  };
  std::string source = ".syntax unified\n.thumb\n.text\n";
  std::vector<std::string> routines;
  for (const Case& c : cases) {
    const std::string code = Compile(c.infix, true);
    ASSERT_NE(code, "failed") << c.infix;
    routines.push_back(platform::Format("case%d", routines.size()));
    source += HarnessRoutine(routines.back(), code, CurrentFrame().Size(10));
  }
  source += Callees();
  qztest::TempFolder folder;
  qztest::WriteWholeFile(folder.path() + "cases.asm", source);
  qztest::WriteWholeFile(folder.path() + "main.asm", qztest::HarnessMain(routines));
  std::string messages;
  ASSERT_TRUE(qztest::BuildProgram({folder.path() + "cases.asm", folder.path() + "main.asm"}, folder.path() + "cases",
                                   messages))
      << messages;
  EXPECT_EQ(messages, "");
  qztest::ControllerRun run;
  std::string error;
  ASSERT_TRUE(run.Start(folder.path() + "cases", error)) << error;
  const int32_t inputs[] = {kA, kB, kC, kD, kE, kF, kG, kH, kI, kJ, static_cast<int32_t>(kU)};
  for (uint32_t k = 0; k < 11; ++k) run.Sim().Core().Write32(kInputAddress + 4 * k, static_cast<uint32_t>(inputs[k]));
  for (std::size_t k = 0; k < routines.size(); ++k) {
    EXPECT_EQ(run.Call(routines[k], {kInputAddress}, error), cases[k].expected) << cases[k].infix;
    EXPECT_EQ(error, "") << cases[k].infix;
  }
  EXPECT_TRUE(RecordedReports().empty());
}

}  // namespace
}  // namespace brio
