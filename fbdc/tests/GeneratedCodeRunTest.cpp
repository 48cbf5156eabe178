// The code the Thumb-2 target prints runs on the simulated controller, linked
// against the runtime's test harness: every conversion gives the same result as the
// runtime's conversion routine of the same pair for register contents of every kind
// (upper bits set, signs, NaN, saturation), and every in-line operation computes
// what its block means.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "commons/text/typ1131.h"
#include "fbdc/Lowering.h"
#include "fbdc/targets/Thumb2Casts.h"
#include "fbdc/targets/Thumb2Intrinsics.h"
#include "fbdc/tests/ArmAssembler.h"
#include "fbdc/tests/CodegenFixture.h"
#include "platform/Format.h"
#include "plcsim/IntelHex.h"
#include "plcsim/Simulator.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// Start address of the routines under test, in code memory above the harness. Link passes the same
// number to the linker as -Ttext=0x6F000, so the two must change together: the calls into the
// runtime are resolved for this address, and code written elsewhere would branch to the wrong
// place.
constexpr uint32_t kCastArea = 0x0006F000;
// Handed to the core with each call, so that a routine which never comes back ends as a failed
// expectation instead of a hanging test.
constexpr uint64_t kInstructionLimit = 100000;

// Each ordered pair of two different types becomes one cast routine: 9 sources times 8 results, 72
// routines.
const uint16_t kTypes[] = {kIecBool, kIecByte, kIecWord,       kIecDword, kIecInt,
                           kIecDint, kIecReal, kIecDuration32, kIecTime};

// The code symbols of nm's output.
std::map<std::string, uint32_t> Symbols(const std::string& nmOutput) {
  std::map<std::string, uint32_t> symbols;
  std::istringstream lines(nmOutput);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string address, kind, name;
    // A line counts only when it has all three fields. An undefined symbol has no address, so its
    // last extraction fails and the line is skipped. T is a global code symbol and t a local one;
    // data symbols are left out.
    if (fields >> address >> kind >> name && (kind == "T" || kind == "t"))
      symbols[name] = static_cast<uint32_t>(std::stoul(address, nullptr, 16));
  }
  return symbols;
}

