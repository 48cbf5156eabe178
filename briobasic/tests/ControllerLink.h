// Controller programs built from assembler files the way the IDE's build builds
// them (cc1 preprocessing, as with its "-adhlns" listing, ld under the link template
// with the start-up file, armrtl and the support library, objcopy to Intel HEX),
// then loaded into a simulated controller whose start-up has run, so that the
// program's routines can be called one by one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plcsim/Simulator.h"

namespace brio {

// "<folder><name>.obj" from "<folder><name>.asm", with the listing "<name>.lst"; the
// assembler runs in the folder, where the listing finds the file its ".file" line
// names. The tools' messages go to `messages`; false when a tool failed.
bool AssembleForController(const std::string& asmPath, std::string& messages);

// Links the objects into "<base>.hex" (and "<base>.out", "<base>.map").
bool LinkController(const std::vector<std::string>& objects, const std::string& base, std::string& messages);

// The address of a global symbol in a linker map; 0 when it is not there.
uint32_t MapSymbolAddress(const std::string& mapText, const std::string& name);

// The assembler text of the program's own part: the tables the start-up hands to
// the firmware, a main that returns at once, and a reference to every routine so
// that the link keeps them.
std::string HarnessMain(const std::vector<std::string>& routines);

class ControllerRun {
 public:
  // Loads "<base>.hex" and runs the start-up; false with `error` when it fails.
  bool Start(const std::string& base, std::string& error);
  // Calls a routine of the map with up to four arguments; its r0 (0xDEADBEEF when
  // it did not return, with `error`).
  uint32_t Call(const std::string& routine, const std::vector<uint32_t>& args, std::string& error);

  plcsim::Simulator& Sim() { return sim_; }

 private:
  plcsim::Simulator sim_;
  std::string map_;
};

}  // namespace brio
