// A controller program (built by BuildProgram of testsupport/ArmTools.h) on the
// simulated controller: its Intel HEX image loaded, its linker map read. A test runs
// the program's cycles with inputs set in the word table between them, or, for a
// program whose main returns at once (HarnessMain), calls its routines one by one.
//
//   qztest::ControllerRun run;
//   run.Load(folder + "program", error);
//   // %IX0.0 off, on, on; the coil word 80 after each cycle:
//   auto words = run.RunTable({{{0, 0}}, {{0, 1}}, {{0, 1}}}, {80}, error);
//
// The simulated controller's instruction counter (Sim().Core().CountInstructions)
// measures what a run or a call executes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "plcsim/Simulator.h"

namespace qztest {

// Word numbers and the values to set them to.
using WordValues = std::vector<std::pair<uint32_t, uint16_t>>;

class ControllerRun {
 public:
  // Loads "<base>.hex" and reads "<base>.map"; false with `error` when it fails.
  bool Load(const std::string& base, std::string& error);
  // Load, then runs the start-up and the main once, so that the program's routines
  // can be called.
  bool Start(const std::string& base, std::string& error);

  // Runs the program from its start for `cycles` cycles; `atCycleEnd(k)` runs at the
  // end of cycle k (from 1), where a test reads the cycle's outputs and sets the next
  // cycle's inputs.
  plcsim::RunReport RunCycles(uint32_t cycles, std::function<void(uint32_t cycle)> atCycleEnd = {});

  // The instructions the program's start and its first `cycles` cycles run, counted
  // by the simulated controller; 0 when it did not run them all.
  uint64_t CountInstructions(uint32_t cycles);

  // One cycle per row from the program's start, the row's words set before its
  // cycle; the `outputs` words as each cycle left them, one row per cycle. Empty, with
  // `error`, when the program did not run every cycle.
  std::vector<std::vector<uint16_t>> RunTable(const std::vector<WordValues>& rows, const std::vector<uint32_t>& outputs,
                                              std::string& error);

  // The address of a global symbol of the map; 0 when it is not there.
  uint32_t Symbol(const std::string& name) const;

  // Calls a routine of the map in the procedure-call form (arguments 5 and on on the
  // stack); its r0 (0xDEADBEEF when it did not return or moved the stack, with `error`).
  uint32_t Call(const std::string& routine, const std::vector<uint32_t>& args, std::string& error);

  plcsim::Simulator& Sim() { return sim_; }
  plcsim::Firmware& Bios() { return sim_.Bios(); }

 private:
  plcsim::Simulator sim_;
  std::string map_;
};

}  // namespace qztest
