// The internal-fault report of the placed components: code 18000 with the
// component source and the line, shown in the engine's diagnostic box.
#pragma once

#include "symengine/EngineServices.h"

// Reports the fault; answers 0, the failure result of the routine that reports it.
inline unsigned char ComponentFault(int line) {
  symengine::RaiseError(symengine::kInternalFault, 0, 1, "symengine/compnent", line, nullptr);
  return 0;
}
