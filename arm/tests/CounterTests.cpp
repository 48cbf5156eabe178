// Counters: CTU, CTD, CTUD and the ring counter, against their edge cases.
#include "BlockFixture.h"

namespace armrtl_test {
namespace {

// Drives the counters one call at a time, with the state between calls held in the data record. An
// edge is a low input in one call and a high one in the next, so the calls in a test depend on
// their order. To reach the limits without thousands of edges, some tests write the count straight
// into the record at kData + 2. The ring counter also takes its direction and limits from the
// properties record, which must be filled before its init.
class CounterTest : public BlockTest {
 protected:
  uint32_t Cv() const { return core.Read16(kData + 2); }
};

TEST_F(CounterTest, UpCounterCountsRisingEdgesAndStopsAtItsTop) {
  DataBlock("__ctu_init");
  DataBlock("__ctu_count", {1, 1, 5});
  EXPECT_EQ(DataBlock("__ctu_cv"), 1u) << "reset, then the rising edge counts";
  DataBlock("__ctu_count", {1, 0, 5});
  EXPECT_EQ(DataBlock("__ctu_cv"), 1u) << "a held input counts once";
  DataBlock("__ctu_count", {0, 0, 5});
  // The count is already 2 against a PV of 1, so Q has to mean reached or passed, not equal.
  DataBlock("__ctu_count", {1, 0, 1});
  EXPECT_EQ(DataBlock("__ctu_current"), 2u);
  EXPECT_EQ(DataBlock("__ctu_q"), 1u);
  // Starts at the largest count. The low call after it is needed because the input was last high;
  // the next edge must not wrap the count to 0.
  Put16(kData + 2, 0xFFFF);
  DataBlock("__ctu_count", {0, 0, 0});
  DataBlock("__ctu_count", {1, 0, 0});
  EXPECT_EQ(Cv(), 0xFFFFu);
  DataBlock("__ctu_init");
  DataBlock("__ctu_count", {0, 0, 0});
  EXPECT_EQ(DataBlock("__ctu_q"), 1u) << "PV 0 is reached at once";
}

TEST_F(CounterTest, DownCounterLoadsCountsDownAndStopsAtZero) {
  DataBlock("__ctd_init");
  DataBlock("__ctd_count", {1, 1, 3});
  EXPECT_EQ(DataBlock("__ctd_cv"), 2u) << "LD with a rising CD leaves PV - 1";
  EXPECT_EQ(DataBlock("__ctd_q"), 0u);
  // Four edges from a count of 2 leave two to arrive at zero, where the count must stay.
  for (int i = 0; i < 4; ++i) {
    DataBlock("__ctd_count", {0, 0, 3});
    DataBlock("__ctd_count", {1, 0, 3});
  }
  EXPECT_EQ(DataBlock("__ctd_current"), 0u);
  EXPECT_EQ(DataBlock("__ctd_q"), 1u);
}

TEST_F(CounterTest, UpDownCounterTakesLdAndPvFromTheStack) {
  DataBlock("__ctud_init");
  // (CU, CD, R, LD, PV): LD and PV are arguments 5 and 6.
  DataBlock("__ctud_count", {0, 0, 1, 1, 7});
  EXPECT_EQ(DataBlock("__ctud_cv"), 7u) << "LD wins over R and loads PV";
  EXPECT_EQ(DataBlock("__ctud_qu"), 1u);
  DataBlock("__ctud_count", {1, 1, 0, 0, 7});
  EXPECT_EQ(DataBlock("__ctud_cv"), 8u) << "both rising: only CU counts";
  // CD goes low while CU stays high, so the next call has a rising CD alone and takes 8 back to 7.
  DataBlock("__ctud_count", {1, 0, 0, 0, 7});
  DataBlock("__ctud_count", {1, 1, 0, 0, 7});
  EXPECT_EQ(DataBlock("__ctud_cv"), 7u) << "CD rose while CU was held";
  DataBlock("__ctud_count", {0, 1, 0, 0, 7});
  DataBlock("__ctud_count", {0, 0, 0, 0, 7});
  DataBlock("__ctud_count", {0, 1, 0, 0, 7});
  EXPECT_EQ(DataBlock("__ctud_current"), 6u);
}

TEST_F(CounterTest, UpDownCounterLimitsAndMinusOne) {
  // This count is signed, so the limits are 32767 and -32768. One step down from 0 gives -1, which
  // CV reports as 65535.
  struct Case {
    int16_t start;
    uint32_t cu, cd;
    uint32_t cv, qu, qd;
  };
  const Case cases[] = {
      {32767, 1, 0, 32767, 1, 0},
      {-32768, 0, 1, 0x8000, 0, 1},
      {0, 0, 1, 65535, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    // Clears the state byte ahead of the count, so that an input of 1 is a fresh rising edge in
    // every row.
    Put8(kData, 0);
    Put16(kData + 2, static_cast<uint16_t>(c.start));
    DataBlock("__ctud_count", {c.cu, c.cd, 0, 0, 0});
    EXPECT_EQ(DataBlock("__ctud_cv"), c.cv);
    EXPECT_EQ(DataBlock("__ctud_qu"), c.qu);
    EXPECT_EQ(DataBlock("__ctud_qd"), c.qd);
  }
  // At -1 no PV is reached.
  for (uint32_t pv : {0u, 1u, 0xFFFFu}) {
    // The count has the bits of 65535. An unsigned comparison would find every PV reached, and a
    // comparison for equality would match PV 0xFFFF.
    Put16(kData + 2, 0xFFFF);
    DataBlock("__ctud_count", {0, 0, 0, 0, pv});
    EXPECT_EQ(DataBlock("__ctud_qu"), 0u) << pv;
  }
}

TEST_F(CounterTest, RingCounterWrapsAtItsThresholdInBothDirections) {
  struct Case {
    uint8_t upDown;
    std::vector<uint32_t> count, th;
  };
  // Counting up goes 5, 6, 7 and back to 5, with TH set only at 7. Counting down starts at 7 and
  // sets TH at 5.
  const Case cases[] = {
      {0, {5, 6, 7, 5, 6}, {0, 0, 1, 0, 0}},
      {1, {7, 6, 5, 7, 6}, {0, 0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.upDown));
    Put8(kProps, c.upDown);
    Put16(kProps + 2, 5);
    Put16(kProps + 4, 7);
    Put8(kData, 0);
    Block("__counter_init");
    EXPECT_EQ(Block("__counter_cnt"), c.count[0]);
    for (size_t i = 1; i < c.count.size(); ++i) {
      Block("__counter_mainbody", {1, 1, 0});
      // CLK goes low again so that the next pass has an edge. Reading after this call also shows
      // that a falling edge does not count.
      Block("__counter_mainbody", {1, 0, 0});
      EXPECT_EQ(Block("__counter_count"), c.count[i]) << "edge " << i;
      EXPECT_EQ(Block("__counter_th"), c.th[i]) << "edge " << i;
    }
  }
}

TEST_F(CounterTest, RingCounterSeesOnlyEnabledEdgesAndResetsFromTheStack) {
  Put16(kProps + 2, 5);
  Put16(kProps + 4, 9);
  Block("__counter_init");
  Block("__counter_mainbody", {1, 1, 0});
  Block("__counter_mainbody", {1, 1, 0});
  EXPECT_EQ(Block("__counter_cnt"), 6u) << "a held CLK counts once";
  Block("__counter_mainbody", {0, 1, 0});
  Block("__counter_mainbody", {1, 1, 0});
  EXPECT_EQ(Block("__counter_cnt"), 6u) << "CLK held while E went 0 -> 1";
  // CLK is seen low while enabled, then rises while E is 0. That rise is not remembered, so the
  // next enabled call still finds an edge.
  Block("__counter_mainbody", {1, 0, 0});
  Block("__counter_mainbody", {0, 1, 0});
  Block("__counter_mainbody", {1, 1, 0});
  EXPECT_EQ(Block("__counter_cnt"), 7u) << "an edge while disabled is seen when E returns";
  Block("__counter_mainbody", {0, 0, 1});
  EXPECT_EQ(Block("__counter_cnt"), 5u) << "R, argument 5, resets also when disabled";
}

}  // namespace
}  // namespace armrtl_test
