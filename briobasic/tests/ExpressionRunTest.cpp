// Expressions compiled into a harness routine, assembled, linked and run on the
// simulated controller; each result equals the host's value of the same rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "briobasic/tests/ExpressionFixture.h"
#include "plcsim/Simulator.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace brio {
namespace {

constexpr uint32_t kCodeAddress = 0x00050000;
constexpr uint32_t kInputAddress = 0x00011000;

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

// The harness: copies the ten frame variables from [r0] and u into r4, runs the
// expression with an 8-byte aligned stack and returns its r0. The callee "seven"
// gives 7 only on an aligned stack and spoils r1 to r3 and r12.
std::string Harness(const std::string& code) {
  return ".syntax unified\n.thumb\n.text\n.global harness\n.thumb_func\nharness:\n"
         "\tpush {r3-r11,lr}\n\tsub sp,sp,#40\n\tmov r1,#0\n1:\tldr r2,[r0,r1]\n\tadd r3,sp,r1\n\tstr r2,[r3]\n"
         "\tadds r1,r1,#4\n\tcmp r1,#40\n\tbne 1b\n\tldr r4,[r0,#40]\n" +
         code +
         "\tadd sp,sp,#40\n\tpop {r3-r11,pc}\n.thumb_func\nseven:\n\tmov r0,sp\n\tand r0,r0,#7\n\tadd r0,r0,#7\n"
         "\tmov r1,#99\n\tmov r2,#99\n\tmov r3,#99\n\tmov r12,#99\n\tbx lr\n" +
         WeightedCallee(1) + WeightedCallee(2) + WeightedCallee(3) + WeightedCallee(4) + WeightedCallee(5) +
         WeightedCallee(6);
}

// Assembles and links `source` at the code address; the image, empty on failure
// (with the tools' messages in `messages`).
std::vector<uint8_t> BuildImage(const std::string& source, std::string& messages) {
  qztest::TempFile input("brio-run-s");
  qztest::TempFile object("brio-run-o");
  qztest::TempFile elf("brio-run-elf");
  qztest::TempFile image("brio-run-bin");
  qztest::WriteWholeFile(input.path(), source);
  const std::vector<std::vector<std::string>> steps = {
      {"arm-none-eabi-as", "-mthumb", "-mcpu=cortex-m3", "-o", object.path(), input.path()},
      {"arm-none-eabi-ld", "-nostdlib", "-EL", "-Ttext=0x50000", "-e", "harness", "-o", elf.path(), object.path()},
      {"arm-none-eabi-objcopy", "-O", "binary", elf.path(), image.path()},
  };
  for (const auto& step : steps) {
    int exitCode = 0;
    messages += qztest::RunTool(step, exitCode);
    if (exitCode != 0) return {};
  }
  const std::string bytes = qztest::ReadWholeFile(image.path());
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

class ExpressionRunTest : public ExpressionFixture {
 protected:
  void SetUp() override {
    ExpressionFixture::SetUp();
    std::string error;
    ASSERT_TRUE(sim.Ready(error)) << error;
  }

  // Runs the compiled expression; its r0.
  uint32_t Run(const std::string& code) {
    std::string messages;
    const std::vector<uint8_t> image = BuildImage(Harness(code), messages);
    EXPECT_FALSE(image.empty()) << messages;
    EXPECT_EQ(messages, "");
    if (image.empty()) return 0xDEADBEEF;
    plcsim::CpuCore& core = sim.Core();
    core.WriteCode(kCodeAddress, image.data(), image.size());
    const int32_t inputs[] = {kA, kB, kC, kD, kE, kF, kG, kH, kI, kJ, static_cast<int32_t>(kU)};
    for (uint32_t k = 0; k < 11; ++k) core.Write32(kInputAddress + 4 * k, static_cast<uint32_t>(inputs[k]));
    core.SetRegister(plcsim::Reg::Sp, plcsim::FirmwareLayout::kStackTop);
    const plcsim::CallOutcome outcome =
        core.Call(kCodeAddress | 1u, {kInputAddress}, plcsim::FirmwareLayout::kReturnTrap, 1'000'000);
    EXPECT_EQ(outcome.status, plcsim::CallOutcome::Returned) << outcome.message;
    EXPECT_EQ(core.Register(plcsim::Reg::Sp), plcsim::FirmwareLayout::kStackTop);
    return core.Register(plcsim::Reg::R0);
  }

  plcsim::Simulator sim;
};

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
  for (const Case& c : cases) {
    const std::string code = Compile(c.infix, true);
    ASSERT_NE(code, "failed") << c.infix;
    EXPECT_EQ(Run(code), c.expected) << c.infix << "\n" << code;
  }
  EXPECT_TRUE(RecordedReports().empty());
}

}  // namespace
}  // namespace brio
