/*
 * Keeps one process-wide pointer each to a SheetFrame and a TreeSessionCompiler, null until set;
 * the setters return the previous pointer, so that a caller can put it back later.
 */
#include "fbdc/CodeGeneratorHooks.h"

namespace {

struct Hooks {
  SheetFrame* frame = nullptr;
  TreeSessionCompiler* session = nullptr;
};

Hooks& TheHooks() {
  static Hooks hooks;
  return hooks;
}

template <class T>
T* Exchange(T*& slot, T* value) {
  T* previous = slot;
  slot = value;
  return previous;
}

}  // namespace

SheetFrame* SetSheetFrame(SheetFrame* frame) { return Exchange(TheHooks().frame, frame); }
TreeSessionCompiler* SetTreeSessionCompiler(TreeSessionCompiler* session) {
  return Exchange(TheHooks().session, session);
}
SheetFrame* GetSheetFrame() { return TheHooks().frame; }
TreeSessionCompiler* GetTreeSessionCompiler() { return TheHooks().session; }
