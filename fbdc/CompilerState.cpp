/*
 * Hands each caller the same state object, built on the first call.
 */
#include "fbdc/CompilerState.h"

CompilerState& GetCompilerState() {
  static CompilerState state;
  return state;
}
