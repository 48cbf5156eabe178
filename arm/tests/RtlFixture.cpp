/*
 * Loads the harness image into the simulated core, looks routines up by name and runs them until
 * they reach an expected address. Call and CallInline both end in Run, which reports any other
 * stop as a failure and hands back r0. Registers keep their values between calls apart from those
 * a call sets up, which lets a test mark them, make a call and then ask which marks were lost.
 */
#include "RtlFixture.h"

#include <algorithm>
#include <bit>
#include <fstream>
#include <sstream>

#include "plcsim/IntelHex.h"

namespace armrtl_test {
namespace {

// Ends a routine that loops for ever, so that it fails its test instead of hanging it.
constexpr uint64_t kInstructionLimit = 1'000'000;
constexpr uint16_t kBlxR12 = 0x47E0;
constexpr uint16_t kBranchToSelf = 0xE7FE;

// nm output: "<address> <kind> <name>" per line.
std::map<std::string, uint32_t> ReadSymbols(const std::string& path) {
  std::map<std::string, uint32_t> symbols;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string address, kind, name;
    // Lines without all three fields, such as nm's undefined symbols, which have no address, are
    // skipped.
    if (fields >> address >> kind >> name) symbols[name] = static_cast<uint32_t>(std::stoul(address, nullptr, 16));
  }
  return symbols;
}

const plcsim::Reg kMarkedRegisters[] = {plcsim::Reg::R1, plcsim::Reg::R2,  plcsim::Reg::R3, plcsim::Reg::R4,
                                        plcsim::Reg::R5, plcsim::Reg::R6,  plcsim::Reg::R7, plcsim::Reg::R8,
                                        plcsim::Reg::R9, plcsim::Reg::R10, plcsim::Reg::R11};

// The low byte is the register number, so no two marks are equal: r1 gets 0xA5010101 and r2 gets
// 0xA7020202.
uint32_t Mark(plcsim::Reg reg) { return 0xA5000000u | static_cast<uint32_t>(reg) * 0x01010101u; }

}  // namespace

void RtlFixture::SetUp() {
  std::string error;
  ASSERT_TRUE(sim.Ready(error)) << error;
  plcsim::HexImage image;
  plcsim::HexResult hex = plcsim::ReadIntelHexFile(ARMRTL_HARNESS ".hex", image);
  ASSERT_TRUE(hex.ok) << hex.error;
  ASSERT_TRUE(sim.Load(image, error)) << error;
  symbols_ = ReadSymbols(ARMRTL_HARNESS ".sym");
  ASSERT_FALSE(symbols_.empty());
  // What the start-up code does before the first primitive runs.
  core.Write32(Symbol("__pSystemTick__"), plcsim::FirmwareLayout::kTickAddress);
  Call("BiosInit");
  core.Write32(Symbol("__wordtableaddress"), plcsim::FirmwareLayout::kWordTableAddress);
  // Forgets the firmware calls made during start-up, so a test can count its own from zero.
  bios.ClearCalls();
}

uint32_t RtlFixture::Symbol(const std::string& name) const {
  auto it = symbols_.find(name);
  // An ASSERT cannot be used in a function that returns a value, so the failure is recorded and 0
  // is returned.
  EXPECT_NE(it, symbols_.end()) << name << " is not in the harness";
  return it == symbols_.end() ? 0 : it->second;
}

uint32_t RtlFixture::Run(uint32_t entry, const std::vector<uint32_t>& args, uint32_t trap) {
  plcsim::CallOutcome outcome = core.Call(entry, args, trap, kInstructionLimit);
  EXPECT_EQ(outcome.status, plcsim::CallOutcome::Returned)
      << "stopped at 0x" << std::hex << outcome.pc << ": " << outcome.message;
  return core.Register(plcsim::Reg::R0);
}

uint32_t RtlFixture::Call(const std::string& routine, std::vector<uint32_t> args) {
  core.SetRegister(plcsim::Reg::Sp, plcsim::FirmwareLayout::kStackTop);
  return Run(Symbol(routine), args, plcsim::FirmwareLayout::kReturnTrap);
}

// Writes the call, the operand (low byte first) and a branch to itself at the site. At 0x6FF00 a
// 4-byte operand puts the resume address at 0x6FF06, a 2-byte one at 0x6FF04.
uint32_t RtlFixture::CallInline(const std::string& routine, uint32_t operand, uint32_t r0, bool hword, uint32_t site,
                                std::vector<uint32_t> more) {
  const size_t size = hword ? 2 : 4;
  uint8_t code[2 + 4 + 2] = {kBlxR12 & 0xFF, kBlxR12 >> 8};
  for (size_t i = 0; i < size; ++i) code[2 + i] = static_cast<uint8_t>(operand >> (8 * i));
  const uint32_t resume = site + 2 + static_cast<uint32_t>(size);
  code[2 + size] = kBranchToSelf & 0xFF;
  code[3 + size] = kBranchToSelf >> 8;
  core.WriteCode(site, code, 4 + size);
  // Bit 0 selects Thumb state for blx; without it the core would leave Thumb on the jump.
  core.SetRegister(plcsim::Reg::R12, Symbol(routine) | 1u);
  core.SetRegister(plcsim::Reg::Sp, plcsim::FirmwareLayout::kStackTop);
  std::vector<uint32_t> args = {r0};
  args.insert(args.end(), more.begin(), more.end());
  return Run(site, args, resume);
}

void RtlFixture::MarkRegisters() {
  for (plcsim::Reg reg : kMarkedRegisters) core.SetRegister(reg, Mark(reg));
}

std::string RtlFixture::LostMarks(const RegisterSet& changed) const {
  std::string lost;
  for (plcsim::Reg reg : kMarkedRegisters) {
    bool allowed = std::find(changed.begin(), changed.end(), reg) != changed.end();
    if (!allowed && core.Register(reg) != Mark(reg)) lost += " r" + std::to_string(static_cast<int>(reg));
  }
  return lost;
}

uint32_t FloatBits(float value) { return std::bit_cast<uint32_t>(value); }

float BitsFloat(uint32_t bits) { return std::bit_cast<float>(bits); }

}  // namespace armrtl_test
