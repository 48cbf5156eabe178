// The conversions __<source>_to_<result> against a host model of the cast
// rule, with and without bits above the source's width, and the sums of
// every type with 2, 7 and 15 inputs.
#include <cmath>
#include <cstring>
#include <limits>

#include "RtlFixture.h"

namespace armrtl_test {
namespace {

using plcsim::Reg;

// Builds routine names from a table of types, runs each routine on the simulated core and compares
// the result with a host calculation. For conversions, Expected truncates and clamps a REAL
// source, while other sources go through IntegerOf and are cut to the result's width by Extend.
// The table feeds both the names and the model, so a change to it also changes the number of
// conversions the test expects. The spot values are written out as literals and do not depend on
// the model. The sums follow the same pattern, with a fold function or a running total as the
// model.
enum class Type { Bool, Byte, Word, Dword, Int, Dint, Real, Duration32, Time };

struct TypeInfo {
  Type type;
  const char* name;
  uint32_t mask;  // the bits a value of the type occupies
};

// BOOL occupies a whole byte here, and the two time types occupy 28 bits, hence the mask
// 0x0FFFFFFF.
const TypeInfo kTypes[] = {
    {Type::Bool, "bool", 0xFF},       {Type::Byte, "byte", 0xFF},
    {Type::Word, "word", 0xFFFF},     {Type::Dword, "dword", 0xFFFFFFFF},
    {Type::Int, "int", 0xFFFF},       {Type::Dint, "dint", 0xFFFFFFFF},
    {Type::Real, "real", 0xFFFFFFFF}, {Type::Duration32, "duration32", 0x0FFFFFFF},
    {Type::Time, "time", 0x0FFFFFFF},
};

// The integer a non-REAL source stands for.
int64_t IntegerOf(uint32_t raw, const TypeInfo& t) {
  // Masking comes first, so bits above the width cannot count: as BOOL, 0x100 is false but 0x02 is
  // true.
  const uint32_t bits = raw & t.mask;
  switch (t.type) {
    case Type::Bool: return bits != 0;
    case Type::Int: return static_cast<int16_t>(bits);
    case Type::Dint: return static_cast<int32_t>(bits);
    // The remaining types are unsigned. REAL does not get here, because Expected handles it
    // earlier.
    default: return bits;
  }
}

// The result's 32 bits: zero-extended, INT sign-extended.
uint32_t Extend(int64_t wrapped, const TypeInfo& t) {
  // INT comes back sign-extended, so 32768 becomes 0xFFFF8000. Other types are only cut to their
  // mask, so 256 as BYTE becomes 0.
  if (t.type == Type::Int) return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(wrapped)));
  return static_cast<uint32_t>(wrapped) & t.mask;
}

uint32_t Expected(uint32_t raw, const TypeInfo& src, const TypeInfo& dst) {
  if (src.type == Type::Real) {
    // This looks at the raw bits, not the number: -0.0 is 0x80000000 and gives 1.
    if (dst.type == Type::Bool) return raw != 0;
    const float f = BitsFloat(raw);
    // NaN must leave before the clamp. Its comparisons are all false, so it would pass both limits
    // and reach the integer cast, which has no defined result for it.
    if (std::isnan(f)) return 0;
    // These limits suit the unsigned results, such as 0 to 255 for BYTE; the signed types replace
    // them below.
    double lo = 0, hi = dst.mask;
    if (dst.type == Type::Int) {
      lo = -32768;
      hi = 32767;
    } else if (dst.type == Type::Dint) {
      lo = -2147483648.0;
      hi = 2147483647.0;
    }
    // The work is done in double because a float cannot hold 2147483647 exactly. Clamping before
    // the cast turns 1e10 to INT into 32767.
    const double t = std::trunc(static_cast<double>(f));
    return Extend(static_cast<int64_t>(t < lo ? lo : t > hi ? hi : t), dst);
  }
  const int64_t value = IntegerOf(raw, src);
  if (dst.type == Type::Bool) return value != 0;
  if (dst.type == Type::Real) return FloatBits(static_cast<float>(value));
  // Only negative values are held at 0. A positive value too large for 28 bits wraps in Extend, so
  // DINT 0x10000005 becomes 5.
  if ((dst.type == Type::Time || dst.type == Type::Duration32) && value < 0) return 0;
  return Extend(value, dst);
}

