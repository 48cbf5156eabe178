/*
 * Keeps one program-wide pointer to the active session compiler, initially the static tree
 * generator; the setter returns the pointer it replaces, so a caller can restore it.
 */
#include "fbdc/TreeSessionCompiler.h"

#include "fbdc/TreeCodeGenerator.h"

namespace {

// Real compilations use the code generator's tree walk.
TreeSessionCompiler*& Installed() {
  static TreeCodeGenerator generator;
  static TreeSessionCompiler* compiler = &generator;
  return compiler;
}

}  // namespace

TreeSessionCompiler* SetTreeSessionCompiler(TreeSessionCompiler* compiler) {
  TreeSessionCompiler* previous = Installed();
  Installed() = compiler;
  return previous;
}

TreeSessionCompiler* GetTreeSessionCompiler() { return Installed(); }
