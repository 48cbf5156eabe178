/*
 * Appends typed lines to a code buffer, filling in just the fields that the line's kind uses; the
 * text is made from them later by the assembler writer. Numbered labels draw on a counter in the
 * tables of the compilation, and branches name their target by that number, so both sides have to
 * go through LabelText.
 */
#include "briobasic/sources/target/LineBuilders.h"

#include "briobasic/sources/BasicTables.h"
#include "briobasic/sources/RegisterSet.h"
#include "briobasic/sources/TraceLog.h"
#include "briobasic/sources/target/CommentLines.h"
#include "platform/Format.h"

namespace brio {
namespace {

CodeLine& Fresh(CodeBuffer& buffer, uint8_t kind, std::string text = {}) {
  return buffer.NewLine(kind, std::move(text));
}

const char* PointName(uint8_t kind) {
  static constexpr const char* kNames[] = {"FNI", "FNC1", "FNC2", "FNE"};
  // Kinds count from 1, so kind 3 reads entry 2, "FNC2"; 0 and anything above 4 give "NULL".
  return kind >= 1 && kind <= 4 ? kNames[kind - 1] : "NULL";
}

}  // namespace

std::string LabelText(int32_t number) { return platform::Format("L%05d", number); }

void AddLoadImmediateLine(CodeBuffer& buffer, uint8_t reg, const TypedValue& constant) {
  CodeLine& line = Fresh(buffer, LINE_LDIM);
  line.destination = reg;
  line.constant = constant;
  CodeLog().LogPrint("mov %s,%s\n", RegisterTableName(reg), constant.Text());
}

void AddMvrLine(CodeBuffer& buffer, uint8_t destination, uint8_t source) {
  AppendComment(buffer, 1, "movr %s <- %s\n", RegisterTableName(destination), RegisterTableName(source));
  CodeLine& line = Fresh(buffer, LINE_MVR);
  line.destination = destination;
  line.source = source;
  CodeLog().LogPrint("mvr %s,%s\n", RegisterTableName(destination), RegisterTableName(source));
}

void AddPublicLine(CodeBuffer& buffer, const std::string& name) {
  Fresh(buffer, LINE_PUBLIC, name);
  CodeLog().LogPrint("\tpublic %s\n", name);
}

void AddLabelLine(CodeBuffer& buffer, const std::string& name, bool isPublic, bool thumbFunction) {
  if (isPublic) AddPublicLine(buffer, name);
  Fresh(buffer, LINE_LABEL, name).flags = thumbFunction ? kLineThumbFunction : 0;
  CodeLog().LogPrint("label %s\n", name);
}

int32_t NewNumberedLabel(CodeBuffer& buffer) {
  // The counter is raised before use: if it stands at 6, the label is L00007 and 7 is returned for
  // the branches to it.
  const auto number = static_cast<int32_t>(++GetBasicTables().labelCounter);
  AddLabelLine(buffer, LabelText(number), false, false);
  return number;
}

// Takes the number from NewNumberedLabel, not a name. Neither branch builder writes to the code
// log.
void AddBranchLine(CodeBuffer& buffer, int32_t label) { Fresh(buffer, LINE_BRANCH, LabelText(label)); }

void AddBranchFalseLine(CodeBuffer& buffer, int32_t label) { Fresh(buffer, LINE_BRANCH_FALSE, LabelText(label)); }

void AddCallLine(CodeBuffer& buffer, const std::string& name) {
  Fresh(buffer, LINE_CALL, name);
  CodeLog().LogPrint("call %s\n", name);
}

void AddEnterLine(CodeBuffer& buffer, uint16_t frameSize, const std::string& procedure) {
  // The frame size is kept in the line and logged; the text made from the line just saves lr.
  Fresh(buffer, LINE_ENTR, procedure).frameSize = frameSize;
  CodeLog().LogPrint("entr: frame size %d\n", frameSize);
}

void AddArgCopyLine(CodeBuffer& buffer) {
  Fresh(buffer, LINE_ARCP);
  CodeLog().LogPrint("arcp:\n");
}

void AddPushVarsLine(CodeBuffer& buffer, const std::string& registers) {
  // An empty list would give "stmfd sp!,{}", which the assembler rejects. The pop has to be given
  // the same list as the push, or the stack no longer matches.
  if (registers.empty()) return;
  Fresh(buffer, LINE_PVIR).detail = registers;
  CodeLog().LogPrint("pvir:\n");
}

void AddPopVarsLine(CodeBuffer& buffer, const std::string& registers) {
  if (registers.empty()) return;
  Fresh(buffer, LINE_POIR).detail = registers;
  CodeLog().LogPrint("poir:\n");
}

void AddLeaveLine(CodeBuffer& buffer, uint16_t frameSize, const std::string& procedure) {
  Fresh(buffer, LINE_LEAV, procedure).frameSize = frameSize;
  CodeLog().LogPrint("leav: frame size %d\n", frameSize);
}

void AddBreakpointLine(CodeBuffer& buffer, int32_t line, uint8_t kind, int32_t value) {
  CodeLine& record = Fresh(buffer, LINE_BRKP, platform::Format("BRKP_%06d_%s", line, PointName(kind)));
  record.detail = platform::Format("%d,KOF=%d,CBI=%d", line, kind, value);
}

}  // namespace brio