class ConversionTest : public RtlFixture {};

TEST_F(ConversionTest, EveryConversionFollowsTheCastRule) {
  const float inf = std::numeric_limits<float>::infinity();
  // The values lie at and just past the 8, 16, 28, 31 and 32-bit limits, so wrapping, clamping and
  // sign extension give different results.
  const std::vector<uint32_t> integers = {0,          1,     0xFFFFFFFF, 255,        256,        32767,
                                          0xFFFF8000, 65535, 0x7FFFFFFF, 0x80000000, 0x0FFFFFFF, 0x10000000};
  std::vector<uint32_t> reals;
  for (float f : {0.0f, -0.0f, 1.0f, -1.0f, 255.0f, 256.0f, 32767.0f, -32768.0f, 65535.0f, 2147483647.0f, 1e10f, -1e10f,
                  -0.5f, 0.5f, 255.9f, 4e9f, std::numeric_limits<float>::quiet_NaN(), inf, -inf})
    reals.push_back(FloatBits(f));
  const uint32_t garbage = 0xA5A5A5A5;
  int checked = 0;
  for (const TypeInfo& src : kTypes) {
    // TIME is tested only as a result, not as a source.
    if (src.type == Type::Time) continue;
    for (const TypeInfo& dst : kTypes) {
      if (dst.type == src.type) continue;
      const std::string routine = std::string("__") + src.name + "_to_" + dst.name;
      for (uint32_t raw : src.type == Type::Real ? reals : integers) {
        SCOPED_TRACE(testing::Message() << routine << "(0x" << std::hex << raw << ")");
        const uint32_t expected = Expected(raw, src, dst);
        EXPECT_EQ(Call(routine, {raw}), expected);
        // The second call fills the bits above the source's width, so BYTE 255 arrives as
        // 0xA5A5A5FF and must still convert as 255. Sources of 32 bits have no such bits.
        if (src.mask != 0xFFFFFFFF) {
          EXPECT_EQ(Call(routine, {(raw & src.mask) | (garbage & ~src.mask)}), expected) << "with upper bits";
        }
      }
      ++checked;
    }
  }
  // Eight source types with eight other result types each make 64. The count catches a pair that
  // the loops skip by mistake.
  EXPECT_EQ(checked, 64);
}

