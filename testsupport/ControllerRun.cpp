/*
 * Loads a linked program into the simulator and runs it by cycles or by single routine calls. Load
 * must succeed first, since it fills both the simulator and map_, from which Call gets its
 * addresses. The cycle methods all go through RunCycles, and a run counts as good only when its
 * outcome is Stopped.
 */
#include "testsupport/ControllerRun.h"

#include "testsupport/ArmTools.h"
#include "testsupport/WholeFile.h"

namespace qztest {
namespace {

constexpr uint32_t kNoResult = 0xDEADBEEF;
constexpr uint64_t kCallLimit = 10'000'000;

void SetWords(plcsim::Firmware& bios, const WordValues& words) {
  for (const auto& [number, value] : words) bios.SetWord(number, value);
}

std::string Describe(const plcsim::RunReport& report) {
  return "the program stopped after " + std::to_string(report.cycles) + " cycles: " + report.message;
}

}  // namespace

bool ControllerRun::Load(const std::string& base, std::string& error) {
  plcsim::HexImage image;
  const plcsim::HexResult hex = plcsim::ReadIntelHexFile(base + ".hex", image);
  if (!hex.ok) {
    error = hex.error;
    return false;
  }
  if (!sim_.Load(image, error)) return false;
  map_ = ReadWholeFile(base + ".map");
  return true;
}

bool ControllerRun::Start(const std::string& base, std::string& error) {
  if (!Load(base, error)) return false;
  const plcsim::RunReport report = sim_.Run(1);
  if (report.outcome != plcsim::RunReport::Stopped) error = "start-up: " + report.message;
  return report.outcome == plcsim::RunReport::Stopped;
}

plcsim::RunReport ControllerRun::RunCycles(uint32_t cycles, std::function<void(uint32_t)> atCycleEnd) {
  sim_.Bios().OnCycleEnd(std::move(atCycleEnd));
  plcsim::RunReport report = sim_.Run(cycles);
  // The hook is removed after the run because it may refer to locals of the caller, as RunTable's
  // does.
  sim_.Bios().OnCycleEnd({});
  return report;
}

uint64_t ControllerRun::CountInstructions(uint32_t cycles) {
  plcsim::CpuCore& core = sim_.Core();
  core.CountInstructions(true);
  const plcsim::RunReport report = RunCycles(cycles);
  core.CountInstructions(false);
  return report.outcome == plcsim::RunReport::Stopped ? core.InstructionsCounted() : 0;
}

std::vector<std::vector<uint16_t>> ControllerRun::RunTable(const std::vector<WordValues>& rows,
                                                           const std::vector<uint32_t>& outputs, std::string& error) {
  std::vector<std::vector<uint16_t>> seen;
  // No rows means no run: the result is empty and error stays untouched.
  if (rows.empty()) return seen;
  plcsim::Firmware& bios = sim_.Bios();
  SetWords(bios, rows.front());
  const plcsim::RunReport report = RunCycles(static_cast<uint32_t>(rows.size()), [&](uint32_t cycle) {
    std::vector<uint16_t>& words = seen.emplace_back();
    for (const uint32_t number : outputs) words.push_back(bios.Word(number));
    // Cycles count from 1 and rows from 0, so rows[cycle] is the next cycle's row. With three
    // rows, the ends of cycles 1 and 2 set rows[1] and rows[2], and the end of cycle 3 sets
    // nothing.
    if (cycle < rows.size()) SetWords(bios, rows[cycle]);
  });
  if (report.outcome == plcsim::RunReport::Stopped && seen.size() == rows.size()) return seen;
  error = Describe(report);
  return {};
}

uint32_t ControllerRun::Symbol(const std::string& name) const { return MapSymbolAddress(map_, name); }

uint32_t ControllerRun::Call(const std::string& routine, const std::vector<uint32_t>& args, std::string& error) {
  const uint32_t address = Symbol(routine);
  if (address == 0) {
    error = routine + " is not in the map";
    return kNoResult;
  }
  plcsim::CpuCore& core = sim_.Core();
  // Each call starts from the full stack, whatever an earlier call left in sp; the check below
  // compares against the same value.
  core.SetRegister(plcsim::Reg::Sp, plcsim::FirmwareLayout::kStackTop);
  // Bit 0 of a branch target selects Thumb state, the only one a Cortex-M3 runs, so it is set on
  // the map's address.
  const plcsim::CallOutcome outcome = core.Call(address | 1u, args, plcsim::FirmwareLayout::kReturnTrap, kCallLimit);
  if (outcome.status != plcsim::CallOutcome::Returned) {
    error = routine + ": " + outcome.message;
    return kNoResult;
  }
  if (core.Register(plcsim::Reg::Sp) != plcsim::FirmwareLayout::kStackTop) {
    error = routine + " moved sp";
    return kNoResult;
  }
  // A routine may itself return the value of kNoResult, so error tells the cases apart; it is not
  // cleared here.
  return core.Register(plcsim::Reg::R0);
}

}  // namespace qztest
