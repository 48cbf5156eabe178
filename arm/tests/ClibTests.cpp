// The support library: ltoa and the float-to-integer conversions.
#include <cmath>
#include <limits>

#include "RtlFixture.h"

namespace armrtl_test {
namespace {

// Runs support routines on the simulated core and compares the 32-bit word each one returns.
// Floats go in as raw bit patterns through FloatBits and come back through BitsFloat; signed
// integers travel as two's-complement words. Where a routine has an effect beyond its return
// value, the test reads that too: text from kBuffer after ltoa, the firmware's word after PinSet.
constexpr uint32_t kBuffer = 0x10007400;

struct ConversionCase {
  const char* routine;
  float value;
  // The whole returned word, so a negative 16-bit result is listed sign-extended: -32768 is
  // 0xFFFF8000.
  uint32_t result;
};

TEST_F(RtlFixture, FloatConversionsTruncateSaturateAndMapNaNToZero) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The values sit on both sides of each limit. 4294967040 is the largest float below 2^32 and
  // must pass unchanged, while 16777217 has no float of its own and already reaches the routine as
  // 16777216.
  const ConversionCase cases[] = {
      {"__f32tosint16", 1.9f, 1},
      {"__f32tosint16", -1.9f, 0xFFFFFFFFu},
      {"__f32tosint16", 0.999f, 0},
      {"__f32tosint16", 32767.9f, 32767},
      {"__f32tosint16", 40000.0f, 32767},
      {"__f32tosint16", -32768.0f, 0xFFFF8000u},
      {"__f32tosint16", -40000.0f, 0xFFFF8000u},
      {"__f32tosint16", inf, 32767},
      {"__f32tosint16", -inf, 0xFFFF8000u},
      {"__f32tosint16", nan, 0},
      {"__f32tosint32", 123456.7f, 123456},
      {"__f32tosint32", -123456.7f, static_cast<uint32_t>(-123456)},
      {"__f32tosint32", 3e9f, 0x7FFFFFFFu},
      {"__f32tosint32", -2147483648.0f, 0x80000000u},
      {"__f32tosint32", -3e9f, 0x80000000u},
      {"__f32tosint32", 1e-40f, 0},
      {"__f32tosint32", -nan, 0},
      {"__f32touint16", 65535.5f, 65535},
      {"__f32touint16", 70000.0f, 65535},
      {"__f32touint16", -5.0f, 0},
      {"__f32touint16", nan, 0},
      {"__f32touint32", 4.5e9f, 0xFFFFFFFFu},
      {"__f32touint32", 4294967040.0f, 4294967040u},
      {"__f32touint32", 16777217.0f, 16777216},
      {"__f32touint32", -1.0f, 0},
      {"__f32touint32", inf, 0xFFFFFFFFu},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(std::string(c.routine) + " " + std::to_string(c.value));
    EXPECT_EQ(Call(c.routine, {FloatBits(c.value)}), c.result);
  }
}

TEST_F(RtlFixture, LtoaWritesSignedDecimalAndUnsignedOtherRadices) {
  struct Case {
    int32_t value;
    int32_t radix;
    const char* text;
  };
  // Radix 10 treats the value as signed, other radices as unsigned, so -1 in radix 16 is ffffffff.
  // A radix outside 2 to 36 leaves an empty string.
  const Case cases[] = {
      {0, 10, "0"},
      {-123, 10, "-123"},
      {INT32_MIN, 10, "-2147483648"},
      {INT32_MAX, 10, "2147483647"},
      {255, 16, "ff"},
      {-1, 16, "ffffffff"},
      {5, 2, "101"},
      {INT32_MIN, 2, "10000000000000000000000000000000"},
      {35, 36, "z"},
      {7, 1, ""},
      {7, 37, ""},
      {-7, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " radix " + std::to_string(c.radix));
    // The filler makes a missing terminator visible. The longest result, 32 binary digits and the
    // terminator, takes 33 of the 40 bytes.
    core.Write(kBuffer, std::string(40, '#').c_str(), 40);
    EXPECT_EQ(Call("ltoa", {static_cast<uint32_t>(c.value), kBuffer, static_cast<uint32_t>(c.radix)}), kBuffer);
    char text[40] = {};
    // Reads one byte less than the array holds, so its last zero ends the string even if the
    // routine wrote no terminator.
    core.Read(kBuffer, text, sizeof text - 1);
    EXPECT_STREQ(text, c.text);
  }
}

TEST_F(RtlFixture, SoftFloatRoutinesTheRuntimeNeedsAreThere) {
  // Both values and their results are exact in single precision, so the checks can ask for
  // equality.
  const uint32_t a = FloatBits(7.5f), b = FloatBits(-2.5f);
  EXPECT_EQ(BitsFloat(Call("__addsf3", {a, b})), 5.0f);
  EXPECT_EQ(BitsFloat(Call("__subsf3", {a, b})), 10.0f);
  EXPECT_EQ(BitsFloat(Call("__mulsf3", {a, b})), -18.75f);
  EXPECT_EQ(BitsFloat(Call("__divsf3", {a, b})), -3.0f);
  EXPECT_EQ(Call("__fixsfsi", {FloatBits(-3.75f)}), static_cast<uint32_t>(-3));
  EXPECT_EQ(BitsFloat(Call("__floatsisf", {static_cast<uint32_t>(-42)})), -42.0f);
  EXPECT_EQ(BitsFloat(Call("__floatunsisf", {0x80000000u})), 2147483648.0f);
  // The comparisons answer zero for equality and a signed order otherwise.
  EXPECT_EQ(Call("__eqsf2", {a, a}), 0u);
  EXPECT_NE(Call("__nesf2", {a, b}), 0u);
  EXPECT_GT(static_cast<int32_t>(Call("__gtsf2", {a, b})), 0);
  EXPECT_GE(static_cast<int32_t>(Call("__gesf2", {a, a})), 0);
  EXPECT_LT(static_cast<int32_t>(Call("__ltsf2", {b, a})), 0);
  EXPECT_LE(static_cast<int32_t>(Call("__lesf2", {b, b})), 0);
}

TEST_F(RtlFixture, PinSetSetsAndClearsTheResourceBitThroughTheFirmware) {
  // An operand holds the word number above a four-bit bit number: 0x153 is bit 3 of word 0x15,
  // which turns 0x0101 into 0x0109.
  bios.SetWord(0x15, 0x0101);
  EXPECT_EQ(Call("PinSet", {0x153, 1}), 1u);
  EXPECT_EQ(bios.Word(0x15), 0x0109);
  EXPECT_EQ(Call("PinSet", {0x150, 0}), 1u);
  EXPECT_EQ(bios.Word(0x15), 0x0108);
  EXPECT_EQ(Call("PinSet", {0x15F, 7}), 1u);
  EXPECT_EQ(bios.Word(0x15), 0x8108) << "any non-zero value sets";
}

}  // namespace
}  // namespace armrtl_test