TEST_F(ConversionTest, SpotValuesOfTheCastRule) {
  struct Case {
    const char* routine;
    uint32_t in, out;
  };
  // A mistake shared by the model and the routines would still fail here. The rows also set the
  // two rules side by side: REAL 256.0 to BYTE is held at 255, while DINT 0x1FFFFFFF to the 28-bit
  // type wraps.
  const Case cases[] = {
      {"__int_to_real", 0xFFFF, FloatBits(-1.0f)},
      {"__word_to_real", 0xFFFF, FloatBits(65535.0f)},
      {"__dint_to_real", 0x7FFFFFFF, FloatBits(2147483648.0f)},
      {"__dword_to_real", 0xFFFFFFFF, FloatBits(4294967296.0f)},
      {"__real_to_int", FloatBits(1e10f), 0x7FFF},
      {"__real_to_int", FloatBits(-1e10f), 0xFFFF8000},
      {"__real_to_word", FloatBits(-0.5f), 0},
      {"__real_to_byte", FloatBits(255.9f), 255},
      {"__real_to_byte", FloatBits(256.0f), 255},
      {"__real_to_dint", FloatBits(std::numeric_limits<float>::quiet_NaN()), 0},
      {"__real_to_bool", 0x80000000, 1},
      {"__real_to_time", FloatBits(1e10f), 0x0FFFFFFF},
      {"__byte_to_bool", 0x100, 0},
      {"__word_to_int", 0x8000, 0xFFFF8000},
      {"__int_to_dword", 0xFFFF, 0xFFFFFFFF},
      {"__dint_to_duration32", 0x1FFFFFFF, 0x0FFFFFFF},
      {"__dint_to_duration32", 0xFFFFFFFF, 0},
      {"__int_to_duration32", 0x8000, 0},
      {"__int_to_time", 0xFFFF, 0},
      {"__dint_to_time", 0x80000000, 0},
      {"__dint_to_time", 0x10000005, 5},
      {"__duration32_to_dint", 0xF0000005, 5},
      {"__bool_to_int", 0x02, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Call(c.routine, {c.in}), c.out) << c.routine << "(0x" << std::hex << c.in << ")";
}

class SumTest : public RtlFixture {};

TEST_F(SumTest, IntegerSumsWrapAtTheirWidthAndKeepTheirRegisters) {
  struct Type {
    const char* name;
    uint32_t value;  // every input
    // Multiplies in 32 unsigned bits, then cuts to the type's width. Two INT inputs of 30000 make
    // 60000, which becomes -5536.
    uint32_t (*fold)(uint32_t n, uint32_t value);
  };
  const Type types[] = {
      {"byte", 200, [](uint32_t n, uint32_t v) { return (n * v) & 0xFF; }},
      {"int", 30000,
       [](uint32_t n, uint32_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(n * v))); }},
      {"word", 40000, [](uint32_t n, uint32_t v) { return (n * v) & 0xFFFF; }},
      {"dword", 0x80000001, [](uint32_t n, uint32_t v) { return n * v; }},
      {"dint", 0xFFFFFFFF, [](uint32_t n, uint32_t v) { return n * v; }},
  };
  for (const Type& t : types) {
    for (uint32_t n = 2; n <= 15; ++n) {
      SCOPED_TRACE(testing::Message() << "__sum" << n << "_" << t.name);
      // The marks are set again before each call, because LostMarks is asked after every one.
      MarkRegisters();
      const std::vector<uint32_t> args(n, t.value);
      EXPECT_EQ(Call("__sum" + std::to_string(n) + "_" + t.name, args), t.fold(n, t.value));
      EXPECT_EQ(LostMarks({Reg::R1, Reg::R2, Reg::R3}), "");
    }
  }
  // Each position counts once.
  std::vector<uint32_t> bits;
  // Each input is a different power of two, so a skipped or doubled input changes the sum. All
  // fifteen make 0x7FFF, of which the byte sum keeps 0xFF.
  for (uint32_t i = 0; i < 15; ++i) bits.push_back(1u << i);
  EXPECT_EQ(Call("__sum15_dword", bits), 0x7FFFu);
  EXPECT_EQ(Call("__sum15_byte", bits), 0xFFu);
  EXPECT_EQ(Call("__sum15_int", bits), 0x7FFFu);
}

TEST_F(SumTest, BooleanSumsSeeEveryOneOfFifteenInputs) {
  for (uint32_t n : {2u, 7u, 15u}) {
    for (uint32_t i = 0; i < n; ++i) {
      std::vector<uint32_t> args(n, 0);
      // A single set input moves through every position, including those passed on the stack after
      // the first four.
      args[i] = 1;
      EXPECT_EQ(Call("__sum" + std::to_string(n) + "_bool", args), 1u) << n << " inputs, input " << i + 1;
    }
    // Without this check a routine that always answers 1 would pass.
    EXPECT_EQ(Call("__sum" + std::to_string(n) + "_bool", std::vector<uint32_t>(n, 0)), 0u);
  }
}

TEST_F(SumTest, RealSumsAddLeftToRight) {
  // 1e8 + 1 is 1e8 in single precision, so the order of the additions shows.
  const std::vector<float> inputs = {1e8f, 1.0f, -1e8f, 1.0f, 0.25f, -3.5f,   2.0f, 1e8f,
                                     1.0f, 1.0f, -1e8f, 0.5f, 7.0f,  -0.125f, 3.0f};
  for (uint32_t n : {2u, 3u, 4u, 5u, 7u, 15u}) {
    std::vector<uint32_t> args;
    float expected = 0.0f;
    for (uint32_t i = 0; i < n; ++i) {
      args.push_back(FloatBits(inputs[i]));
      // The total starts from the first input and is kept in float, so it rounds after each step
      // as the routine must. With four inputs, 1e8 + 1 - 1e8 + 1 gives 1, although the exact sum
      // is 2.
      expected = i == 0 ? inputs[0] : expected + inputs[i];
    }
    MarkRegisters();
    EXPECT_EQ(Call("__sum" + std::to_string(n) + "_real", args), FloatBits(expected)) << n << " inputs";
    EXPECT_EQ(LostMarks({Reg::R1, Reg::R2, Reg::R3}), "") << n << " inputs";
  }
}

}  // namespace
}  // namespace armrtl_test
