// The simulated controller: a CPU core, the firmware and the board's memory;
// it loads a program image and runs the program's cycle.
#pragma once

#include <cstdint>
#include <string>

#include "plcsim/CpuCore.h"
#include "plcsim/Firmware.h"
#include "plcsim/IntelHex.h"

namespace plcsim {

// The board's memory map (inclusive ends), as the build links programs.
struct BoardMap {
  uint32_t codeStart = 0x00050000;
  uint32_t codeEnd = 0x0006FFFF;
  uint32_t ramStart = 0x10007200;
  uint32_t ramEnd = 0x10007FFF;
};

struct RunReport {
  enum Outcome {
    Stopped,     // the program returned after house-keeping stopped answering 'R'
    NoFirmware,  // the start-up code found no firmware and did not start
    Fault,       // the emulator stopped on a bad access or instruction
    Runaway,     // a cycle reached the instruction limit: the watchdog cut it off
    Interrupted  // the host ended it between two slices of a cycle (CpuCore::SetSlices)
  };
  Outcome outcome = Stopped;
  uint32_t cycles = 0;
  uint32_t pc = 0;
  std::string message;
};

class Simulator {
 public:
  // The cycle watchdog: a cycle that runs more instructions than this is cut off.
  // Counted in instructions, it trips on what the program does, never on how busy the
  // host is; a loop that never ends meets it in some hundreds of milliseconds.
  static constexpr uint64_t kCycleWatchdog = 20'000'000;
  // The instructions a watch hook routine may run.
  static constexpr uint64_t kHookInstructionLimit = 100'000;

  explicit Simulator(const BoardMap& board = {});

  // False (with `error`) when the core or the firmware could not be set up.
  bool Ready(std::string& error) const;

  // Copies the image into the code area (which the program cannot write).
  // Every byte must lie inside it. The start address is the image's start
  // record, else the word at the code start (the start-up file's header).
  bool Load(const HexImage& image, std::string& error);

  // Runs the program from its start until it returns, for `cycles` cycles. A
  // cycle (the start-up counts with the first) that runs more than
  // `maxInstructions` is a runaway (0: no limit).
  RunReport Run(uint32_t cycles, uint64_t maxInstructions = kCycleWatchdog);

  // The answer (r0) of the hook routine that the program's watch-constants table
  // names for member `wuc` of instance `instance` of sheet `sheet`: called between
  // runs or from inside the running cycle. 0 when the program handed over no
  // table, the table does not name the member or the routine does not return.
  uint32_t WatchHookValue(uint16_t sheet, uint16_t instance, uint8_t wuc);

  CpuCore& Core() { return core_; }
  Firmware& Bios() { return firmware_; }
  const BoardMap& Board() const { return board_; }
  uint32_t StartAddress() const { return start_; }

 private:
  // The hook routine's address from the table; 0 when it is not found.
  uint32_t FindWatchHook(uint16_t sheet, uint16_t instance, uint8_t wuc) const;

  BoardMap board_;
  CpuCore core_;
  Firmware firmware_;
  std::string setupError_;
  uint32_t start_ = 0;
};

}  // namespace plcsim
