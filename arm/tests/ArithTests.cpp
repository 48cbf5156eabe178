// Plain-call primitives: sums, rotations, comparison, division, selector,
// edge detectors and conversions to float.
#include <cstdint>

#include "RtlFixture.h"

namespace armrtl_test {
namespace {

using plcsim::Reg;

// Each argument is a different power of two, so one that is dropped or added twice changes the
// result: for three arguments, 1 + 2 + 4 must give 7.
TEST_F(RtlFixture, SumsCountEveryArgumentOnceAndChangeOnlyR0) {
  for (uint32_t n = 2; n <= 7; ++n) {
    SCOPED_TRACE(n);
    std::vector<uint32_t> args;
    for (uint32_t i = 0; i < n; ++i) args.push_back(1u << i);
    const std::string count = std::to_string(n);
    MarkRegisters();
    EXPECT_EQ(Call("__sum" + count + "_word", args), (1u << n) - 1);
    RegisterSet argumentRegisters;
    // Registers r1 to r3 carry arguments instead of marks, so they are compared with the arguments
    // and named to LostMarks as exceptions. The loop starts at 1 because r0 returns the sum; from
    // the fifth on, arguments travel on the stack.
    for (uint32_t r = 1; r < n && r < 4; ++r) {
      argumentRegisters.push_back(static_cast<Reg>(r));
      EXPECT_EQ(core.Register(static_cast<Reg>(r)), args[r]) << "argument register r" << r << " changed";
    }
    EXPECT_EQ(LostMarks(argumentRegisters), "");
    // Each argument alone makes the Boolean sum true.
    for (uint32_t i = 0; i < n; ++i) {
      // The value 0x80 has bit 0 clear, so the routine must turn any non-zero input into exactly 1
      // rather than pass bits through.
      std::vector<uint32_t> one(n, 0);
      one[i] = 0x80;
      EXPECT_EQ(Call("__sum" + count + "_bool", one), 1u) << "argument " << i + 1;
    }
    EXPECT_EQ(Call("__sum" + count + "_bool", std::vector<uint32_t>(n, 0)), 0u);
  }
}

TEST_F(RtlFixture, SumsFromTheEdgeCaseList) {
  EXPECT_EQ(Call("__sum5_bool", {0, 0, 0, 0, 1}), 1u);
  EXPECT_EQ(Call("__sum7_word", {1, 1, 1, 1, 1, 1, 1}), 7u);
  // The sum wraps at 32 bits.
  EXPECT_EQ(Call("__sum3_word", {0xFFFFFFFFu, 1, 0}), 0u);
}

struct RotateCase {
  const char* routine;
  uint32_t value;
  uint32_t count;
  uint32_t result;
};

// Counts equal to or above the width are taken modulo it: 20 on a 16-bit rotation acts as 4, with
// the upper half of the value ignored, and 33 on a 32-bit one acts as 1. A count of 0 must return
// the value unchanged.
TEST_F(RtlFixture, RotationsWorkModuloTheirWidth) {
  const RotateCase cases[] = {
      {"__rol16", 0x8001, 1, 0x0003},         {"__ror16", 0x0001, 1, 0x8000},
      {"__rol16", 0x1234, 4, 0x2341},         {"__ror16", 0x1234, 4, 0x4123},
      {"__rol16", 0x1234, 16, 0x1234},        {"__ror16", 0x1234, 0, 0x1234},
      {"__rol16", 0xFFFF1234, 20, 0x2341},    {"__rol", 0x8001, 1, 0x0003},
      {"__ror", 0x0001, 1, 0x8000},           {"__ror32", 0x12345678, 8, 0x78123456},
      {"__rol32", 0x12345678, 4, 0x23456781}, {"__rol32", 0x12345678, 32, 0x12345678},
      {"__ror32", 0x12345678, 0, 0x12345678}, {"__ror32", 0x80000001, 33, 0xC0000000},
  };
  for (const RotateCase& c : cases) {
    SCOPED_TRACE(std::string(c.routine) + " " + std::to_string(c.count));
    MarkRegisters();
    EXPECT_EQ(Call(c.routine, {c.value, c.count}), c.result);
    // Names r1 to r4 as registers a rotation may change; a mark lost in another one fails the
    // test.
    EXPECT_EQ(LostMarks({Reg::R1, Reg::R2, Reg::R3, Reg::R4}), "");
  }
}

TEST_F(RtlFixture, CompareDispatchesOnTheQualifier) {
  // The mixed signs catch an unsigned comparison, and the last pair catches one that trusts the
  // sign of a - b, because that difference overflows.
  const int32_t pairs[][2] = {{5, 5}, {-3, 2}, {2, -3}, {INT32_MIN, INT32_MAX}};
  for (const auto& p : pairs) {
    const int32_t a = p[0], b = p[1];
    // The position is the qualifier: 0 to 5 select the six relations in this order, while 6 and 7
    // must give false for every pair.
    const bool expected[] = {a == b, a != b, a >= b, a <= b, a > b, a < b, false, false};
    for (uint32_t q = 0; q < 8; ++q) {
      SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b) + " q" + std::to_string(q));
      EXPECT_EQ(Call("__cmp_w", {static_cast<uint32_t>(a), static_cast<uint32_t>(b), q}), expected[q] ? 1u : 0u);
    }
  }
}

