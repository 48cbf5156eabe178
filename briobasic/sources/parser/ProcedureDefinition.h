// Procedure definitions and the routine around a body, which the entry point shares:
// its variables placed, its statements parsed, then the prologue (the public Thumb
// label, lr and every r4 to r11 register the body uses saved, the frame reserved,
// the arguments copied home) and the epilogue (the leave label that `return` jumps
// to, the frame freed, the registers restored, the return). A procedure that can
// reach its "end sub" answers 0 there; one with a declared result type is warned of.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "briobasic/sources/CodeTreeNode.h"
#include "briobasic/sources/VarRecord.h"

namespace brio {

// The routine being compiled; number 0 and the script's label in the entry point.
struct ProcedureContext {
  int32_t number = 0;
  std::string name;
  int32_t leaveLabel = 0;
  bool active = false;
  uint16_t returnType = kTypeInteger;  // what `return` hands back
};

ProcedureContext& CurrentProcedure();

// No procedure of the script (and with `entryPointToo` not the entry point's routine)
// has the name yet; reported when one has.
bool IsRoutineNameFree(const std::string& name, bool entryPointToo);

struct Routine {
  std::string name;
  int32_t line = 0;  // of its "sub" or "entrypoint"
  int32_t number = 0;
  uint16_t returnType = kTypeInteger;
  bool typed = false;  // its result type is declared
  ArgList args;
  std::vector<VarRecord> locals;
};

// After "sub": the header, the body up to "end sub"; appends the procedure node to
// `root`. False (reported) when the definition cannot be compiled.
bool Level_Procedure(CodeTreeNode& root);

// The dim section and the statements up to the end `endId`, into `holder` (a
// statements node of `bodyKind`), with the prologue and the epilogue code.
bool CompileRoutine(Routine& routine, uint16_t endId, uint8_t bodyKind, CodeBuffer& prologue, CodeTreeNode& holder,
                    CodeBuffer& epilogue, CodeTreeNode& root);

}  // namespace brio
