// How this firmware behaves where the runtime leaves the choice to it:
// - the entry routine's address sits in the table without its Thumb bit (the
//   runtime sets it); the routine itself is "bx lr", served by the host;
// - words are 16 bits; function 5 clears the bits of the high mask and then
//   sets those of the low mask (a bit named in both ends up set); function 22
//   writes the high byte when bit 16 of its second argument is set;
// - system variable 1 (first cycle) is 1 until the first house-keeping call
//   of a program start, every other system variable 0;
// - house-keeping (95) ends a cycle: the tick advances, the instruction limit
//   starts again, then the answer is 'R' while the program has cycles left,
//   else 'S';
// - text output (201) collects the text; the four table functions keep the
//   addresses they receive; the highest word number is 4095 unless set;
// - every other function answers 0;
// - every call goes to the call log: the last calls in full, a count for each
//   function number.
#include "plcsim/Firmware.h"

namespace plcsim {
namespace {

constexpr uint32_t kMark1 = 0x9376321A;
constexpr uint32_t kMark2 = 0x76E7321D;
constexpr uint16_t kBxLr = 0x4770;
constexpr uint16_t kBranchToSelf = 0xE7FE;

}  // namespace

Firmware::Firmware(CpuCore& core) : core_(core) {}

bool Firmware::Install(bool withTable) {
  using L = FirmwareLayout;
  if (!core_.Map(L::kRomStart, L::kRomSize, kRead | kExecute) || !core_.Map(L::kRamStart, L::kRamSize, kRead | kWrite))
    return false;
  // The table holds the entry without its Thumb bit: the runtime sets it.
  bool ok = core_.Write32(L::kTableAddress, withTable ? kMark1 : 0) &&
            core_.Write32(L::kTableAddress + 4, withTable ? kMark2 : 0) &&
            core_.Write32(L::kTableAddress + 8, L::kEntryAddress) && core_.Write16(L::kEntryAddress, kBxLr) &&
            core_.Write16(L::kReturnTrap, kBranchToSelf);
  if (!ok) return false;
  core_.SetRegister(Reg::Sp, L::kStackTop);
  return core_.HookAddress(L::kEntryAddress, [this] { OnEntry(); });
}

uint16_t Firmware::Word(uint32_t number) const { return core_.Read16(WordAddress(number)); }

void Firmware::SetWord(uint32_t number, uint16_t value) { core_.Write16(WordAddress(number), value); }

uint16_t Firmware::Tick() const { return core_.Read16(FirmwareLayout::kTickAddress); }

void Firmware::SetTick(uint16_t value) { core_.Write16(FirmwareLayout::kTickAddress, value); }

// The entry routine is "bx lr": the answer is put into r0 before it returns.
void Firmware::OnEntry() {
  BiosCallRecord call;
  call.function = static_cast<uint8_t>(core_.Register(Reg::R0));
  call.arg1 = core_.Register(Reg::R1);
  call.arg2 = core_.Register(Reg::R2);
  auto service = services_.find(call.function);
  call.result =
      service != services_.end() ? service->second(call.arg1, call.arg2) : Serve(call.function, call.arg1, call.arg2);
  log_.Add(call);
  core_.SetRegister(Reg::R0, call.result);
}

uint32_t Firmware::Serve(uint8_t function, uint32_t arg1, uint32_t arg2) {
  using L = FirmwareLayout;
  switch (function) {
    case kBiosWriteWord: SetWord(arg1 & 0xFFFF, static_cast<uint16_t>(arg2)); return 0;
    case kBiosReadWord: return Word(arg1 & 0xFFFF);
    case kBiosBitSetReset:
      ChangeWord(arg1 & 0xFFFF, static_cast<uint16_t>(~(arg2 >> 16)), static_cast<uint16_t>(arg2));
      return 0;
    case kBiosSetByteInWord:
      if (arg2 & 0x10000)
        ChangeWord(arg1 & 0xFFFF, 0x00FF, static_cast<uint16_t>((arg2 & 0xFF) << 8));
      else
        ChangeWord(arg1 & 0xFFFF, 0xFF00, static_cast<uint16_t>(arg2 & 0xFF));
      return 0;
    case kBiosSystemVar: return arg1 == kFirstCycleVar && cyclesDone_ == 0 ? 1 : 0;
    case kBiosWordTableAddress: return L::kWordTableAddress;
    case kBiosTickVarAddress: return L::kTickAddress;
    case kBiosRunModeAddress: return L::kRunModeAddress;
    case kBiosIoConfigTable:
    case kBiosLowLevelIoInit: tables_.ioConfig = arg1; return 0;
    case kBiosWitConstTable: tables_.witConst = arg1; return 0;
    case kBiosParmsTables:
      tables_.parms = arg1;
      tables_.parmsIndexes = arg2;
      return 0;
    case kBiosHouseHolding: return EndCycle();
    case kBiosPrint: Print(arg1); return 0;
    case kBiosHighestWord: return highestWord_;
    default: return 0;
  }
}

// House-keeping closes a cycle: the tick moves on and the program is told
// whether to run another one.
uint32_t Firmware::EndCycle() {
  ++cyclesDone_;
  core_.RenewInstructionLimit();
  SetTick(static_cast<uint16_t>(Tick() + ticksPerCycle_));
  if (onCycleEnd_) onCycleEnd_(cyclesDone_);
  return cyclesDone_ < cycleLimit_ ? kRunAnswer : kStopAnswer;
}

bool Firmware::WatchWords(uint32_t first, uint32_t last, WordWatch handler) {
  EndWordWatch();
  watchHook_ = core_.HookAccesses(WordAddress(first), WordAddress(last) + 1,
                                  [handler = std::move(handler)](uint32_t address, bool write) {
                                    handler((address - FirmwareLayout::kWordTableAddress) / 2, write);
                                  });
  return watchHook_ != 0;
}

void Firmware::EndWordWatch() {
  core_.RemoveAccessHook(watchHook_);
  watchHook_ = 0;
}

void Firmware::ChangeWord(uint32_t number, uint16_t keepMask, uint16_t orBits) {
  SetWord(number, static_cast<uint16_t>((Word(number) & keepMask) | orBits));
}

// Text output: a zero-terminated text, cut at kMaxPrintLength characters or
// where readable memory ends.
void Firmware::Print(uint32_t address) {
  for (size_t i = 0; i < kMaxPrintLength; ++i) {
    char c = 0;
    if (!core_.Read(address + static_cast<uint32_t>(i), &c, 1) || c == 0) return;
    printed_ += c;
  }
}

}  // namespace plcsim
