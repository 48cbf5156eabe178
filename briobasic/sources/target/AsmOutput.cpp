#include "briobasic/sources/target/AsmOutput.h"

#include "briobasic/sources/BasicMessages.h"
#include "briobasic/sources/BasicTables.h"
#include "briobasic/sources/Compilation.h"
#include "briobasic/sources/RegisterSet.h"
#include "briobasic/sources/TraceLog.h"
#include "commons/streams/PathUtility.h"
#include "commons/streams/ReplaceFile.h"
#include "platform/Format.h"

namespace brio {
namespace {

constexpr std::size_t kTextBlock = 64 * 1024;

std::string Tabbed(const std::string& text) { return "\t" + text + "\n"; }

// The two halves of a pair (r0r1 is r0 and r1), or the register itself twice.
std::pair<const char*, const char*> Halves(uint8_t reg) {
  if (RegisterTableWidth(reg) != 64) return {RegisterTableName(reg), RegisterTableName(reg)};
  const uint8_t low = static_cast<uint8_t>(1 + 2 * (reg - kR0R1));
  return {RegisterTableName(low), RegisterTableName(static_cast<uint8_t>(low + 1))};
}

std::string LoadImmediateText(const CodeLine& line) {
  const char* name = RegisterTableName(line.destination);
  const uint8_t metric = TypeMetric(line.constant.type);
  const bool real = line.constant.IsReal();
  const bool zero = metric == 0 || (real ? line.constant.real == 0.0 : line.constant.integer == 0);
  if (zero && RegisterTableWidth(line.destination) == 64) {
    const auto [low, high] = Halves(line.destination);
    return Tabbed(platform::Format("mov %s,#0", low)) + Tabbed(platform::Format("mov %s,#0", high));
  }
  if (zero) return Tabbed(platform::Format("mov %s,#0", name));
  if (real || metric > 32) {
    RaiseBasicError(kInternalErrorCode, "arm_v7m", __LINE__);
    return {};
  }
  const auto value = static_cast<uint32_t>(line.constant.integer);
  std::string text = Tabbed(platform::Format("movw %s,#0x%04X", name, value & 0xFFFF));
  if (metric == 32 && (value >> 16) != 0) text += Tabbed(platform::Format("movt %s,#0x%04X", name, value >> 16));
  return text;
}

std::string MoveText(const CodeLine& line) {
  if (RegisterTableWidth(line.destination) == 0 || RegisterTableWidth(line.source) == 0) {
    RaiseBasicError(kInternalErrorCode, "arm_v7m", __LINE__);
    return {};
  }
  const auto [toLow, toHigh] = Halves(line.destination);
  const auto [fromLow, fromHigh] = Halves(line.source);
  std::string text = Tabbed(platform::Format("mov %s,%s", toLow, fromLow));
  if (RegisterTableWidth(line.destination) == 64 && RegisterTableWidth(line.source) == 64) {
    text += Tabbed(platform::Format("mov %s,%s", toHigh, fromHigh));
  }
  return text;
}

}  // namespace

CodeBuffer& AsmOutput() { return CurrentCompilation().output; }

std::string CodeLineText(const CodeLine& line) {
  switch (line.kind) {
    case LINE_TEXT: return line.text;
    case LINE_LDIM: return LoadImmediateText(line);
    case LINE_STRM: return Tabbed("# strm ");
    case LINE_BRANCH: return Tabbed("b " + line.text);
    case LINE_LABEL: return ((line.flags & kLineThumbFunction) ? Tabbed(".thumb_func") : "") + line.text + ":\n";
    case LINE_CALL: return Tabbed("bl " + line.text);
    case LINE_MVR: return MoveText(line);
    case LINE_ENTR:
      return Tabbed(platform::Format("# enter code $-FXSTART(\"%s\")", line.text)) + Tabbed("stmfd sp!,{lr}");
    case LINE_LEAV:
      return Tabbed(platform::Format("# leave code $-FXEND(\"%s\")", line.text)) + Tabbed("ldmfd sp!,{lr}") +
             Tabbed("mov pc,lr");
    case LINE_ARCP: return Tabbed("# argument(s) copy");
    case LINE_PVIR:
      return Tabbed("# (PVIR) Push registers used as variable in a procedure") +
             Tabbed("stmfd sp!,{" + line.detail + "}");
    case LINE_POIR:
      return Tabbed("# (POIR) Pop registers used as variable in a procedure") +
             Tabbed("ldmfd sp!,{" + line.detail + "}");
    case LINE_BRANCH_FALSE: return Tabbed("cmp r0,#0") + Tabbed("beq " + line.text);
    case LINE_BRKP: return line.text + ": # $-BRKP(" + line.detail + ")\n";
    default: return {};
  }
}

ProgramText& CompiledProgram() { return CurrentCompilation().program; }

void ProgramText::AddLines(CodeBuffer& lines) {
  for (const CodeLine& line : lines.GetLines()) {
    if (line.kind == LINE_PUBLIC) {
      publics += Tabbed(".global " + line.text);
      continue;
    }
    if (blocks.empty() || blocks.back().size() >= kTextBlock)
      blocks.emplace_back().reserve(kTextBlock + kTextBlock / 8);
    blocks.back() += CodeLineText(line);
  }
  lines.Reset();
}

bool AddTopLevelItem(CodeTreeNode&& item) {
  ProgramText& program = CompiledProgram();
  item.DumpChild(program.dump, 1);
  ++program.items;
  // The walk's entries in the code log belong after the whole parse's.
  CodeBuffer walked;
  CodeLog().Divert(&program.walkLog);
  item.Walk(walked);
  CodeLog().Divert(nullptr);
  program.AddLines(walked);
  return true;
}

bool WriteTreeDump(const CodeTreeNode& root, const std::string& path) {
  const ProgramText& program = CompiledProgram();
  return ReplaceFileContents(path, root.DumpHeading(program.items) + program.dump, platform::SaveSync::kNone);
}

bool WriteAsmFile(const std::string& path) {
  CodeBuffer& output = AsmOutput();
  ProgramText lines;
  lines.AddLines(output);
  const ProgramText& program = CompiledProgram();
  kQC_String full(path.c_str());
  std::string text = Tabbed("# Declarations") + Tabbed("# Note: The .file directive is used to refer to source code");
  text += platform::Format(
      "\t.file \"%s\"\n\t.align 2\n\t.code 16\n\t.arch armv7-m \n\t.cpu cortex-m3\n\t.syntax unified\n\t.text\n",
      PathUtility::GetFileName(full).GetSafeString());
  text += Tabbed("# Public(s)") + lines.publics + program.publics + Tabbed("# Breakpoint(s)");
  FileReplacement file(path, platform::SaveSync::kNone);
  bool written = file.Ready();
  const auto write = [&](const std::string& bytes) {
    written = written && file.File().Write(bytes.data(), bytes.size()) >= 0;
  };
  write(text);
  for (const std::string& block : lines.blocks) write(block);
  for (const std::string& block : program.blocks) write(block);
  return written && file.Commit();
}

}  // namespace brio
