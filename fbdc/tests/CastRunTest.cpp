// The compiler's casts run on the simulated controller: every conversion the
// Thumb-2 target prints, linked against the runtime's test harness, gives the same
// result as the runtime's conversion routine of the same pair for register contents
// of every kind (upper bits set, signs, NaN, saturation).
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
#include "fbdc/targets/Thumb2Casts.h"
#include "fbdc/tests/ArmAssembler.h"
#include "fbdc/tests/CodegenFixture.h"
#include "platform/Format.h"
#include "plcsim/IntelHex.h"
#include "plcsim/Simulator.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// Must equal the -Ttext address in Link: the linker resolves the calls into the harness for code
// at this place, and the test writes the bytes here.
constexpr uint32_t kCastArea = 0x0006F000;
constexpr uint64_t kInstructionLimit = 100000;

const uint16_t kTypes[] = {kIecBool, kIecByte, kIecWord,       kIecDword, kIecInt,
                           kIecDint, kIecReal, kIecDuration32, kIecTime};

// The code symbols of nm's output.
std::map<std::string, uint32_t> Symbols(const std::string& nmOutput) {
  // A line for an undefined symbol has no address and so only two fields; the third read fails and
  // the line is dropped.
  std::map<std::string, uint32_t> symbols;
  std::istringstream lines(nmOutput);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string address, kind, name;
    if (fields >> address >> kind >> name && (kind == "T" || kind == "t"))
      symbols[name] = static_cast<uint32_t>(std::stoul(address, nullptr, 16));
  }
  return symbols;
}

