/*
 * Forwards terminal searches to TerminalSearch and hands each tree to a TreeWalk made for that
 * tree, whose emit flag comes from the options. The component passes get no options and run with
 * emission on.
 */
#include "fbdc/codegen/TreeCodeGenerator.h"

#include "fbdc/CompilerState.h"
#include "fbdc/codegen/IntermediateOperations.h"
#include "fbdc/codegen/TreeWalk.h"

namespace {

// Bit 1 of the options' first word: p-code records are made (always, in a compilation).
bool Emits(const CompileOptions& options) { return (options.word0 & 2) != 0; }

}  // namespace

void TreeCodeGenerator::ClearCompiledMarks() { TerminalSearch::ClearCompiledMarks(); }

bool TreeCodeGenerator::FindNextTerminal(uint8_t pass, int16_t session, TerminalPlace& out) {
  return search_.FindNextTerminal(pass, session, out);
}

bool TreeCodeGenerator::FindTerminalComponent(uint8_t pass, int16_t session, TerminalPlace& out) {
  return search_.FindTerminalComponent(pass, session, out);
}

void TreeCodeGenerator::CompileTerminalTree(CompileOptions& options, const TerminalPlace& terminal) {
  const bool emit = Emits(options);
  // The tree's start is recorded ahead of the walk, so that it precedes the operations of that
  // tree.
  IlStartingTree(emit, terminal.node, terminal.link);
  TreeWalk(emit).CompileTerminalTree(terminal.component, terminal.node, terminal.link);
}

void TreeCodeGenerator::ComponentPasses() {
  IlComponentInitPass(true);
  IlWatchHookPass(true);
}
