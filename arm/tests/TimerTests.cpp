// The timer engine: each timer kind against its tick-by-tick sequence, one
// tick per cycle, and the engine's edges (cycles without a tick, the reset
// input, preset tags, the counting limit, the generic timer's arguments).
#include "BlockFixture.h"

namespace armrtl_test {
namespace {

// The blocks answer ET with this tag in the top four bits, so an expected elapsed time is written
// as kEtTag | ticks.
constexpr uint32_t kEtTag = 0x10000000;
constexpr uint32_t kTickMask = 0x0FFFFFFF;
// The largest count that fits in the 28 bits below the tag; one tick more would run into the tag
// bits.
constexpr uint32_t kCountLimit = 0x0FFFFFFF;

class TimerTest : public BlockTest {
 protected:
  // One call of the kind's body with its own argument list.
  void Step(const std::string& kind, uint32_t in, uint32_t pt1, uint32_t pt2 = 0, uint32_t r = 0) {
    // The reset input sits between IN and the first preset, and only tmi and the generic timer
    // take it. For the other kinds r is dropped, and pt2 reaches only tsq and the generic timer.
    if (kind == "tmi")
      Block("__tmi_timer", {in, r, pt1});
    else if (kind == "tsq")
      Block("__tsq_timer", {in, pt1, pt2});
    else if (kind == "timer")
      Block("__timer_timer", {in, r, pt1, pt2});
    else
      Block("__" + kind + "_timer", {in, pt1});
  }
  uint32_t Q(const std::string& kind) { return Block("__" + kind + "_q"); }
  uint32_t Et(const std::string& kind) { return Block("__" + kind + "_et"); }
  // Reads the stored count directly, without the tag that Et() shows. The tests use byte 0 of
  // kData for the status flags, byte 1 for the mode and the 32-bit count from byte 2.
  uint32_t Current() const { return core.Read32(kData + 2); }
};

// One row of the sequence test. The vectors in, q and et run in parallel, index 0 being tick 1;
// the loop is bounded by in, so q and et must be at least as long.
struct Sequence {
  const char* name;
  const char* kind;
  uint32_t pt1, pt2;
  std::vector<uint32_t> in, q, et;
};

// Each row shows when Q changes relative to ET. For TON with T=3 the count reaches 3 on tick 3,
// but Q rises only on tick 4, where ET stays at 3. For TSQ with 2 and 5, Q is on while ET is 3, 4
// and 5, and tick 6 starts again from 0.
TEST_F(TimerTest, EachKindFollowsItsSequenceOneTickPerCycle) {
  const std::vector<Sequence> sequences = {
      {"TON T=3", "ton", 3, 0, {1, 1, 1, 1, 1, 0}, {0, 0, 0, 1, 1, 0}, {1, 2, 3, 3, 3, 0}},
      {"TON T=0", "ton", 0, 0, {1, 1}, {1, 1}, {0, 0}},
      {"TOF T=0", "tof", 0, 0, {1, 1, 0, 0, 1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
      {"TOF T=3, IN back after the delay",
       "tof",
       3,
       0,
       {1, 0, 0, 0, 0, 1, 1},
       {1, 1, 1, 1, 0, 0, 1},
       {0, 1, 2, 3, 3, 0, 0}},
      {"TP T=3, one tick of IN", "tp", 3, 0, {1, 0, 0, 0, 0}, {1, 1, 1, 0, 0}, {1, 2, 3, 0, 0}},
      {"TP T=3, IN for 10 ticks",
       "tp",
       3,
       0,
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
       {1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 0}},
      {"TP, a new edge during the pulse", "tp", 4, 0, {1, 0, 1, 0, 0}, {1, 1, 1, 1, 0}, {1, 2, 3, 4, 0}},
      {"TMI retentive", "tmi", 10, 0, {1, 1, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0}, {1, 2, 2, 2, 2, 2, 2, 3}},
      {"TMI reaching T", "tmi", 2, 0, {1, 1, 1, 0}, {0, 0, 1, 1}, {1, 2, 2, 2}},
      {"TSQ PT1=2 PT2=5",
       "tsq",
       2,
       5,
       {1, 1, 1, 1, 1, 1, 1, 1, 1},
       {0, 0, 1, 1, 1, 0, 0, 0, 1},
       {1, 2, 3, 4, 5, 0, 1, 2, 3}},
      {"TSQ with PT2 < PT1 resets", "tsq", 5, 2, {1, 1, 1, 1}, {0, 0, 0, 0}, {1, 2, 0, 1}},
      {"TON, preset tag bits ignored", "ton", 0xF0000002, 0, {1, 1, 1}, {0, 0, 1}, {1, 2, 2}},
  };
  for (const Sequence& s : sequences) {
    SCOPED_TRACE(s.name);
    // GoogleTest runs SetUp once for the whole test, so it is called again here to give each row
    // its own start.
    SetUp();
    Block("__" + std::string(s.kind) + "_init");
    for (size_t i = 0; i < s.in.size(); ++i) {
      SCOPED_TRACE("tick " + std::to_string(i + 1));
      // Cycle comes before the step because the step counts the tick that the cycle brings;
      // without it the count would not move.
      Cycle();
      Step(s.kind, s.in[i], s.pt1, s.pt2);
      EXPECT_EQ(Q(s.kind), s.q[i]);
      EXPECT_EQ(Et(s.kind), kEtTag | s.et[i]);
    }
  }
}

TEST_F(TimerTest, FreshTimerAnswersElapsedZeroWithItsTag) {
  EXPECT_EQ(Et("timer"), kEtTag);
  EXPECT_EQ(Q("timer"), 0u);
  Block("__ton_init");
  EXPECT_EQ(Byte(kData + 1), 1) << "mode";
  EXPECT_EQ(Et("ton"), kEtTag);
}

// Three ticks with T=2 give ET 1, 2, 2 and raise Q on the third. The falling input that follows
// would clear both on a tick, as the last step of the TON T=3 row shows, so unchanged values prove
// that the timing part was skipped.
TEST_F(TimerTest, CycleWithoutTickUpdatesOnlyTheInputFlags) {
  Block("__ton_init");
  Cycle();
  Step("ton", 1, 2);
  Cycle();
  Step("ton", 1, 2);
  Cycle();
  Step("ton", 1, 2);
  ASSERT_EQ(Q("ton"), 1u);
  Cycle(false);
  Step("ton", 0, 2);
  EXPECT_EQ(Q("ton"), 1u);
  EXPECT_EQ(Et("ton"), kEtTag | 2);
  // The mask keeps the two input bits only, because the status byte also holds other state that
  // must survive this cycle.
  EXPECT_EQ(Byte(kData) & 0x03, 0) << "IN and its edge flag";
  Cycle(false);
  Step("ton", 1, 2);
  EXPECT_EQ(Byte(kData) & 0x03, 0x03) << "IN rose";
  EXPECT_EQ(Et("ton"), kEtTag | 2);
}

TEST_F(TimerTest, ResetClearsTheRetentiveTimerAlsoBetweenTicks) {
  Block("__tmi_init");
  for (int i = 0; i < 3; ++i) {
    Cycle();
    Step("tmi", 1, 10);
  }
  ASSERT_EQ(Et("tmi"), kEtTag | 3);
  // Reset is tried first without a tick, where the count goes from 3 to 0, then with one, where it
  // is cleared before counting and ends at 1.
  Cycle(false);
  Step("tmi", 1, 10, 0, 1);
  EXPECT_EQ(Et("tmi"), kEtTag);
  Cycle();
  Step("tmi", 1, 10, 0, 1);
  EXPECT_EQ(Et("tmi"), kEtTag | 1) << "cleared, then counted in the same call";
}

TEST_F(TimerTest, GenericTimerTakesItsPresetsFromTheStackInOrder) {
  // With __timer_init alone the generic timer is a pulse timer.
  Block("__timer_init");
  Cycle();
  Step("timer", 1, 2, 9);
  Cycle();
  Step("timer", 0, 2, 9);
  Cycle();
  Step("timer", 0, 2, 9);
  // With pt1 = 2 the pulse counts 1, 2 and is over on the third tick. Had 9 been taken as its
  // length, Q would still be 1 here.
  EXPECT_EQ(Q("timer"), 0u);
  EXPECT_EQ(Et("timer"), kEtTag);
  // Given the TSQ mode, pt1 = 2 and pt2 = 5 as arguments 5 and 6.
  Block("__tsq_init");
  // Swapped presets would show at once: with PT2 below PT1 the sequence resets before Q can rise,
  // so the ones in q prove the order.
  const std::vector<uint32_t> q = {0, 0, 1, 1, 1, 0, 0};
  const std::vector<uint32_t> et = {1, 2, 3, 4, 5, 0, 1};
  for (size_t i = 0; i < q.size(); ++i) {
    Cycle();
    Step("timer", 1, 2, 5);
    EXPECT_EQ(Q("timer"), q[i]) << "tick " << i + 1;
    EXPECT_EQ(Et("timer"), kEtTag | et[i]) << "tick " << i + 1;
  }
}

TEST_F(TimerTest, CountingStopsAtTheLimitAndKeepsTheElapsedTime) {
  for (const char* kind : {"tp", "ton", "tmi", "tsq"}) {
    SCOPED_TRACE(kind);
    SetUp();
    Block("__" + std::string(kind) + "_init");
    // Starting one below the limit makes the first step reach it, and the three steps after that
    // must leave the count there.
    Put32(kData + 2, kCountLimit - 1);
    for (int i = 0; i < 4; ++i) {
      Cycle();
      Step(kind, 1, kCountLimit, kCountLimit);
      EXPECT_EQ(Current(), kCountLimit);
    }
    EXPECT_EQ(Q(kind), 1u);
    EXPECT_EQ(Et(kind), kEtTag | kCountLimit);
  }
}

TEST_F(TimerTest, ElapsedTimeAtTheLimitIsAlwaysWithinTheTable) {
  // Every mode, input and running state at the limit: no fault, no count beyond it.
  for (uint8_t mode = 0; mode < 5; ++mode) {
    for (uint8_t status : {0x00, 0x04, 0x25}) {
      for (uint32_t in : {0u, 1u}) {
        SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " status " << int(status) << " in " << in);
        // The state is written directly, so that combinations are covered which a normal run of
        // steps might not reach.
        Put8(kData, status);
        Put8(kData + 1, mode);
        Put32(kData + 2, kCountLimit);
        Cycle();
        Step("timer", in, 3, 4);
        // Only the upper bound is checked, since some combinations clear the count while others
        // hold it.
        EXPECT_LE(Current(), kCountLimit);
      }
    }
  }
}

TEST_F(TimerTest, ModeOutsideTheTablesOnlyLatchesTheInput) {
  // Mode 9 lies beyond the modes 0 to 4 used above. The step must still set both input flags,
  // giving 0x03, and leave the count of 7 alone.
  Put8(kData + 1, 9);
  Put32(kData + 2, 7);
  Cycle();
  Step("timer", 1, 3);
  EXPECT_EQ(Byte(kData), 0x03);
  EXPECT_EQ(Current(), 7u);
}

TEST_F(TimerTest, ExportedTablesHoldTheEngineCodes) {
  const uint8_t reactionTsq[] = {0x31, 0x32, 0x31, 0x32};
  uint8_t read[4] = {};
  core.Read(Symbol("reaction") + 16, read, 4);
  // Vectors are compared because EXPECT_EQ on two arrays would compare their addresses.
  EXPECT_EQ(std::vector<uint8_t>(read, read + 4), std::vector<uint8_t>(reactionTsq, reactionTsq + 4));
  EXPECT_EQ(Byte(Symbol("__cntact_tsq") + 15), 0x08);
  EXPECT_EQ(Byte(Symbol("__cntact_tof") + 3), 0x18);
}

}  // namespace
}  // namespace armrtl_test
