// Blocks that work on memory only: latches and the D flip-flop, clocks, the
// delay and debounce filters, limiters and selectors, comparators, scaling
// and the queue stub; the script block without a script.
#include <cmath>
#include <limits>

#include "BlockFixture.h"

namespace armrtl_test {
namespace {

// Most tests here run a block's init routine, call its main routine and read the result through
// the block's separate output routines; some also look straight into the block's data area at
// kData.
class LogicTest : public BlockTest {};

// Set and reset together tell the latches apart: from 1, rs goes to 0 because reset wins, while
// from 0, sr goes to 1 because set wins. sema is expected to act like sr, with its output named
// busy. With both inputs at 0 the state is kept.
TEST_F(LogicTest, LatchesResolveBothInputsTheirOwnWay) {
  struct Case {
    const char* block;
    const char* output;
    uint32_t start, set, reset, q;
  };
  const Case cases[] = {
      {"rs", "q1", 1, 1, 1, 0}, {"rs", "q1", 0, 1, 0, 1}, {"rs", "q1", 1, 0, 0, 1},     {"sr", "q1", 0, 1, 1, 1},
      {"sr", "q1", 1, 0, 1, 0}, {"sr", "q1", 0, 0, 0, 0}, {"sema", "busy", 0, 1, 1, 1}, {"sema", "busy", 1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.block << " " << c.start << c.set << c.reset);
    DataBlock("__" + std::string(c.block) + "_init");
    EXPECT_EQ(Byte(kData), 0);
    // The state goes straight into the data byte, so a case can begin from 1 without an earlier
    // set call.
    Put8(kData, static_cast<uint8_t>(c.start));
    DataBlock("__" + std::string(c.block) + "_mainbody", {c.set, c.reset});
    EXPECT_EQ(DataBlock("__" + std::string(c.block) + "_" + c.output), c.q);
  }
}

TEST_F(LogicTest, DFlipFlopStoresDOnTheRisingClockEdge) {
  struct Step {
    uint32_t d, clock, out;
  };
  // The clock rises at steps 2, 5 and 8 only, and only there does the output take D. Step 3
  // changes D while the clock stays high, and step 4 lowers the clock; neither may move the
  // output.
  const Step steps[] = {{1, 0, 0}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {1, 1, 1}};
  DataBlock("__ffd_init");
  for (const Step& s : steps) {
    DataBlock("__ffd_mainbody", {s.d, s.clock});
    EXPECT_EQ(DataBlock("__ffd_out"), s.out) << "D " << s.d << " clock " << s.clock;
    EXPECT_EQ(DataBlock("__ffd_nout"), 1 - s.out);
  }
}

TEST_F(LogicTest, ClockPeriodFollowsTheFrequencyAndAdvancesOnTicksOnly) {
  struct Case {
    uint16_t frequency;
    uint16_t reload;
    std::vector<uint32_t> out;
  };
  // The expected reloads fit 20000 / frequency with a floor of 2: 5000 gives 4, 20000 gives 1 and
  // is raised to 2, 30000 gives 0 and is raised too. Frequency 0 must also end at 2. The output is
  // low for the first half of the period and high for the second, so reload 4 reads 0, 0, 1, 1.
  const Case cases[] = {
      {5000, 4, {0, 0, 1, 1, 0, 0, 1, 1}},
      {0, 2, {0, 1, 0, 1}},
      {30000, 2, {0, 1, 0, 1}},
      {20000, 2, {0, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frequency);
    Put16(kProps, c.frequency);
    Block("__clock_init");
    EXPECT_EQ(core.Read16(kData + 4), c.reload);
    for (size_t i = 0; i < c.out.size(); ++i) {
      Cycle();
      Block("__clock_clock");
      EXPECT_EQ(Block("__clock_out"), c.out[i]) << "tick " << i + 1;
      // A cycle without a tick follows each ticked one; the block is called again but must neither
      // count nor toggle.
      Cycle(false);
      Block("__clock_clock");
      EXPECT_EQ(Block("__clock_out"), c.out[i]) << "no tick after " << i + 1;
    }
  }
}

// This clock counts calls, not ticks, so the test runs no Cycle(). With ratio 3 the output flips
// on calls 3, 6 and 9.
TEST_F(LogicTest, CycleClockTogglesEveryRatioCalls) {
  Put16(kProps, 3);
  Block("__cyclk_init");
  const uint32_t out[] = {0, 0, 1, 1, 1, 0, 0, 0, 1};
  for (uint32_t expected : out) {
    Block("__cyclk");
    EXPECT_EQ(Block("__cyclk_out"), expected);
  }
  // Ratio 0 is met when the count wraps round.
  Put16(kProps, 0);
  Block("__cyclk_init");
  Block("__cyclk");
  EXPECT_EQ(Block("__cyclk_out"), 0u);
  // Moves the call count at kData + 2 to its last value, so the next call wraps it to 0, which
  // equals the ratio and flips the output. Reaching this point by calls alone would take some
  // 65,000 of them.
  Put16(kData + 2, 0xFFFF);
  Block("__cyclk");
  EXPECT_EQ(Block("__cyclk_out"), 1u);
}

class DelayTest : public BlockTest {
 protected:
  // Property layout: the delay as a word at +0, the mode at +2, the trigger option at +3. Init
  // runs last, so each use starts the block anew with the new properties in place.
  void Props(uint16_t delay, uint8_t mode, uint8_t trigger) {
    Put16(kProps, delay);
    Put8(kProps + 2, mode);
    Put8(kProps + 3, trigger);
    Block("__dely_init");
  }
  // The output after each of the cycles, with the input given per cycle.
  std::vector<uint32_t> Run(const std::vector<uint32_t>& input) {
    // Each input gets one ticked cycle, so out[i] is the output after tick i + 1.
    std::vector<uint32_t> out;
    for (uint32_t in : input) {
      Cycle();
      Block("__dely_mainbody", {in});
      out.push_back(Block("__dely_out"));
    }
    return out;
  }
};

// Mode 0. The cycle that brings the edge does not count itself: the input rises at index 0, the
// output stays 0 for indexes 0 to 19 and is 1 from index 20. When the input drops at index 22 the
// output falls in the same cycle, without a delay.
TEST_F(DelayTest, OnDelaySwitchesOnTwentyTicksPerUnitAfterTheEdge) {
  Props(1, 0, 0);
  std::vector<uint32_t> input(22, 1);
  input.push_back(0);
  std::vector<uint32_t> expected(20, 0);
  expected.insert(expected.end(), {1, 1, 0});
  EXPECT_EQ(Run(input), expected);
}

// Mode 1 gives a pulse even though the input is high for one cycle only. With trigger 0 the second
// edge, at index 10, is ignored and the pulse covers indexes 0 to 19. With trigger 1 that edge
// restarts the time: the output is still 1 at index 28 and 0 at index 29. The trigger value
// doubles as the expected output at 20 and 28.
TEST_F(DelayTest, PulseLastsTwentyTicksPerUnitAndATriggerRestartsIt) {
  for (uint8_t trigger : {0, 1}) {
    SCOPED_TRACE(int(trigger));
    // The second pass sets the fixture up again so that it doesn't inherit the state of the first
    // pass's pulse.
    SetUp();
    Props(1, 1, trigger);
    std::vector<uint32_t> input(30, 0);
    input[0] = 1;
    input[10] = 1;
    const std::vector<uint32_t> out = Run(input);
    EXPECT_EQ(out[19], 1u);
    EXPECT_EQ(out[20], trigger);
    EXPECT_EQ(out[28], trigger);
    EXPECT_EQ(out[29], 0u);
  }
}

// The count at kData + 2 is read right after the edge cycle, before a tick is taken off it, so it
// still shows the full starting value.
TEST_F(DelayTest, LongDelayHoldsAtTheLargestCount) {
  Props(4000, 0, 0);
  Cycle();
  Block("__dely_mainbody", {1});
  EXPECT_EQ(core.Read16(kData + 2), 0xFFFFu) << "80000 ticks do not fit; not the wrapped 14464";
}

// The limit at kData + 4 fits 100 per count with a floor of 1: 50 gives 1 and 300 gives 3. With
// limit 3 the expected outputs match a count that goes up on 1, down on 0 and stops at the limit:
// 1, 2, 1, 2, 3, 3, 2, 1. The output is 1 only while the count stands at 3.
TEST_F(LogicTest, DebounceIntegratesTheInputOverTicks) {
  Put16(kProps, 50);
  Block("__debounce_init");
  EXPECT_EQ(core.Read16(kData + 4), 1u);
  Put16(kProps, 300);
  Block("__debounce_init");
  EXPECT_EQ(core.Read16(kData + 4), 3u);
  const uint32_t in[] = {1, 1, 0, 1, 1, 1, 0, 0};
  const uint32_t out[] = {0, 0, 0, 0, 1, 1, 0, 0};
  for (size_t i = 0; i < 8; ++i) {
    Cycle();
    Block("__debounce", {in[i]});
    EXPECT_EQ(Block("__debounce_out"), out[i]) << "tick " << i + 1;
    Cycle(false);
    // The opposite input is given on the cycle without a tick, so a block that counted there would
    // drift and fail at a later step.
    Block("__debounce", {1 - in[i]});
    EXPECT_EQ(Block("__debounce_out"), out[i]) << "no tick after " << i + 1;
  }
}

TEST_F(LogicTest, LimitersAndSelectors) {
  struct Case {
    const char* routine;
    std::vector<uint32_t> args;
    uint32_t result;
  };
  const uint32_t minus5 = static_cast<uint32_t>(-5);
  // Limiter arguments are low, value, high. The first two cases have low above high and fix the
  // order of the tests: 7 is over 5 and gives 5 although it is also under 10, while 3 gives 10.
  // The word routines compare unsigned, so 0xFFFF is held to 9 and 0x8000 is larger than 1; the
  // _s32 ones compare signed.
  const Case cases[] = {
      {"__limit", {10, 7, 5}, 5},       {"__limit", {10, 3, 5}, 10},
      {"__limit", {2, 7, 9}, 7},        {"__limit", {2, 0xFFFF, 9}, 9},
      {"__max", {0x8000, 1}, 0x8000},   {"__min", {0x8000, 1}, 1},
      {"__lim_s32", {minus5, 7, 5}, 5}, {"__lim_s32", {minus5, static_cast<uint32_t>(-9), 5}, minus5},
      {"__max_s32", {minus5, 1}, 1},    {"__min_s32", {minus5, 1}, minus5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Call(c.routine, c.args), c.result) << c.routine << " " << c.args[0] << " " << c.args[1];
}

TEST_F(LogicTest, TheScriptBlockPassesItsWordOnInAProgramWithoutAScript) {
  for (const uint32_t word : {0u, 1234u, 0xFFFFu}) EXPECT_EQ(Call("__script", {word}), word);
}

// The second argument is the enable. Selection 9 is out of range: it is still reported as 9, but
// none of the eight outputs is on. A selection of 255 means nothing is selected, after init as
// well as with enable 0.
TEST_F(LogicTest, DecoderSelectsOneOfEightOutputs) {
  DataBlock("__dec1_8_init");
  EXPECT_EQ(DataBlock("__dec1_8_selection"), 255u);
  for (uint32_t s : {3u, 9u}) {
    DataBlock("__dec1_8", {s, 1});
    EXPECT_EQ(DataBlock("__dec1_8_selection"), s);
    for (uint32_t n = 0; n < 8; ++n)
      EXPECT_EQ(DataBlock("__dec1_8_out" + std::to_string(n)), n == s ? 1u : 0u) << s << " out " << n;
  }
  DataBlock("__dec1_8", {3, 0});
  EXPECT_EQ(DataBlock("__dec1_8_selection"), 255u);
}

TEST_F(LogicTest, ComparatorsApplyEveryQualifier) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* routine;
    uint32_t value;     // the constant, as stored
    uint32_t in;        // the input
    const char* table;  // the result for qualifiers 0-6
  };
  // Read down the columns, the tables give the qualifiers as input against constant: 0 equal, 1
  // not equal, 2 at least, 3 at most, 4 greater, 5 less; 6 gives 0 throughout. A NaN on either
  // side satisfies only "not equal", even against another NaN. The 0x8000 case shows that
  // __threshld compares unsigned.
  const Case cases[] = {
      {"__thr_s32", 3, static_cast<uint32_t>(-5), "0101010"},
      {"__thr_s32", 3, 3, "1011000"},
      {"__threshld", 1, 0x8000, "0110100"},
      {"__fcmp", FloatBits(2.5f), FloatBits(2.5f), "1011000"},
      {"__fcmp", FloatBits(2.5f), FloatBits(-1.0f), "0101010"},
      {"__fcmp", FloatBits(2.5f), FloatBits(nan), "0100000"},
      {"__fcmp", FloatBits(nan), FloatBits(1.0f), "0100000"},
      {"__fcmp", FloatBits(nan), FloatBits(nan), "0100000"},
  };
  for (const Case& c : cases) {
    const bool word = std::string(c.routine) == "__threshld";
    // The qualifier lies right behind the constant, which is 2 bytes for __threshld and 4 for the
    // others.
    const uint32_t qualifierAt = kProps + (word ? 2 : 4);
    for (uint8_t qualifier = 0; qualifier < 7; ++qualifier) {
      SCOPED_TRACE(testing::Message() << c.routine << " value " << c.value << " in " << c.in << " q "
                                      << int(qualifier));
      if (word)
        Put16(kProps, static_cast<uint16_t>(c.value));
      else
        Put32(kProps, c.value);
      Put8(qualifierAt, qualifier);
      EXPECT_EQ(PropsBlock(c.routine, {c.in}), static_cast<uint32_t>(c.table[qualifier] - '0'));
    }
  }
}

class ScaleTest : public BlockTest {
 protected:
  // The two code bytes come first and the limits follow without padding, so the 32-bit values
  // start at +2 and are not 4-byte aligned.
  void Props(uint8_t mult, uint8_t div, int32_t inL, int32_t inH, int32_t outL, int32_t outH) {
    Put8(kProps, mult);
    Put8(kProps + 1, div);
    Put32(kProps + 2, static_cast<uint32_t>(inL));
    Put32(kProps + 6, static_cast<uint32_t>(inH));
    Put32(kProps + 10, static_cast<uint32_t>(outL));
    Put32(kProps + 14, static_cast<uint32_t>(outH));
  }
  int32_t Scale(const std::string& block, int32_t in) {
    return static_cast<int32_t>(Block("__" + block, {static_cast<uint32_t>(in)}));
  }
};

TEST_F(ScaleTest, IntegerScalingFollowsItsWorkedExamples) {
  struct Case {
    uint8_t mult, div;
    int32_t inL, inH, outL, outH;
    int32_t span;
    std::vector<std::pair<int32_t, int32_t>> points;
  };
  // The points fit limits counted in tenths. In the first case input 50 is halfway up 0..100 and
  // gives 5 of 0..10, and 500 is held at 100 and gives 10. In the second, 100 / 10 is taken off:
  // 60 - 10 = 50 gives 5. In the third, 20 / 10 is added: 5 + 2 = 7. Divisor code 1 divides by 10.
  const Case cases[] = {
      {0, 0, 0, 1000, 0, 100, 1, {{50, 5}, {500, 10}, {-7, 0}}},
      {0, 0, 100, 1100, 0, 100, 1, {{60, 5}, {0, 0}}},
      {0, 0, 0, 1000, 20, 120, 1, {{50, 7}}},
      {0, 1, 0, 1000, 0, 1000, 10, {{50, 5}, {100, 10}}},
      {0, 0, 1000, 0, 0, 100, 0, {{50, 0}, {500, 0}}},
      {0, 0, 0, 1000, 100, 0, 0, {{50, 0}}},
      {0, 0, 5, 5, 0, 100, 0, {{5, 0}}},
      {3, 0, 0, 1000, 0, 100, 0, {{50, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "codes " << int(c.mult) << "/" << int(c.div) << " in " << c.inL << ".." << c.inH
                                    << " out " << c.outL << ".." << c.outH);
    Props(c.mult, c.div, c.inL, c.inH, c.outL, c.outH);
    Block("__scale_w_init");
    // The stored span is ten times the output range over the input range: 10 * 100 / 1000 = 1.
    // Reversed or empty ranges and multiplier code 3 store 0, and their points then give 0.
    EXPECT_EQ(static_cast<int32_t>(core.Read32(kData)), c.span);
    for (auto [in, out] : c.points) EXPECT_EQ(Scale("scale_w", in), out) << "input " << in;
  }
}

TEST_F(ScaleTest, FloatScalingClampsAndTakesOffTheLowerLimit) {
  struct Case {
    uint8_t mult;
    int32_t inL, inH, outL, outH;
    std::vector<std::pair<int32_t, int32_t>> points;
  };
  // Here the limits count in whole units: 500 of 0..1000 gives 50. With outputs -50..50, input 25
  // gives 25 - 50 = -25. Multiplier code 1 makes 50 into 500, beyond the upper output limit, so
  // the clamp does not apply to the multiplied result. Reversed or empty input ranges and code 4
  // give 0.
  const Case cases[] = {
      {0, 0, 1000, 0, 100, {{500, 50}, {2000, 100}, {-3, 0}}},
      {0, 100, 1100, 0, 100, {{600, 50}, {50, 0}}},
      {0, 0, 100, -50, 50, {{25, -25}}},
      {1, 0, 1000, 0, 100, {{500, 500}}},
      {0, 1000, 0, 0, 100, {{500, 0}}},
      {0, 7, 7, 0, 100, {{7, 0}}},
      {4, 0, 1000, 0, 100, {{500, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << int(c.mult) << " in " << c.inL << ".." << c.inH);
    Props(c.mult, 0, c.inL, c.inH, c.outL, c.outH);
    Block("__fscale_w_init");
    for (auto [in, out] : c.points) EXPECT_EQ(Scale("fscale_w", in), out) << "input " << in;
  }
}

// The word handed over is not given back, and empty and full both answer 0, so neither tells
// anything about the contents.
TEST_F(LogicTest, QueueIsAStubThatReportsNothing) {
  EXPECT_EQ(Block("__fifo_init"), 1u);
  Block("__fifo_fifofx", {0x1234, 1, 0});
  EXPECT_EQ(Block("__fifo_out"), 0u);
  EXPECT_EQ(Block("__fifo_empty"), 0u);
  EXPECT_EQ(Block("__fifo_full"), 0u);
}

}  // namespace
}  // namespace armrtl_test