// The runtime's name of a type; TIME as a source reads like DURATION32.
std::string RuntimeName(uint16_t type, bool source) {
  // Applies to the source side only, so TIME to INT looks for __duration32_to_int, while a result
  // of TIME keeps its own name.
  if (type == kIecTime && source) return "duration32";
  std::string name = Typ1131::GetTypeName(type);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// Types other than BOOL and REAL share 16 full register patterns whatever their width, so a BYTE
// source also gets 0x100 and 0xFFFFFFFF. REAL values are passed as their bit patterns, because
// Call hands over a plain 32-bit word.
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

class CastRunTest : public CodegenFixture {
 protected:
  // The casts as the target prints them, each in a routine of its own.
  std::string CastRoutines() {
    PcodeBuffer& out = GetPcodeBuffer();
    for (const uint16_t source : kTypes) {
      for (const uint16_t result : kTypes) {
        if (source == result) continue;
        // The printed cast may call a runtime routine, which overwrites lr; saving it here lets
        // the closing pop {pc} return to the caller. The .thumb_func mark makes the linker treat
        // the label as Thumb code.
        out.EmitKind(kPcodeVerbatim, 0, "\t.thumb_func\n\t.global %s\n%s:\n\tpush {lr}\n", RoutineName(source, result),
                     RoutineName(source, result));
        IL_Cast(source, result);
        out.EmitKind(kPcodeVerbatim, 0, "\tpop {pc}\n");
      }
    }
    // The directives must stand before the first routine, since they set the syntax, instruction
    // set and section for all that follows.
    return ".syntax unified\n.thumb\n.text\n" + Print();
  }

  // Links the routines at kCastArea against the harness's symbols; their bytes and symbols.
  bool Link(const std::string& source, std::string& bytes, std::map<std::string, uint32_t>& symbols) {
    qztest::TempFolder folder;
    const std::string base = folder.path() + "casts";
    qztest::WriteWholeFile(base + ".s", source);
    int exit = 0;
    const std::string as =
        qztest::RunTool({"arm-none-eabi-as", "-mthumb", "-mcpu=cortex-m3", "-o", base + ".o", base + ".s"}, exit);
    EXPECT_EQ(exit, 0) << as;
    // --just-symbols takes only the addresses from the harness, not its code, so the linked file
    // holds the casts alone and their calls lead to the routines already loaded in the simulator.
    const std::string ld = qztest::RunTool({"arm-none-eabi-ld", "-nostdlib", "-EL", "-Ttext=0x6F000",
                                            "--just-symbols=" ARMRTL_HARNESS ".elf", base + ".o", "-o", base + ".elf"},
                                           exit);
    EXPECT_EQ(exit, 0) << ld;
    // The raw binary has no headers: its first byte belongs at the start of .text, which is
    // kCastArea.
    qztest::RunTool({"arm-none-eabi-objcopy", "-O", "binary", "--only-section=.text", base + ".elf", base + ".bin"},
                    exit);
    EXPECT_EQ(exit, 0);
    bytes = qztest::ReadWholeFile(base + ".bin");
    symbols = Symbols(qztest::RunTool({"arm-none-eabi-nm", base + ".elf"}, exit));
    // By now exit is nm's result; the earlier tools were checked right after each ran.
    return exit == 0 && !bytes.empty();
  }

  // Runs one routine with value as its argument and answers R0. A call that does not return
  // normally is reported, but the test goes on with whatever R0 holds.
  uint32_t Call(uint32_t entry, uint32_t value) {
    plcsim::CpuCore& core = sim.Core();
    // Set anew for each call, so that no call depends on where the one before left the stack.
    core.SetRegister(plcsim::Reg::Sp, plcsim::FirmwareLayout::kStackTop);
    const plcsim::CallOutcome outcome =
        core.Call(entry, {value}, plcsim::FirmwareLayout::kReturnTrap, kInstructionLimit);
    EXPECT_EQ(outcome.status, plcsim::CallOutcome::Returned) << outcome.message;
    return core.Register(plcsim::Reg::R0);
  }

  plcsim::Simulator sim;
};

TEST_F(CastRunTest, CastsAgreeWithTheRuntimeConversions) {
  std::string error;
  ASSERT_TRUE(sim.Ready(error)) << error;
  plcsim::HexImage image;
  const plcsim::HexResult hex = plcsim::ReadIntelHexFile(ARMRTL_HARNESS ".hex", image);
  ASSERT_TRUE(hex.ok) << hex.error;
  ASSERT_TRUE(sim.Load(image, error)) << error;
  const std::map<std::string, uint32_t> runtime = Symbols(qztest::ReadWholeFile(ARMRTL_HARNESS ".sym"));
  // Only the low 20 bits are compared with kCastArea, so a symbol at 0x0006E100 passes and one at
  // 0x0006F000 stops the test before the casts could overwrite it.
  for (const auto& [name, address] : runtime) ASSERT_LT(address & 0xFFFFF, kCastArea) << name << " overlaps the casts";

  std::string bytes;
  std::map<std::string, uint32_t> casts;
  const std::string source = CastRoutines();
  // An empty source is enough to learn whether the assembler starts. The question comes before
  // Link, whose checks would fail rather than skip without the tools.
  if (!AssembleThumb("").available) GTEST_SKIP() << "the GNU ARM tools are not available";
  ASSERT_TRUE(Link(source, bytes, casts));
  ASSERT_TRUE(sim.Core().WriteCode(kCastArea, bytes.data(), bytes.size()));

  int compared = 0;
  for (const uint16_t s : kTypes) {
    for (const uint16_t r : kTypes) {
      if (s == r) continue;
      const std::string expectedRoutine = "__" + RuntimeName(s, true) + "_to_" + RuntimeName(r, false);
      const auto cast = casts.find(RoutineName(s, r));
      const auto rtl = runtime.find(expectedRoutine);
      ASSERT_NE(cast, casts.end());
      if (rtl == runtime.end()) {
        // A missing routine is accepted only for a TIME source; for the other types it is a
        // failure, so a misspelt name cannot quietly drop a pair.
        EXPECT_EQ(s, kIecTime) << expectedRoutine << " is missing";  // TIME to DURATION32 reads like the pair itself
        continue;
      }
      for (const uint32_t value : Inputs(s)) {
        // Setting bit 0 of the address selects Thumb state, as a Cortex-M3 requires. The whole of
        // R0 is compared, so the upper bits of a narrow result must agree as well.
        EXPECT_EQ(Call(cast->second | 1, value), Call(rtl->second | 1, value))
            << Name(s) << " to " << Name(r) << " of 0x" << std::hex << value;
        ++compared;
      }
    }
  }
  // Guards against a run that compares next to nothing. The 72 pairs give 8 * 2 for BOOL, 8 * 17
  // for REAL and 7 * 8 * 16 for the rest, 1048 in all, or 1032 without TIME to DURATION32.
  EXPECT_GT(compared, 900);
}

}  // namespace
