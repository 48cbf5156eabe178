// The register set: allocation by role, release, forgetting and merging.
#include <gtest/gtest.h>

#include <vector>

#include "briobasic/sources/RegisterSet.h"
#include "briobasic/tests/BriobasicFixture.h"

namespace brio {
namespace {

using RegisterSetTest = BriobasicFixture;

// Checks which register ids a set hands out for a role, and what remains after releasing,
// forgetting and merging. Sets are filled by ResetFromTable first, save one left empty to make a
// merge fail. The order of calls matters, because an allocation depends on those before it. Ids
// and mask bits count differently: r5 is id 6 but bit 5 (0x20), and id 0 stands for no register.
RegisterSet Fresh() {
  RegisterSet set;
  set.ResetFromTable();
  return set;
}

TEST_F(RegisterSetTest, AllocationSequences) {
  struct Call {
    uint8_t width;
    uint8_t content;
    uint32_t classBits;
    uint8_t mode;
  };
  struct Case {
    const char* what;
    std::vector<Call> calls;
    std::vector<uint8_t> ids;
  } cases[] = {
      {"accumulators",
       {{16, 1, kRegAccumulator, 1}, {16, 1, kRegAccumulator, 1}, {16, 1, kRegAccumulator, 1}},
       {kR0, kR0R1, 0}},
      {"second operands",
       {{16, 1, kRegSecond, 1},
        {16, 1, kRegSecond, 1},
        {16, 1, kRegSecond, 1},
        {16, 1, kRegSecond, 1},
        {16, 1, kRegSecond, 1}},
       {kR1, kR2R3, kR4R5, kR6R7, 0}},
      {"temporaries", std::vector<Call>(9, Call{16, 3, kRegTemporary, 1}), {5, 6, 7, 8, 9, 10, 11, 12, 0}},
      {"arguments", {{64, 5, kRegArgument, 0}, {32, 5, kRegArgument, 0}, {32, 5, kRegArgument, 0}}, {kR0R1, kR2, kR3}},
      {"arguments after one",
       {{32, 5, kRegArgument, 0}, {64, 5, kRegArgument, 0}, {64, 5, kRegArgument, 0}},
       {kR0, kR2R3, 0}},
  };
  for (const Case& c : cases) {
    // One set serves all calls of a case, so earlier allocations count: with r0 taken, a 64-bit
    // argument passes over r0r1 and gets r2r3, and the next one gets 0.
    RegisterSet set = Fresh();
    std::vector<uint8_t> ids;
    for (const Call& call : c.calls)
      ids.push_back(set.Allocate(call.width, call.content, 0, call.classBits, call.mode));
    EXPECT_EQ(ids, c.ids) << c.what;
  }
}

TEST_F(RegisterSetTest, ReleaseForgetAndNames) {
  RegisterSet set = Fresh();
  EXPECT_EQ(set.GetCount(), 16u);
  EXPECT_STREQ(set.RegisterName(13), "r0r1");
  EXPECT_STREQ(set.RegisterName(0), "void");
  uint8_t r0 = set.Allocate(16, kContentImmediate, 2, kRegAccumulator, kIgnoreBusy);
  EXPECT_EQ(set.GetLevel(r0), 2);
  // Release also sets the caller's variable to 0, so it needs a variable and not a constant.
  EXPECT_TRUE(set.Release(r0));
  EXPECT_EQ(r0, 0);
  EXPECT_EQ(set.GetBusyMask(), 0u);
  // The record of use outlives the release: no register is busy, yet r0 is still listed.
  EXPECT_EQ(set.UsedRegisterNames(), "r0");
  EXPECT_EQ(set.Allocate(16, kContentImmediate, 0, kRegAccumulator, kIgnoreBusy), kR0);

  RegisterSet args = Fresh();
  args.Allocate(64, kContentArgument, 0, kRegArgument, kMindBusy);
  args.Allocate(32, kContentArgument, 0, kRegArgument, kMindBusy);
  // One call drops both the pair r0r1 (id 13) and r2 (id 3), as both were allocated with this
  // content.
  args.ForgetByContent(kContentArgument);
  EXPECT_STREQ(args.RegisterName(13), "void");
  EXPECT_STREQ(args.RegisterName(3), "void");
  EXPECT_EQ(args.FirstAccumulator(), kR0);
  EXPECT_EQ(ContentKindName(7), std::string("Call Push Tmp Var"));
  EXPECT_EQ(ContentKindName(8), std::string("?content?"));
}

TEST_F(RegisterSetTest, Merges) {
  RegisterSet block = Fresh();
  RegisterSet expression = Fresh();
  expression.Allocate(16, kContentTemporary, 0, kRegTemporary, kIgnoreBusy);
  expression.Allocate(16, kContentVariable, 0, kRegTemporary, kIgnoreBusy);
  uint8_t first = kR4;
  expression.Release(first);
  // At this point r4 is released and r5 still held; MergeUsed takes over the use of both but no
  // busy bit.
  ASSERT_TRUE(block.MergeUsed(expression));
  EXPECT_EQ(block.UsedRegisterNames(), "r4,r5");
  EXPECT_EQ(block.GetBusyMask(), 0u);
  ASSERT_TRUE(block.MergeBusyAndUsed(expression));
  EXPECT_EQ(block.GetBusyMask(), 0x20u);
  // A later allocation passes over what the merged set holds.
  EXPECT_EQ(block.Allocate(32, kContentTemporary, 0, kRegTemporary, kMindBusy), kR4);
  // r5 (id 6) is busy through the merge, so the id after r4's 5 is 7.
  EXPECT_EQ(block.Allocate(32, kContentTemporary, 0, kRegTemporary, kMindBusy), 7);

  // Never filled from the table, this set refuses the merge with false and one report.
  RegisterSet empty;
  EXPECT_FALSE(empty.MergeUsed(block));
  ASSERT_EQ(RecordedReports().size(), 1u);
  EXPECT_EQ(RecordedReports()[0].rfind("RaiseError <regset> <", 0), 0u);
}

}  // namespace
}  // namespace brio
