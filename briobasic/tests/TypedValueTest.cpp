// Tracked values: literals, texts, conversions, arithmetic and type negotiation.
#include <gtest/gtest.h>

#include <limits>

#include "briobasic/sources/expeval/TypedValue.h"

namespace brio {
namespace {

// The members are type, integer and real, in that order; the one not in use is set to zero.
TypedValue Int(int32_t v) { return TypedValue{kTypeInteger, v, 0.0}; }
TypedValue Real(double v) { return TypedValue{kTypeFloat, 0, v}; }

// A refused literal leaves the value as it was, so -42 survives the ULong attempt. Reals print
// with three decimals, and 1e300, which would need over 300 characters, is cut to 63.
TEST(TypedValueTest, LiteralsAndTexts) {
  TypedValue v;
  ASSERT_TRUE(v.ParseLiteral("3.75", kTypeDouble));
  EXPECT_EQ(v.type, kTypeFloat);
  EXPECT_EQ(v.real, 3.75);
  ASSERT_TRUE(v.ParseLiteral("-42", kTypeInteger));
  EXPECT_EQ(v.integer, -42);
  EXPECT_FALSE(v.ParseLiteral("1", kTypeULong));
  EXPECT_EQ(v.integer, -42);
  EXPECT_EQ(Int(-7).Text(), "-7");
  EXPECT_EQ(Real(2.5).Text(), "2.500");
  EXPECT_EQ((TypedValue{kTypeULong, 3, 0}).Text(), "???");
  EXPECT_EQ(Real(1e300).Text().size(), 63u);
}

// ConvertTo answers whether it changed the value. Reals are truncated toward zero (-2.9 gives -2),
// and 1e20, which no int32_t can hold, gives 0. The refused rows expect the old type and number to
// stay.
TEST(TypedValueTest, Conversions) {
  struct Case {
    TypedValue from;
    uint16_t to;
    bool converted;
    TypedValue result;
  } cases[] = {
      {Real(2.9), kTypeInteger, true, Int(2)},
      {Real(-2.9), kTypeInteger, true, Int(-2)},
      {Real(1e20), kTypeInteger, true, Int(0)},
      {Int(3), kTypeULong, false, Int(3)},
      {Int(3), kTypeDouble, true, TypedValue{kTypeDouble, 3, 3.0}},
      {Real(1.5), kTypeDouble, false, Real(1.5)},
  };
  for (Case& c : cases) {
    EXPECT_EQ(c.from.ConvertTo(c.to), c.converted);
    EXPECT_EQ(c.from.type, c.result.type);
    // Just the member that the resulting type uses is compared.
    if (c.result.IsReal()) {
      EXPECT_EQ(c.from.real, c.result.real);
    } else {
      EXPECT_EQ(c.from.integer, c.result.integer);
    }
  }
}

// Integer results wrap to 32 bits: 65536 * 65536 is 2^32, whose low half is 0. Division truncates,
// so 7 / -2 is -3, and both a zero divisor and the overflowing kMin / -1 give 0. Code 20, which
// matches no operator, also gives 0.
TEST(TypedValueTest, OperatorValues) {
  const int32_t kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    uint8_t op;
    TypedValue left;
    TypedValue right;
    int32_t integer;
  } cases[] = {
      {kOpAdd, Int(2147483647), Int(1), kMin},
      {kOpDivide, Int(7), Int(-2), -3},
      {kOpDivide, Int(7), Int(0), 0},
      {kOpDivide, Int(kMin), Int(-1), 0},
      {kOpSubtract, Int(kMin), Int(1), 2147483647},
      {kOpMultiply, Int(65536), Int(65536), 0},
      {kOpNegate, Int(kMin), Int(0), kMin},
      {kOpNot, Int(0), Int(0), -1},
      {kOpPlus, Int(9), Int(0), 9},
      {20, Int(9), Int(3), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OperatorValue(c.op, c.left, &c.right).integer, c.integer) << int(c.op) << " " << c.left.integer;
  }
  // A null right operand counts as zero here, so the real division 1 / 0 gives infinity.
  EXPECT_EQ(OperatorValue(kOpDivide, Real(1), nullptr).real, std::numeric_limits<double>::infinity());
  const TypedValue ulong{kTypeULong, 5, 0};
  EXPECT_EQ(OperatorValue(kOpAdd, ulong, &ulong).integer, 5);  // carried, not computed
}

// The order of the arguments matters: Word with Byte stays Word, but Byte with Word stays Byte.
TEST(TypedValueTest, Negotiation) {
  EXPECT_EQ(NegotiateType(kTypeWord, kTypeByte), kTypeWord);
  EXPECT_EQ(NegotiateType(kTypeByte, kTypeWord), kTypeByte);
  EXPECT_EQ(NegotiateType(kTypeInteger, kTypeDouble), kTypeDouble);
  EXPECT_EQ(NegotiateType(kTypeInteger, kTypeULong), kTypeULong);
  EXPECT_EQ(NegotiateType(kTypeByte, kTypeBoolean), kTypeBoolean);
  EXPECT_FALSE(IsSignedType(kTypeULong));
  EXPECT_TRUE(IsSignedType(kTypeFloat));
}

}  // namespace
}  // namespace brio
