// The code generator's side of a compilation's tree sessions: the terminal search,
// the tree walk of each terminal's tree and, after the last tree, the component
// initialisation routine and the watch hooks. It is the tree session compiler that
// every real compilation uses.
#pragma once

#include "fbdc/analysis/TerminalSearch.h"
#include "fbdc/analysis/TreeSessionCompiler.h"

class TreeCodeGenerator : public TreeSessionCompiler {
 public:
  void ClearCompiledMarks() override;
  bool FindNextTerminal(uint8_t pass, int16_t session, TerminalPlace& out) override;
  bool FindTerminalComponent(uint8_t pass, int16_t session, TerminalPlace& out) override;
  void CompileTerminalTree(CompileOptions& options, const TerminalPlace& terminal) override;
  void ComponentPasses() override;

 private:
  TerminalSearch search_;
};
