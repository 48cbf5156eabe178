// The line builders: typed lines for labels, branches, calls, register moves,
// constant loads, procedure entry and exit and breakpoint labels, each also noted
// in the code log.
#pragma once

#include <cstdint>
#include <string>

#include "briobasic/sources/CodeBuffer.h"
#include "briobasic/sources/expeval/TypedValue.h"

namespace brio {

enum BreakpointKind : uint8_t { kPointFni = 1, kPointFnc1 = 2, kPointFnc2 = 3, kPointFne = 4 };

// "L%05d".
std::string LabelText(int32_t number);

void AddLoadImmediateLine(CodeBuffer& buffer, uint8_t reg, const TypedValue& constant);
void AddMvrLine(CodeBuffer& buffer, uint8_t destination, uint8_t source);
void AddPublicLine(CodeBuffer& buffer, const std::string& name);
void AddLabelLine(CodeBuffer& buffer, const std::string& name, bool isPublic, bool thumbFunction);
// A label with the next number of the compilation; returns the number.
int32_t NewNumberedLabel(CodeBuffer& buffer);
void AddBranchLine(CodeBuffer& buffer, int32_t label);
void AddBranchFalseLine(CodeBuffer& buffer, int32_t label);
void AddCallLine(CodeBuffer& buffer, const std::string& name);
void AddEnterLine(CodeBuffer& buffer, uint16_t frameSize, const std::string& procedure);
void AddArgCopyLine(CodeBuffer& buffer);
// Nothing for an empty register list ("r4,r5").
void AddPushVarsLine(CodeBuffer& buffer, const std::string& registers);
void AddPopVarsLine(CodeBuffer& buffer, const std::string& registers);
void AddLeaveLine(CodeBuffer& buffer, uint16_t frameSize, const std::string& procedure);
void AddBreakpointLine(CodeBuffer& buffer, int32_t line, uint8_t kind, int32_t value);

}  // namespace brio
