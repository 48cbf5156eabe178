#include "briobasic/sources/target/AsmOutput.h"

#include "briobasic/sources/BasicMessages.h"
#include "briobasic/sources/BasicTables.h"
#include "briobasic/sources/Compilation.h"
#include "briobasic/sources/RegisterSet.h"
#include "commons/streams/PathUtility.h"
#include "commons/streams/ReplaceFile.h"
#include "platform/Format.h"

namespace brio {
namespace {

constexpr std::size_t kWriteBlock = 64 * 1024;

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

bool WriteAsmFile(const std::string& path, CodeTreeNode* tree) {
  FileReplacement file(path, platform::SaveSync::kNone);
  bool written = file.Ready();
  std::string text;
  const auto write = [&] {
    written = written && file.File().Write(text.data(), text.size()) >= 0;
    text.clear();
  };
  CodeBuffer& output = AsmOutput();
  kQC_String full(path.c_str());
  text = Tabbed("# Declarations") + Tabbed("# Note: The .file directive is used to refer to source code");
  text += platform::Format(
      "\t.file \"%s\"\n\t.align 2\n\t.code 16\n\t.arch armv7-m \n\t.cpu cortex-m3\n\t.syntax unified\n\t.text\n",
      PathUtility::GetFileName(full).GetSafeString());
  text += Tabbed("# Public(s)");
  const auto addPublic = [&](const CodeLine& line) {
    if (line.kind == LINE_PUBLIC) text += Tabbed(".global " + line.text);
  };
  for (const CodeLine& line : output.GetLines()) addPublic(line);
  if (tree) {
    for (const CodeTreeNode& child : tree->GetChildren()) child.ForEachWalkedLine(addPublic);
  }
  text += Tabbed("# Breakpoint(s)");
  // The other lines go out in blocks of about 64 KiB, the tree's walked one
  // top-level node at a time and let go once they are text.
  const auto take = [&](CodeBuffer& lines) {
    for (const CodeLine& line : lines.GetLines()) {
      if (line.kind != LINE_PUBLIC) text += CodeLineText(line);
      if (text.size() >= kWriteBlock) write();
    }
    lines.Reset();
  };
  take(output);
  if (tree) FlattenCodeTree(*tree, output, take);
  write();
  return written && file.Commit();
}

}  // namespace brio
