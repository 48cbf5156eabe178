// The intrinsic table: entries, codes, flags, operand counts and sum codes.
#include <gtest/gtest.h>

#include <vector>

#include "commons/streams/RaiseError.h"
#include "commons/text/typ1131.h"
#include "fbdc/targets/Thumb2Intrinsics.h"

namespace {

// Reads the intrinsic table back by name, by code word and by type. The table outlives a single
// test, so SetUp builds it anew each time, after installing a handler that collects reported error
// codes in a vector. The tests use that vector to tell a quiet zero from a refused request: they
// check that it is empty after the valid lookups, then make one bad call and expect 6200.
class Thumb2Intrinsics : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRaiseErrorHandler([this](const RaiseErrorReport& r) { codes.push_back(r.code); });
    ASSERT_EQ(Thumb2BuildIntrinsicTable(), 1);
    ASSERT_EQ(Thumb2BuildIntrinsicTable(), 1);  // rebuilt, not doubled
  }
  // The handler captured this fixture's address, so it has to go before the fixture is destroyed.
  void TearDown() override { SetRaiseErrorHandler({}); }
  std::vector<int> codes;
};

TEST_F(Thumb2Intrinsics, HoldsTheEntriesOnceAfterBuildingTwice) {
  EXPECT_EQ(Thumb2IntrinsicCount(), kIntrinsicCount);
  // An entry added by hand does not survive a rebuild: the count returns to kIntrinsicCount and
  // the name is unknown again.
  EXPECT_EQ(Thumb2AddIntrinsic("EXTRA", 0x0D0001, 0, 1), 1);
  ASSERT_EQ(Thumb2BuildIntrinsicTable(), 1);
  EXPECT_EQ(Thumb2IntrinsicCount(), kIntrinsicCount);
  EXPECT_EQ(Thumb2GetIntrinsicCode("EXTRA"), 0u);
  EXPECT_TRUE(codes.empty());
}

TEST_F(Thumb2Intrinsics, CodesAndFlagsByName) {
  struct Case {
    const char* name;
    uint32_t code;
    uint32_t flags;
  };
  // Conversion codes read as 04, source type, target type: DINT_TO_BYTE is 04 06 09. INT_TO_REAL
  // shares the code of INT_TO_DINT. Names without an entry, such as GND and TIME_TO_INT, give code
  // 0 without an error, and a dash in a name sets its flag even when there is no code.
  const Case cases[] = {
      {"VCC", 0x010001, 0},
      {"PWR", 0x010001, 0},
      {"ZERO", 0x010005, kIntrinsicInline},
      {"INT_TO_REAL", 0x040406, 0},
      {"INT_TO_DINT", 0x040406, 0},
      {"INT_TO_BYTE", 0x040409, 0},
      {"DINT_TO_BYTE", 0x040609, 0},
      {"REAL_TO_BYTE", 0x040D09, 0},
      {"BOOL_TO_TIME", 0x04010B, 0},
      {"DURATION32_TO_REAL", 0x04110D, 0},
      {"WORD_TO_REAL", 0x04090D, 0},
      {"MOD", 0x080005, 0},
      {"DIV_S32", 0x080034, kIntrinsicInline},
      {"CONST", 0x01000C, kIntrinsicValue},
      {"READ", 0x030001, kIntrinsicNetBreakReadFlag},
      {"WRITE", 0x020001, kIntrinsicNetBreakWriteFlag},
      {"FASSIGN", 0x01000E, kIntrinsicAssign},
      {"RDVAR32", 0x01000B, kIntrinsicReadVariable},
      {"MKWORD", 0x0C0003, kIntrinsicInline},
      {"GND", 0, 0},
      {"MY-BLOCK", 0, kIntrinsicDashedName},
      {"TIME_TO_INT", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Thumb2GetIntrinsicCode(c.name), c.code) << c.name;
    EXPECT_EQ(Thumb2GetIntrinsicFlags(c.name), c.flags) << c.name;
  }
  EXPECT_TRUE(codes.empty());
}

TEST_F(Thumb2Intrinsics, OperandCountsByCodeWord) {
  EXPECT_EQ(Thumb2GetIntrinsicOperands(0x010001), 0);
  EXPECT_EQ(Thumb2GetIntrinsicOperands(0x080005), 2);
  EXPECT_EQ(Thumb2GetIntrinsicOperands(0x010008), 1);
  // A conversion code that is only an alias (INT -> REAL as 0x04040D) still has one operand.
  EXPECT_EQ(Thumb2GetIntrinsicOperands(0x04040D), 1);
  // Sums called as routines (INT, DINT, REAL) load their inputs as the in-line ones do.
  for (const uint32_t sum : {0x050001u, 0x050004u, 0x050006u, 0x05000Au, 0x05000Du})
    EXPECT_EQ(Thumb2GetIntrinsicOperands(sum), 2) << std::hex << sum;
  EXPECT_TRUE(codes.empty());
  // The result 0 is also right for a known code such as 0x010001; the reported 6200 is what marks
  // this one as unknown.
  EXPECT_EQ(Thumb2GetIntrinsicOperands(0x0D0001), 0);
  EXPECT_EQ(codes, std::vector<int>{6200});
}

TEST_F(Thumb2Intrinsics, SumCodesByType) {
  // The code is 0x050000 plus the type, except that type 17 borrows the code of type 10.
  const uint32_t expected[][2] = {{1, 0x050001}, {4, 0x050004},  {6, 0x050006},  {8, 0x050008},
                                  {9, 0x050009}, {10, 0x05000A}, {13, 0x05000D}, {17, 0x05000A}};
  for (const auto& [type, code] : expected) EXPECT_EQ(Thumb2SumCode(static_cast<uint16_t>(type)), code);
  EXPECT_TRUE(codes.empty());
  EXPECT_EQ(Thumb2SumCode(11), 0u);
  EXPECT_EQ(codes, std::vector<int>{6200});
}

// The routine that adds a type: its own, a DURATION32's 32-bit word, none for the rest.
TEST_F(Thumb2Intrinsics, SumTypesByType) {
  const uint16_t expected[][2] = {{kIecBool, kIecBool},   {kIecByte, kIecByte},        {kIecWord, kIecWord},
                                  {kIecDword, kIecDword}, {kIecInt, kIecInt},          {kIecDint, kIecDint},
                                  {kIecReal, kIecReal},   {kIecDuration32, kIecDword}, {kIecNone, kIecNone},
                                  {kIecSint, kIecNone},   {kIecUint, kIecNone},        {kIecUdint, kIecNone},
                                  {kIecTime, kIecNone},   {kIecLreal, kIecNone},       {kIecString, kIecNone}};
  for (const auto& [type, sum] : expected) EXPECT_EQ(Thumb2SumType(type), sum) << type;
  // Types without a sum are answered with kIecNone quietly, whereas Thumb2SumCode reports 6200 for
  // type 11.
  EXPECT_TRUE(codes.empty());
}

}  // namespace
