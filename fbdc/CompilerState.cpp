#include "fbdc/CompilerState.h"

#include "fbdc/PcodeBuffer.h"

CompilerState& GetCompilerState() {
  static CompilerState state;
  return state;
}

PcodeBuffer& GetPcodeBuffer() {
  static PcodeBuffer buffer;
  return buffer;
}