TEST_F(RtlFixture, UnsignedDivisionAndRemainder) {
  // Operands with the top bit set would give other results in a signed division: 0xFFFFFFFF by
  // 0x80000000 must give 1, remainder 0x7FFFFFFF.
  const uint32_t pairs[][2] = {{100, 7},         {7, 100},       {0xFFFFFFFFu, 1}, {0xFFFFFFFFu, 0x80000000u},
                               {0x80000000u, 3}, {12345, 12345}, {0, 5},           {0xFFFFFFFEu, 0xFFFFFFFFu}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(std::to_string(p[0]) + " / " + std::to_string(p[1]));
    EXPECT_EQ(Call("__div_u32", {p[0], p[1]}), p[0] / p[1]);
    EXPECT_EQ(Call("__div", {p[0], p[1]}), p[0] / p[1]);
    EXPECT_EQ(Call("__mod_u32", {p[0], p[1]}), p[0] % p[1]);
    EXPECT_EQ(Call("__mod", {p[0], p[1]}), p[0] % p[1]);
  }
  // A zero divisor ends: the quotient is 0 as with the hardware divide, the
  // remainder the dividend.
  EXPECT_EQ(Call("__div_u32", {1234, 0}), 0u);
  EXPECT_EQ(Call("__mod_u32", {1234, 0}), 1234u);
}

// The selector is the first argument, so the fifth is the last input, 13, which arrives on the
// stack. Selector 3 picks it directly and 7 falls back to it.
TEST_F(RtlFixture, MuxTakesTheFifthArgumentForAnyOtherSelector) {
  const std::vector<uint32_t> inputs = {10, 11, 12, 13};
  const uint32_t expected[] = {10, 11, 12, 13, 13};
  const uint32_t selectors[] = {0, 1, 2, 3, 7};
  for (size_t i = 0; i < 5; ++i) {
    std::vector<uint32_t> args = {selectors[i]};
    args.insert(args.end(), inputs.begin(), inputs.end());
    EXPECT_EQ(Call("__mux", args), expected[i]) << "k = " << selectors[i];
  }
}

TEST_F(RtlFixture, EdgeDetectorsFireOncePerEdge) {
  const uint32_t data = 0x10007300;
  // Starts from a record full of ones, so init has to clear the old state itself.
  core.Write(data, "\xFF", 1);
  Call("__r_trig_init", {data});
  // Each step is the CLK value and the Q expected after it. The first step shows that CLK already
  // high on the first call counts as an edge.
  const uint32_t rising[][2] = {{1, 1}, {1, 0}, {0, 0}, {1, 1}, {1, 0}};
  for (const auto& step : rising) {
    Call("__r_trig", {data, step[0]});
    EXPECT_EQ(Call("__r_trig_q", {data}), step[1]);
  }
  core.Write(data, "\xFF", 1);
  Call("__f_trig_init", {data});
  // Begins with CLK low, which must not count as a falling edge just after init.
  const uint32_t falling[][2] = {{0, 0}, {1, 0}, {0, 1}, {0, 0}, {1, 0}, {0, 1}};
  for (const auto& step : falling) {
    Call("__f_trig", {data, step[0]});
    EXPECT_EQ(Call("__f_trig_q", {data}), step[1]);
  }
  uint8_t record = 0;
  core.Read(data, &record, 1);
  EXPECT_EQ(record, 0x01) << "Q set, previous CLK 0, no other bits";
}

TEST_F(RtlFixture, ConversionsToFloatTakeTheLowBitsUnsigned) {
  // Only 0x2345 of the argument counts, which is 9029.
  EXPECT_EQ(BitsFloat(Call("__u16_to_float", {0x12345})), 9029.0f);
  // A float holds 24 significant bits, so 4294967295 rounds up to 2^32.
  EXPECT_EQ(BitsFloat(Call("__u32_to_float", {0xFFFFFFFFu})), 4294967296.0f);
  EXPECT_EQ(BitsFloat(Call("__u32_to_float", {0x80000000u})), 2147483648.0f);
  EXPECT_EQ(BitsFloat(Call("__bool_to_float", {0x101})), 1.0f);
  EXPECT_EQ(BitsFloat(Call("__bool_to_float", {0})), 0.0f);
}

}  // namespace
}  // namespace armrtl_test
