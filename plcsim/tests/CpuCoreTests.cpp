#include <gtest/gtest.h>

#include "plcsim/CpuCore.h"

namespace plcsim {
namespace {

constexpr uint32_t kCode = 0x00050000;
constexpr uint32_t kRam = 0x10007000;
constexpr uint32_t kTrap = kCode + 0x100;

class CpuCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(core.IsOpen()) << core.OpenError();
    ASSERT_TRUE(core.Map(kCode, 0x1000, kRead | kExecute));
    ASSERT_TRUE(core.Map(kRam + 0x200, 0xE00, kRead | kWrite));  // rounded out to the page
    ASSERT_TRUE(core.WriteCode(kTrap, "\xFE\xE7", 2));
    core.SetRegister(Reg::Sp, kRam + 0x1000);
  }

  CallOutcome Run(std::initializer_list<uint16_t> code, std::vector<uint32_t> args = {}, uint64_t limit = 1000) {
    std::vector<uint16_t> words(code);
    core.WriteCode(kCode, words.data(), 2 * words.size());
    return core.Call(kCode, args, kTrap, limit);
  }

  CpuCore core;
};

TEST_F(CpuCoreTest, CallPassesRegisterAndStackArgumentsAndRestoresTheStack) {
  // adds r0, r0, r1; bx lr
  EXPECT_EQ(Run({0x1840, 0x4770}, {5, 7}).status, CallOutcome::Returned);
  EXPECT_EQ(core.Register(Reg::R0), 12u);
  // ldr r0, [sp, #4]; bx lr: the sixth argument
  EXPECT_EQ(Run({0x9801, 0x4770}, {1, 2, 3, 4, 5, 6}).status, CallOutcome::Returned);
  EXPECT_EQ(core.Register(Reg::R0), 6u);
  EXPECT_EQ(core.Register(Reg::Sp), kRam + 0x1000);
}

TEST_F(CpuCoreTest, WritingCodeOrUnmappedMemoryIsAFault) {
  // str r0, [r1]; bx lr
  CallOutcome outcome = Run({0x6008, 0x4770}, {0, kCode});
  EXPECT_EQ(outcome.status, CallOutcome::Fault);
  EXPECT_FALSE(outcome.message.empty());
  EXPECT_EQ(Run({0x6008, 0x4770}, {0, 0x20000000}).status, CallOutcome::Fault);
  EXPECT_EQ(Run({0x6008, 0x4770}, {0, kRam + 0x10}).status, CallOutcome::Returned);
  EXPECT_EQ(core.Read32(kRam + 0x10), 0u);
}

TEST_F(CpuCoreTest, EndlessLoopStopsAtTheInstructionLimit) {
  CallOutcome outcome = Run({0xE7FE}, {}, 500);
  EXPECT_EQ(outcome.status, CallOutcome::InstructionLimit);
  EXPECT_EQ(outcome.pc, kCode);
}

// The limit counts instructions, 16-bit and 32-bit alike, and refuses a whole block
// that would pass it.
TEST_F(CpuCoreTest, TheLimitCountsInstructionsNotHalfwords) {
  // movw r0, #1; movw r1, #2; adds r0, r0, r1; bx lr: four instructions, one block
  const std::initializer_list<uint16_t> code = {0xF240, 0x0001, 0xF240, 0x0102, 0x1840, 0x4770};
  EXPECT_EQ(Run(code, {}, 4).status, CallOutcome::Returned);
  EXPECT_EQ(core.Register(Reg::R0), 3u);
  CallOutcome outcome = Run(code, {}, 3);
  EXPECT_EQ(outcome.status, CallOutcome::InstructionLimit);
  EXPECT_EQ(outcome.pc, kCode);
  EXPECT_EQ(Run(code, {}, 0).status, CallOutcome::Returned) << "0: no limit";
}

TEST_F(CpuCoreTest, TheCounterCountsEveryInstructionRunWhileItIsOn) {
  // movs r0, #3; loop: subs r0, #1; bne loop; ite eq; moveq r1, #1; movne r1, #2; bx lr
  const std::initializer_list<uint16_t> code = {0x2003, 0x3801, 0xD1FD, 0xBF0C, 0x2101, 0x2102, 0x4770};
  const uint64_t once = 1 + 3 * 2 + 4;
  ASSERT_EQ(Run(code).status, CallOutcome::Returned);
  EXPECT_EQ(core.InstructionsCounted(), 0u) << "off until switched on";
  core.CountInstructions(true);
  ASSERT_EQ(Run(code).status, CallOutcome::Returned);
  EXPECT_EQ(core.InstructionsCounted(), once) << "the skipped movne counts";
  ASSERT_EQ(Run(code, {}, 0).status, CallOutcome::Returned);
  EXPECT_EQ(core.InstructionsCounted(), 2 * once) << "across calls, without a limit too";
  core.CountInstructions(false);
  ASSERT_EQ(Run(code).status, CallOutcome::Returned);
  EXPECT_EQ(core.InstructionsCounted(), 2 * once) << "kept once off";
  core.CountInstructions(true);
  EXPECT_EQ(core.InstructionsCounted(), 0u);
}

