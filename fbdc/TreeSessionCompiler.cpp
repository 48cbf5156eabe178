#include "fbdc/TreeSessionCompiler.h"

namespace {

TreeSessionCompiler*& Installed() {
  static TreeSessionCompiler* compiler = nullptr;
  return compiler;
}

}  // namespace

TreeSessionCompiler* SetTreeSessionCompiler(TreeSessionCompiler* compiler) {
  TreeSessionCompiler* previous = Installed();
  Installed() = compiler;
  return previous;
}

TreeSessionCompiler* GetTreeSessionCompiler() { return Installed(); }
