// The code the Thumb-2 target prints runs on the simulated controller, linked
// like a controller program with the runtime: every conversion gives the same result
// as the runtime's conversion routine of the same pair for register contents of every
// kind (upper bits set, signs, NaN, saturation), every in-line operation computes
// what its block means, and a value loaded into a register arrives whole.
#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "commons/text/typ1131.h"
#include "fbdc/codegen/Lowering.h"
#include "fbdc/targets/Thumb2Casts.h"
#include "fbdc/targets/Thumb2Intrinsics.h"
#include "fbdc/tests/CodegenFixture.h"
#include "platform/Format.h"
#include "testsupport/ArmTools.h"
#include "testsupport/ControllerRun.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

const uint16_t kTypes[] = {kIecBool, kIecByte, kIecWord,       kIecDword, kIecInt,
                           kIecDint, kIecReal, kIecDuration32, kIecTime};

// The runtime's name of a type; TIME as a source reads like DURATION32.
std::string RuntimeName(uint16_t type, bool source) {
  if (type == kIecTime && source) return "duration32";
  std::string name = Typ1131::GetTypeName(type);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// The runtime's conversion of a pair; empty where the pair reads as no conversion.
std::string RuntimeRoutine(uint16_t source, uint16_t result) {
  const std::string from = RuntimeName(source, true);
  const std::string to = RuntimeName(result, false);
  return from == to ? std::string() : "__" + from + "_to_" + to;
}

std::vector<uint32_t> Inputs(uint16_t type) {
  if (type == kIecBool) return {0, 1};
  if (type != kIecReal)
    return {0,      1,       0x7F,       0x80,       0xFF,       0x100,      0x7FFF,     0x8000,
            0xFFFF, 0x10000, 0x12345678, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xF0000001, 0x0FFFFFFF};
  std::vector<uint32_t> bits;
  for (const float f : {0.0f, -0.0f, 1.5f, -1.5f, 255.9f, 256.0f, 65535.7f, 70000.0f, -70000.0f, 3e9f, -3e9f, 1e20f,
                        3e8f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity(), 0.4f})
    bits.push_back(std::bit_cast<uint32_t>(f));
  return bits;
}

std::string Name(uint16_t type) { return Typ1131::GetTypeName(type); }

std::string RoutineName(uint16_t source, uint16_t result) { return platform::Format("cast_%d_%d", source, result); }

class GeneratedCodeRunTest : public CodegenFixture {
 protected:
  // Each record group between "push {lr}" and "pop {pc}" under the routine's label.
  static void Routine(const std::string& name) {
    GetPcodeBuffer().EmitKind(kPcodeVerbatim, 0, "\t.thumb_func\n\t.global %s\n%s:\n\tpush {lr}\n", name, name);
  }
  static void RoutineEnd() { GetPcodeBuffer().EmitKind(kPcodeVerbatim, 0, "\tpop {pc}\n"); }

  // The casts as the target prints them, each in a routine of its own.
  std::string CastRoutines() {
    for (const uint16_t source : kTypes) {
      for (const uint16_t result : kTypes) {
        if (source == result) continue;
        Routine(RoutineName(source, result));
        IL_Cast(source, result);
        RoutineEnd();
      }
    }
    return ".syntax unified\n.thumb\n.text\n" + Print();
  }

  // The printed routines linked into a controller program that keeps `routines`
  // (theirs and the runtime's), started on the simulated controller.
  void Start(const std::string& source, const std::vector<std::string>& routines) {
    qztest::WriteWholeFile(folder.path() + "routines.asm", source);
    qztest::WriteWholeFile(folder.path() + "main.asm", qztest::HarnessMain(routines));
    std::string messages;
    ASSERT_TRUE(qztest::BuildProgram({folder.path() + "routines.asm", folder.path() + "main.asm"},
                                     folder.path() + "program", messages))
        << messages;
    std::string error;
    ASSERT_TRUE(run.Start(folder.path() + "program", error)) << error;
  }

  uint32_t Call(const std::string& routine, const std::vector<uint32_t>& args) {
    std::string error;
    const uint32_t result = run.Call(routine, args, error);
    EXPECT_EQ(error, "");
    return result;
  }

  qztest::TempFolder folder;
  qztest::ControllerRun run;
};

TEST_F(GeneratedCodeRunTest, CastsAgreeWithTheRuntimeConversions) {
  std::vector<std::string> routines;
  for (const uint16_t s : kTypes) {
    for (const uint16_t r : kTypes) {
      if (s == r) continue;
      routines.push_back(RoutineName(s, r));
      if (!RuntimeRoutine(s, r).empty()) routines.push_back(RuntimeRoutine(s, r));
    }
  }
  ASSERT_NO_FATAL_FAILURE(Start(CastRoutines(), routines));
  int compared = 0;
  for (const uint16_t s : kTypes) {
    for (const uint16_t r : kTypes) {
      if (s == r || RuntimeRoutine(s, r).empty()) continue;
      for (const uint32_t value : Inputs(s)) {
        EXPECT_EQ(Call(RoutineName(s, r), {value}), Call(RuntimeRoutine(s, r), {value}))
            << Name(s) << " to " << Name(r) << " of 0x" << std::hex << value;
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 900);
}

struct InlineMeaning {
  const char* name;
  uint32_t (*meaning)(uint32_t a, uint32_t b, uint32_t c);
};

uint32_t ShiftRight(uint32_t a, uint32_t b) { return (b & 0xFF) >= 32 ? 0 : a >> (b & 0xFF); }
uint32_t ShiftLeft(uint32_t a, uint32_t b) { return (b & 0xFF) >= 32 ? 0 : a << (b & 0xFF); }

// What each in-line operation computes from r0 = a, r1 = b, r2 = c: a sum, a difference
// or a product of words or bytes is a word or a byte, of double words 32 bits.
const InlineMeaning kMeanings[] = {
    {"ZERO", [](uint32_t, uint32_t, uint32_t) { return 0u; }},
    {"SUM_2_BYTE", [](uint32_t a, uint32_t b, uint32_t) { return (a + b) & 0xFFu; }},
    {"SUM_2_WORD", [](uint32_t a, uint32_t b, uint32_t) { return (a + b) & 0xFFFFu; }},
    {"SUM_2_DWORD", [](uint32_t a, uint32_t b, uint32_t) { return a + b; }},
    {"ADD", [](uint32_t a, uint32_t b, uint32_t) { return (a + b) & 0xFFFFu; }},
    {"ADD32", [](uint32_t a, uint32_t b, uint32_t) { return a + b; }},
    {"SUB", [](uint32_t a, uint32_t b, uint32_t) { return (a - b) & 0xFFFFu; }},
    {"SUB32", [](uint32_t a, uint32_t b, uint32_t) { return a - b; }},
    {"MUL", [](uint32_t a, uint32_t b, uint32_t) { return (a * b) & 0xFFFFu; }},
    {"MUL32", [](uint32_t a, uint32_t b, uint32_t) { return a * b; }},
    {"MUL_S32", [](uint32_t a, uint32_t b, uint32_t) { return a * b; }},
    {"DIV", [](uint32_t a, uint32_t b, uint32_t) { return a / b; }},
    {"DIV_S32", [](uint32_t a, uint32_t b,
                   uint32_t) { return static_cast<uint32_t>(static_cast<int32_t>(a) / static_cast<int32_t>(b)); }},
    {"AND", [](uint32_t a, uint32_t b, uint32_t) { return a & b; }},
    {"OR32", [](uint32_t a, uint32_t b, uint32_t) { return a | b; }},
    {"XOR", [](uint32_t a, uint32_t b, uint32_t) { return a ^ b; }},
    {"NOT", [](uint32_t a, uint32_t, uint32_t) { return a ^ 1u; }},
    {"AND16", [](uint32_t a, uint32_t b, uint32_t) { return (a & b) & 0xFFFFu; }},
    {"XOR16", [](uint32_t a, uint32_t b, uint32_t) { return (a ^ b) & 0xFFFFu; }},
    {"CPL16", [](uint32_t a, uint32_t, uint32_t) { return ~a & 0xFFFFu; }},
    {"CPL32", [](uint32_t a, uint32_t, uint32_t) { return ~a; }},
    {"SHR", [](uint32_t a, uint32_t b, uint32_t) { return ShiftRight(a, b); }},
    {"SHL", [](uint32_t a, uint32_t b, uint32_t) { return ShiftLeft(a, b) & 0xFFFFu; }},
    {"SHL32", [](uint32_t a, uint32_t b, uint32_t) { return ShiftLeft(a, b); }},
    {"SEL", [](uint32_t a, uint32_t b, uint32_t c) { return a == 0 ? b : c; }},
    {"BIT", [](uint32_t a, uint32_t b, uint32_t) { return a >> (b & 15) & 1u; }},
    {"BIT32", [](uint32_t a, uint32_t b, uint32_t) { return a >> (b & 31) & 1u; }},
    {"HBYTE", [](uint32_t a, uint32_t, uint32_t) { return a >> 8 & 0xFFu; }},
    {"LBYTE", [](uint32_t a, uint32_t, uint32_t) { return a & 0xFFu; }},
    {"MKWORD", [](uint32_t a, uint32_t b, uint32_t) { return (a & 0xFFu) << 8 | (b & 0xFFu); }},
};

TEST_F(GeneratedCodeRunTest, InlineOperationsComputeWhatTheirBlocksMean) {
  std::vector<std::string> routines;
  for (const InlineMeaning& m : kMeanings) {
    routines.push_back(std::string("op_") + m.name);
    Routine(routines.back());
    LowerCall(0, 0, m.name, nullptr, Thumb2GetIntrinsicFlags(m.name), Thumb2GetIntrinsicCode(m.name));
    RoutineEnd();
  }
  ASSERT_NO_FATAL_FAILURE(Start(".syntax unified\n.thumb\n.text\n" + Print(), routines));
  const uint32_t operands[][3] = {{0x1234, 3, 0x55}, {0xFFFF, 1, 7},  {0x80000001, 31, 9}, {0, 5, 0x66},
                                  {100, 7, 0},       {0xF00F, 12, 1}, {0xFFFF8000, 17, 2}, {0x00FF00FF, 40, 3}};
  for (const InlineMeaning& m : kMeanings) {
    for (const auto& [a, b, c] : operands)
      EXPECT_EQ(Call(std::string("op_") + m.name, {a, b, c}), m.meaning(a, b, c))
          << m.name << std::hex << " of 0x" << a << ", 0x" << b;
  }
}

// An operator's parameter is loaded into the register after its inputs: every value,
// of one half or two, arrives whole in a register other than r0.
TEST_F(GeneratedCodeRunTest, AValueLoadedIntoARegisterArrivesWhole) {
  const uint32_t values[] = {0, 5, 0xFFFF, 0x10000, 0x12345678, 0xFFFFFFFF};
  std::vector<std::string> routines;
  for (const uint32_t value : values) {
    routines.push_back(platform::Format("value_%lx", value));
    Routine(routines.back());
    LowerRegisterValue(3, value);  // r2
    LowerRegisterMove(1, 3);
    RoutineEnd();
  }
  ASSERT_NO_FATAL_FAILURE(Start(".syntax unified\n.thumb\n.text\n" + Print(), routines));
  for (const uint32_t value : values)
    EXPECT_EQ(Call(platform::Format("value_%lx", value), {7, 7, 7}), value) << std::hex << value;
}

}  // namespace