// In slices, a call runs each instruction once, as it runs whole; the host has its
// turn between two slices, with the emulator stopped, and may end the call there.
TEST_F(CpuCoreTest, ACallInSlicesRunsAsAWholeOneAndTheHostMayEndIt) {
  // movw r1, #1000; movs r0, #0; loop: adds r0, #1; subs r1, #1; bne loop; bx lr
  const std::initializer_list<uint16_t> code = {0xF240, 0x31E8, 0x2000, 0x3001, 0x3901, 0xD1FC, 0x4770};
  const uint64_t instructions = 2 + 1000 * 3 + 1;
  int turns = 0;
  bool goOn = true;
  core.SetSlices(100, [&] {
    ++turns;
    EXPECT_FALSE(core.Register(Reg::R0) == 1000u) << "a turn comes while the call runs";
    return goOn;
  });
  core.CountInstructions(true);
  ASSERT_EQ(Run(code, {}, 0).status, CallOutcome::Returned);
  EXPECT_EQ(core.Register(Reg::R0), 1000u);
  EXPECT_EQ(core.InstructionsCounted(), instructions);
  EXPECT_GE(turns, 25);
  EXPECT_LE(turns, 30);
  // Again on the code translated for the first call.
  core.CountInstructions(true);
  ASSERT_EQ(core.Call(kCode, {}, kTrap, 0).status, CallOutcome::Returned);
  EXPECT_EQ(core.Register(Reg::R0), 1000u);
  EXPECT_EQ(core.InstructionsCounted(), instructions);

  turns = 0;
  goOn = false;
  const CallOutcome ended = Run(code, {}, 0);
  EXPECT_EQ(ended.status, CallOutcome::Interrupted);
  EXPECT_EQ(turns, 1);
  EXPECT_LT(core.Register(Reg::R0), 1000u);

  core.SetSlices(100, [] { return true; });
  EXPECT_EQ(Run(code, {}, 1000).status, CallOutcome::InstructionLimit) << "the limit holds across slices";
  core.SetSlices(0, nullptr);
  ASSERT_EQ(Run(code).status, CallOutcome::InstructionLimit);
  ASSERT_EQ(Run(code, {}, instructions).status, CallOutcome::Returned);
  EXPECT_EQ(core.Register(Reg::R0), 1000u);
}

TEST_F(CpuCoreTest, AddressHooksRunBeforeTheInstructionAndMayEndTheCall) {
  int hits = 0;
  ASSERT_TRUE(core.HookAddress(kCode + 2, [&] {
    ++hits;
    core.SetRegister(Reg::R0, 99);
  }));
  // movs r0, #1; bx lr: the hook at the return sees r0 = 1 and replaces it
  EXPECT_EQ(Run({0x2001, 0x4770}).status, CallOutcome::Returned);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(core.Register(Reg::R0), 99u);

  ASSERT_TRUE(core.HookAddress(kCode + 2, [&] { core.Abort("stopped by the host"); }));
  CallOutcome outcome = Run({0x2001, 0x4770});
  EXPECT_EQ(outcome.status, CallOutcome::Fault);
  EXPECT_EQ(outcome.message, "stopped by the host");

  // movs r0, #1; movs r0, #2; b next; next: movs r0, #3; bx lr: nothing from the hooked one on runs
  ASSERT_TRUE(core.HookAddress(kCode + 2, [&] { core.Interrupt(); }));
  EXPECT_EQ(Run({0x2001, 0x2002, 0xE7FF, 0x2003, 0x4770}).status, CallOutcome::Interrupted);
  EXPECT_EQ(core.Register(Reg::R0), 1u);
}

TEST_F(CpuCoreTest, UnmappedReadsGiveZero) {
  EXPECT_EQ(core.Read32(0x30000000), 0u);
  EXPECT_EQ(core.Read16(0x30000000), 0u);
  uint8_t byte = 0;
  EXPECT_FALSE(core.Read(0x30000000, &byte, 1));
}

}  // namespace
}  // namespace plcsim