// The runtime's name of a type; TIME as a source reads like DURATION32.
std::string RuntimeName(uint16_t type, bool source) {
  // TIME to INT is therefore looked up as __duration32_to_int, while INT to TIME keeps "time" in
  // its name.
  if (type == kIecTime && source) return "duration32";
  std::string name = Typ1131::GetTypeName(type);
  // The step through unsigned char is needed because tolower is undefined for negative values
  // other than EOF.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// Raw register contents to convert from a type. They are not cut to the width of the type: a BYTE
// source also gets 0x12345678, which shows whether the cast treats the upper bits as the runtime
// does. BOOL is given just its two values.
std::vector<uint32_t> Inputs(uint16_t type) {
  if (type == kIecBool) return {0, 1};
  if (type != kIecReal)
    return {0,      1,       0x7F,       0x80,       0xFF,       0x100,      0x7FFF,     0x8000,
            0xFFFF, 0x10000, 0x12345678, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xF0000001, 0x0FFFFFFF};
  std::vector<uint32_t> bits;
  // REAL travels as its bit pattern in a core register. The list has both zeros, fractions that
  // must be cut, values past the 16-bit and 32-bit ranges on either side, NaN and both infinities.
  for (const float f : {0.0f, -0.0f, 1.5f, -1.5f, 255.9f, 256.0f, 65535.7f, 70000.0f, -70000.0f, 3e9f, -3e9f, 1e20f,
                        3e8f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity(), 0.4f})
    bits.push_back(std::bit_cast<uint32_t>(f));
  return bits;
}

std::string Name(uint16_t type) { return Typ1131::GetTypeName(type); }

// The label is built from the two type numbers. CastRoutines defines it and the test looks it up
// again through this same function, so both sides agree.
std::string RoutineName(uint16_t source, uint16_t result) { return platform::Format("cast_%d_%d", source, result); }

// Carries generated code from the pcode buffer to a simulated call. A test runs LoadHarness first,
// fills the buffer with routines, prints them, hands the text to Place and then uses Call on the
// symbols found. The harness has to be in the controller before a call, because the placed code
// may branch into it.
class GeneratedCodeRunTest : public CodegenFixture {
 protected:
  // The harness loaded into the simulated controller; its code symbols.
  void LoadHarness() {
    std::string error;
    ASSERT_TRUE(sim.Ready(error)) << error;
    plcsim::HexImage image;
    const plcsim::HexResult hex = plcsim::ReadIntelHexFile(ARMRTL_HARNESS ".hex", image);
    ASSERT_TRUE(hex.ok) << hex.error;
    ASSERT_TRUE(sim.Load(image, error)) << error;
    runtime = Symbols(qztest::ReadWholeFile(ARMRTL_HARNESS ".sym"));
    // Just the low 20 bits are compared, so a symbol at 0x0806F000 counts as 0x6F000 and stops the
    // test. Without this check Place could overwrite runtime code that the casts are compared
    // with.
    for (const auto& [name, address] : runtime) ASSERT_LT(address & 0xFFFFF, kCastArea) << name << " overlaps";
  }
  // The routines linked and written at kCastArea; their symbols.
  void Place(const std::string& source) {
    std::string bytes;
    ASSERT_TRUE(Link(source, bytes, placed));
    ASSERT_TRUE(sim.Core().WriteCode(kCastArea, bytes.data(), bytes.size()));
  }
  // Each record group between "push {lr}" and "pop {pc}" under the routine's label.
  static void Routine(const std::string& name) {
    // Saving lr lets the body call runtime routines with bl, which overwrites lr; RoutineEnd pops
    // the saved value straight into pc to return. The name is given twice, once for .global and
    // once for the label. Each Routine needs its RoutineEnd, or execution would run on into the
    // next routine.
    GetPcodeBuffer().EmitKind(kPcodeVerbatim, 0, "\t.thumb_func\n\t.global %s\n%s:\n\tpush {lr}\n", name, name);
  }
  static void RoutineEnd() { GetPcodeBuffer().EmitKind(kPcodeVerbatim, 0, "\tpop {pc}\n"); }

  // The casts as the target prints them, each in a routine of its own.
  std::string CastRoutines() {
    // All the routines gather in the one pcode buffer and are printed together at the end, so the
    // whole set is assembled and linked once.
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

  // Links the routines at kCastArea against the harness's symbols; their bytes and symbols.
  bool Link(const std::string& source, std::string& bytes, std::map<std::string, uint32_t>& symbols) {
    qztest::TempFolder folder;
    const std::string base = folder.path() + "casts";
    qztest::WriteWholeFile(base + ".s", source);
    int exit = 0;
    // The exit code is checked after each tool because the next one writes over the same variable.
    const std::string as =
        qztest::RunTool({"arm-none-eabi-as", "-mthumb", "-mcpu=cortex-m3", "-o", base + ".o", base + ".s"}, exit);
    EXPECT_EQ(exit, 0) << as;
    // --just-symbols takes the addresses from the harness without adding its code, so a call in a
    // cast reaches the runtime routine already loaded in the simulator.
    const std::string ld = qztest::RunTool({"arm-none-eabi-ld", "-nostdlib", "-EL", "-Ttext=0x6F000",
                                            "--just-symbols=" ARMRTL_HARNESS ".elf", base + ".o", "-o", base + ".elf"},
                                           exit);
    EXPECT_EQ(exit, 0) << ld;
    // The raw image holds .text alone, so its first byte belongs at kCastArea and the symbol
    // addresses fit the bytes as written.
    qztest::RunTool({"arm-none-eabi-objcopy", "-O", "binary", "--only-section=.text", base + ".elf", base + ".bin"},
                    exit);
    EXPECT_EQ(exit, 0);
    bytes = qztest::ReadWholeFile(base + ".bin");
    symbols = Symbols(qztest::RunTool({"arm-none-eabi-nm", base + ".elf"}, exit));
    return exit == 0 && !bytes.empty();
  }

  // Runs one routine to its return and gives back r0. The stack pointer is set anew each time, so
  // no call depends on what an earlier one left there. Bit 0 of the entry selects Thumb state and
  // is set here whether or not the symbol has it. A call that does not return is reported, and r0
  // is still handed back.
  uint32_t Call(uint32_t entry, const std::vector<uint32_t>& args) {
    plcsim::CpuCore& core = sim.Core();
    core.SetRegister(plcsim::Reg::Sp, plcsim::FirmwareLayout::kStackTop);
    const plcsim::CallOutcome outcome =
        core.Call(entry | 1, args, plcsim::FirmwareLayout::kReturnTrap, kInstructionLimit);
    EXPECT_EQ(outcome.status, plcsim::CallOutcome::Returned) << outcome.message;
    return core.Register(plcsim::Reg::R0);
  }

  // LoadHarness fills runtime from the harness's symbol file, and Place fills placed from the
  // linked routines. Googletest builds a new fixture for each test, so neither map carries over.
  plcsim::Simulator sim;
  std::map<std::string, uint32_t> runtime;
  std::map<std::string, uint32_t> placed;
};

// The runtime routine serves as the reference: both get the same register value and the whole of
// r0 must agree, not just the bits of the result type. Assembling an empty text first finds out
// whether the tools are there.
TEST_F(GeneratedCodeRunTest, CastsAgreeWithTheRuntimeConversions) {
  if (!AssembleThumb("").available) GTEST_SKIP() << "the GNU ARM tools are not available";
  LoadHarness();
  Place(CastRoutines());
  int compared = 0;
  for (const uint16_t s : kTypes) {
    for (const uint16_t r : kTypes) {
      if (s == r) continue;
      const std::string expectedRoutine = "__" + RuntimeName(s, true) + "_to_" + RuntimeName(r, false);
      const auto cast = placed.find(RoutineName(s, r));
      const auto rtl = runtime.find(expectedRoutine);
      ASSERT_NE(cast, placed.end());
      // A missing runtime routine is accepted for a TIME source alone; for another source it fails
      // the test, so a misspelt name cannot silently drop a pair.
      if (rtl == runtime.end()) {
        EXPECT_EQ(s, kIecTime) << expectedRoutine << " is missing";  // TIME to DURATION32 reads like the pair itself
        continue;
      }
      for (const uint32_t value : Inputs(s)) {
        EXPECT_EQ(Call(cast->second, {value}), Call(rtl->second, {value}))
            << Name(s) << " to " << Name(r) << " of 0x" << std::hex << value;
        ++compared;
      }
    }
  }
  // Guards against a run that passes because little was compared. With 2 values for BOOL, 17 for
  // REAL and 16 for the other seven types, the 72 pairs give 1048 comparisons, or 1032 without
  // TIME to DURATION32.
  EXPECT_GT(compared, 900);
}

// The name serves three purposes: the key for the intrinsic's flags and code, the label after
// "op_", and the text of a failure. The lambdas capture nothing, so they convert to plain function
// pointers.
struct InlineMeaning {
  const char* name;
  uint32_t (*meaning)(uint32_t a, uint32_t b, uint32_t c);
};

// A Thumb-2 shift by register uses the low byte of the count and gives 0 from 32 on, whereas in
// C++ a shift of a 32-bit value by 32 or more is undefined. The count 40 thus gives 0, and 0x100
// would shift by nothing.
uint32_t ShiftRight(uint32_t a, uint32_t b) { return (b & 0xFF) >= 32 ? 0 : a >> (b & 0xFF); }
uint32_t ShiftLeft(uint32_t a, uint32_t b) { return (b & 0xFF) >= 32 ? 0 : a << (b & 0xFF); }

// What each in-line operation computes from r0 = a, r1 = b, r2 = c.
const InlineMeaning kMeanings[] = {
    {"ZERO", [](uint32_t, uint32_t, uint32_t) { return 0u; }},
    {"SUM_2_WORD", [](uint32_t a, uint32_t b, uint32_t) { return a + b; }},
    {"ADD", [](uint32_t a, uint32_t b, uint32_t) { return a + b; }},
    {"SUB32", [](uint32_t a, uint32_t b, uint32_t) { return a - b; }},
    {"MUL", [](uint32_t a, uint32_t b, uint32_t) { return a * b; }},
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
  if (!AssembleThumb("").available) GTEST_SKIP() << "the GNU ARM tools are not available";
  LoadHarness();
  // Every operation is emitted before the single Place, which links them all in one go.
  for (const InlineMeaning& m : kMeanings) {
    Routine(std::string("op_") + m.name);
    LowerCall(0, 0, m.name, nullptr, Thumb2GetIntrinsicFlags(m.name), Thumb2GetIntrinsicCode(m.name));
    RoutineEnd();
  }
  Place(".syntax unified\n.thumb\n.text\n" + Print());
  // The second operand is never 0, because the DIV entries divide by it here and in the generated
  // code. The row with a = 0 makes SEL choose b; the counts 17 and 40 reach past 16 and 32 bits
  // for the shifts and bit tests.
  const uint32_t operands[][3] = {{0x1234, 3, 0x55}, {0xFFFF, 1, 7},  {0x80000001, 31, 9}, {0, 5, 0x66},
                                  {100, 7, 0},       {0xF00F, 12, 1}, {0xFFFF8000, 17, 2}, {0x00FF00FF, 40, 3}};
  for (const InlineMeaning& m : kMeanings) {
    const auto op = placed.find(std::string("op_") + m.name);
    ASSERT_NE(op, placed.end()) << m.name;
    for (const auto& [a, b, c] : operands)
      EXPECT_EQ(Call(op->second, {a, b, c}), m.meaning(a, b, c)) << m.name << std::hex << " of 0x" << a << ", 0x" << b;
  }
}

}  // namespace
