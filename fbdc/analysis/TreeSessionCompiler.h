// What a tree session asks of the code generator's tree walk: the terminals of the
// sheet and of a session, and the code of the tree that ends in each. The compile
// driver hands the trees to the one installed there (SetTreeSessionCompiler); tests
// install a recording one.
#pragma once

#include <cstdint>

struct CompileOptions;

// A terminal component and the node and link of its one plug.
struct TerminalPlace {
  uint16_t component = 0;
  uint16_t node = 0;
  uint16_t link = 0;
};

class TreeSessionCompiler {
 public:
  // Search passes of FindNextTerminal.
  static constexpr uint8_t kSessionPass = 1;
  static constexpr uint8_t kReadingOrder = 2;

  virtual ~TreeSessionCompiler() = default;
  // Clears the compiled mark of every component, before the first search.
  virtual void ClearCompiledMarks() = 0;
  // The first terminal of a pass (restarting it), then the next ones; false at the end.
  virtual bool FindNextTerminal(uint8_t pass, int16_t session, TerminalPlace& out) = 0;
  virtual bool FindTerminalComponent(uint8_t pass, int16_t session, TerminalPlace& out) = 0;
  // IlStartingTree and CompileTerminalTree of the tree that ends at the terminal.
  virtual void CompileTerminalTree(CompileOptions& options, const TerminalPlace& terminal) = 0;
  // IlComponentInitPass and IlWatchHookPass, after the last tree.
  virtual void ComponentPasses() = 0;
};
