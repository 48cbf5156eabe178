// A code generator for the compile driver's tests: the frame records its calls and
// creates the output file; the tree session finds terminals as the code generator's
// search does and records every tree it is asked to compile, with the blocks the
// analysis had placed at that moment (every component without a library symbol).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fbdc/CodeGeneratorHooks.h"

class RecordingSheetFrame : public SheetFrame {
 public:
  void Begin() override;
  bool Open(const std::string& path) override;
  void WriteOpening(bool sheetRoutine) override;
  void BeginTree() override;
  void WriteClosing(bool sheetRoutine) override;
  void Close() override;

  std::vector<std::string> calls;
};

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

class RecordingTreeSession : public TreeSessionCompiler {
 public:
  void ClearCompiledMarks() override;
  bool FindNextTerminal(uint8_t pass, int16_t session, TerminalPlace& out) override;
  bool FindTerminalComponent(uint8_t pass, int16_t session, TerminalPlace& out) override;
  void CompileTerminalTree(CompileOptions& options, const TerminalPlace& terminal) override;

  // The sessions that searched for terminals, in order; the trees compiled as
  // "<session>:<terminal reference>".
  std::vector<int16_t> sessions;
  std::vector<std::string> trees;
  std::vector<SeenBlock> blocks;

 private:
  bool SessionPass(int16_t session, TerminalPlace& out);
  bool ReadingOrder(TerminalPlace& out);

  uint16_t resume_ = 0;
  uint32_t lastKey_ = 0;
  int16_t session_ = 0;
};
