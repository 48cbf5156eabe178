// The code generator's tree walk for the compile driver's tests: it finds terminals
// with the code generator's search and records every tree it is asked to compile,
// with the blocks the analysis had placed at that moment (every component without a
// library symbol); its component pass writes an empty initialisation routine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fbdc/codegen/TreeCodeGenerator.h"

// A compiler-made block as a tree saw it.
struct SeenBlock {
  std::string name;
  std::string reference;
  uint8_t kind = 0;
  uint32_t code = 0;
  uint32_t flags = 0;
  uint16_t state = 0;
  uint16_t netBreak = 0;
  uint32_t identifier = 0;
  // Per plug: "<name>:<type name>:<direction>:<links on its node>".
  std::vector<std::string> plugs;
};

class RecordingTreeSession : public TreeCodeGenerator {
 public:
  bool FindNextTerminal(uint8_t pass, int16_t session, TerminalPlace& out) override;
  bool FindTerminalComponent(uint8_t pass, int16_t session, TerminalPlace& out) override;
  void CompileTerminalTree(CompileOptions& options, const TerminalPlace& terminal) override;
  void ComponentPasses() override;

  // The sessions that searched for terminals, in order; the trees compiled as
  // "<session>:<terminal reference>".
  std::vector<int16_t> sessions;
  std::vector<std::string> trees;
  std::vector<SeenBlock> blocks;

 private:
  int16_t session_ = 0;
};
