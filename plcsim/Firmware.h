// The simulated controller's firmware: the BIOS table at 0x200, an entry
// routine whose calls the host serves and records, the 16-bit word table and
// the system tick in firmware RAM, and the end of each program cycle.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "plcsim/CallLog.h"
#include "plcsim/CpuCore.h"

namespace plcsim {

// Where the firmware lives, below the board's code area (from 0x50000).
struct FirmwareLayout {
  static constexpr uint32_t kRomStart = 0x00000000;
  static constexpr uint32_t kRomSize = 0x00010000;
  static constexpr uint32_t kTableAddress = 0x00000200;  // marks, marks, entry
  static constexpr uint32_t kEntryAddress = 0x00000400;  // the entry routine ("bx lr")
  static constexpr uint32_t kReturnTrap = 0x00000410;    // where calls into the program return
  static constexpr uint32_t kRamStart = 0x00010000;
  static constexpr uint32_t kRamSize = 0x00040000;
  static constexpr uint32_t kTickAddress = 0x00010000;     // 16-bit tick counter
  static constexpr uint32_t kRunModeAddress = 0x00010004;  // 32-bit run mode
  static constexpr uint32_t kStackTop = 0x00020000;        // the program runs on the firmware's stack
  static constexpr uint32_t kWordTableAddress = 0x00020000;
  static constexpr uint32_t kWordTableWords = 0x10000;
};

// Function numbers of the firmware's entry routine.
enum BiosFunction : uint8_t {
  kBiosWriteWord = 1,
  kBiosReadWord = 2,
  kBiosBitSetReset = 5,
  kBiosSystemVar = 6,
  kBiosWordTableAddress = 9,
  kBiosTickVarAddress = 15,
  kBiosRunModeAddress = 21,
  kBiosSetByteInWord = 22,
  kBiosIoConfigTable = 50,
  kBiosLowLevelIoInit = 70,
  kBiosWitConstTable = 77,
  kBiosParmsTables = 78,
  kBiosHouseHolding = 95,
  kBiosInputCapture = 100,
  kBiosOutputRefresh = 101,
  kBiosPrint = 201,
  kBiosHighestWord = 205
};

// Addresses the program handed over at start-up (0 until it did).
struct ProgramTables {
  uint32_t ioConfig = 0;
  uint32_t witConst = 0;
  uint32_t parms = 0;
  uint32_t parmsIndexes = 0;
};

class Firmware {
 public:
  // The answer of house-keeping that lets the program run one more cycle.
  static constexpr uint32_t kRunAnswer = 'R';
  static constexpr uint32_t kStopAnswer = 'S';
  static constexpr uint16_t kFirstCycleVar = 1;
  static constexpr size_t kMaxPrintLength = 1024;

  explicit Firmware(CpuCore& core);

  // Maps the firmware's ROM and RAM, writes the BIOS table and the entry
  // routine and starts serving calls. `withTable` false leaves the table's
  // marks wrong, as a board without firmware would.
  bool Install(bool withTable = true);

  uint16_t Word(uint32_t number) const;
  void SetWord(uint32_t number, uint16_t value);
  uint32_t WordAddress(uint32_t number) const { return FirmwareLayout::kWordTableAddress + 2 * number; }
  void SetHighestWordNumber(uint16_t number) { highestWord_ = number; }

  uint16_t Tick() const;
  void SetTick(uint16_t value);
  // Ticks the counter advances at the end of each cycle (0: it moves only when set,
  // as the link's controller sets it from the clock).
  void SetTicksPerCycle(uint16_t ticks) { ticksPerCycle_ = ticks; }

  // A program start: house-keeping will answer 'R' until `cycles` cycles have
  // ended, and the first cycle is reported as such again.
  void StartRun(uint32_t cycles) {
    cycleLimit_ = cycles;
    cyclesDone_ = 0;
  }
  // Cycles ended since the program's start.
  uint32_t CyclesDone() const { return cyclesDone_; }
  // Called at the end of each cycle (with its 1-based number), after the tick moved.
  // House-keeping also renews the running call's instruction limit: a program that
  // ends its cycles is not a runaway.
  void OnCycleEnd(std::function<void(uint32_t)> handler) { onCycleEnd_ = std::move(handler); }

  // Serves one function number with `handler` (arguments 1 and 2 in, the
  // answer out) instead of the firmware's own service.
  using Service = std::function<uint32_t(uint32_t arg1, uint32_t arg2)>;
  void OnFunction(uint8_t function, Service handler) { services_[function] = std::move(handler); }

  // The last calls served, oldest first (see CallLog), and the count of each function.
  std::vector<BiosCallRecord> Calls() const { return log_.Recent(); }
  uint64_t CallCount(uint8_t function) const { return log_.Count(function); }
  void ClearCalls() { log_.Clear(); }
  void SetCallLogSize(size_t calls) { log_.SetSize(calls); }

  // Calls `handler` with the number of each word in [first, last] that the program
  // reads or writes, until EndWordWatch; the memory hook exists only meanwhile. A
  // new watch replaces the one before.
  using WordWatch = std::function<void(uint32_t number, bool write)>;
  bool WatchWords(uint32_t first, uint32_t last, WordWatch handler);
  void EndWordWatch();
  bool IsWatchingWords() const { return watchHook_ != 0; }
  const ProgramTables& Tables() const { return tables_; }
  const std::string& PrintedText() const { return printed_; }

 private:
  void OnEntry();
  uint32_t Serve(uint8_t function, uint32_t arg1, uint32_t arg2);
  uint32_t EndCycle();
  void ChangeWord(uint32_t number, uint16_t keepMask, uint16_t orBits);
  void Print(uint32_t address);

  CpuCore& core_;
  uint16_t highestWord_ = 4095;
  uint16_t ticksPerCycle_ = 1;
  uint32_t cycleLimit_ = 1;
  uint32_t cyclesDone_ = 0;
  std::function<void(uint32_t)> onCycleEnd_;
  std::map<uint8_t, Service> services_;
  CallLog log_;
  int watchHook_ = 0;
  ProgramTables tables_;
  std::string printed_;
};

}  // namespace plcsim
