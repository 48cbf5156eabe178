/*
 * Sets up an emulated board, loads a program image into its code area and runs the program from
 * its start address. Setup stops at the first failure and keeps its message, which Load and Run
 * check through Ready before they touch the core. Load must succeed before Run, as it fixes the
 * address the run begins at. Run and the watch hooks both enter the program through the core's
 * Call with the same return trap, so they share its registers and stack.
 */
#include "plcsim/Simulator.h"

#include "platform/Format.h"

namespace plcsim {

Simulator::Simulator(const BoardMap& board) : board_(board), firmware_(core_) {
  if (!core_.IsOpen()) {
    setupError_ = "cannot open the CPU emulator: " + core_.OpenError();
    return;
  }
  if (!firmware_.Install()) {
    setupError_ = "cannot set up the firmware's memory";
    return;
  }
  if (!core_.Map(board_.codeStart, board_.codeEnd - board_.codeStart + 1, kRead | kExecute) ||
      !core_.Map(board_.ramStart, board_.ramEnd - board_.ramStart + 1, kRead | kWrite))
    setupError_ = "cannot map the board's code and RAM areas";
}

bool Simulator::Ready(std::string& error) const {
  error = setupError_;
  return setupError_.empty();
}

bool Simulator::Load(const HexImage& image, std::string& error) {
  if (!Ready(error)) return false;
  if (image.segments.empty()) {
    error = "the image holds no bytes";
    return false;
  }
  for (const HexSegment& segment : image.segments) {
    // The sum is taken in 64 bits so that it cannot wrap: two bytes at 0xFFFFFFFF end at
    // 0x100000000 and are refused, where 32 bits would give 0 and pass.
    uint64_t end = uint64_t(segment.address) + segment.bytes.size() - 1;
    if (segment.address < board_.codeStart || end > board_.codeEnd) {
      error = platform::Format("image bytes at 0x%08lX-0x%08lX lie outside the code area 0x%08lX-0x%08lX",
                               segment.address, static_cast<uint32_t>(end), board_.codeStart, board_.codeEnd);
      return false;
    }
  }
  // Writing starts only after every segment has passed the range check, so an image refused for
  // its range leaves the code area as it was.
  for (const HexSegment& segment : image.segments) {
    if (!core_.WriteCode(segment.address, segment.bytes.data(), segment.bytes.size())) {
      error = "cannot write the image into the code area";
      return false;
    }
  }
  start_ = image.startAddress ? *image.startAddress : core_.Read32(board_.codeStart);
  // Bit 0 of a start address marks Thumb code, so it is masked for the range check only:
  // 0x00050101 is checked as 0x00050100 but stored whole.
  if ((start_ & ~1u) < board_.codeStart || (start_ & ~1u) > board_.codeEnd) {
    error = platform::Format("the start address 0x%08lX lies outside the code area", start_);
    return false;
  }
  return true;
}

uint32_t Simulator::WatchHookValue(uint16_t sheet, uint16_t instance, uint8_t wuc) {
  const uint32_t hook = FindWatchHook(sheet, instance, wuc);
  if (hook == 0) return 0;
  // Inside a running cycle the stack pointer must stay, or the hook would overwrite the program's
  // live stack frames.
  if (!core_.Running()) core_.SetRegister(Reg::Sp, FirmwareLayout::kStackTop);
  const CallOutcome call = core_.Call(hook, {}, FirmwareLayout::kReturnTrap, kHookInstructionLimit);
  return call.status == CallOutcome::Returned ? call.result : 0;
}

// Entries of 18 bytes: sheet (u16), instance (u16), wuc, a zero byte, the
// properties, data and hook addresses (u32); sheet and instance 0xFFFF end the
// table. The walk stops where memory ends and after as many entries as the code
// area could hold.
uint32_t Simulator::FindWatchHook(uint16_t sheet, uint16_t instance, uint8_t wuc) const {
  constexpr uint32_t kEntrySize = 18;
  const uint32_t table = firmware_.Tables().witConst;
  // With the default map this is 0x20000 / 18 = 7281 entries, which bounds the walk when the end
  // mark is absent.
  const uint32_t entries = (board_.codeEnd - board_.codeStart + 1) / kEntrySize;
  for (uint32_t i = 0; table != 0 && i < entries; ++i) {
    uint8_t e[kEntrySize];
    if (!core_.Read(table + i * kEntrySize, e, sizeof e)) return 0;
    const auto u16 = [&e](int at) { return static_cast<uint16_t>(e[at] | e[at + 1] << 8); };
    if (u16(0) == 0xFFFF && u16(2) == 0xFFFF) return 0;
    if (u16(0) == sheet && u16(2) == instance && e[4] == wuc) return u16(14) | uint32_t{u16(16)} << 16;
  }
  return 0;
}

RunReport Simulator::Run(uint32_t cycles, uint64_t maxInstructions) {
  RunReport report;
  if (!Ready(report.message)) {
    report.outcome = RunReport::Fault;
    return report;
  }
  firmware_.StartRun(cycles);
  core_.SetRegister(Reg::Sp, FirmwareLayout::kStackTop);
  CallOutcome call = core_.Call(start_, {}, FirmwareLayout::kReturnTrap, maxInstructions);
  report.cycles = firmware_.CyclesDone();
  report.pc = call.pc;
  report.message = call.message;
  // Only a call that returned is judged by r0, where 0 means that the start-up code did not start.
  if (call.status == CallOutcome::Fault)
    report.outcome = RunReport::Fault;
  else if (call.status == CallOutcome::InstructionLimit)
    report.outcome = RunReport::Runaway;
  else if (call.status == CallOutcome::Interrupted)
    report.outcome = RunReport::Interrupted;
  else
    report.outcome = core_.Register(Reg::R0) == 0 ? RunReport::NoFirmware : RunReport::Stopped;
  return report;
}

}  // namespace plcsim
