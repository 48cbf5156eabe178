/*
 * Turns the typed lines of a code buffer into assembler text and writes the assembler file and the
 * tree dump. AddTopLevelItem walks one finished item of the code tree into a temporary buffer,
 * ProgramText::AddLines makes that buffer text, and WriteAsmFile later joins this text with the
 * lines still held in AsmOutput. The output buffer and the program text both belong to the current
 * compilation. Items have to be added before either writer runs, because a writer takes what is
 * there at that moment.
 */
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

// A block can end up larger than this: a line goes whole into the last block as long as that block
// was still below the limit.
constexpr std::size_t kTextBlock = 64 * 1024;

// Appends one tab-indented line made of `pieces`.
template <class... T>
void Tabbed(std::string& out, const T&... pieces) {
  out += '\t';
  ((out += pieces), ...);
  out += '\n';
}

template <class... A>
void TabbedFormat(std::string& out, std::string_view format, const A&... args) {
  out += '\t';
  platform::AppendFormat(out, format, args...);
  out += '\n';
}

// The two halves of a pair (r0r1 is r0 and r1), or the register itself twice.
std::pair<const char*, const char*> Halves(uint8_t reg) {
  if (RegisterTableWidth(reg) != 64) return {RegisterTableName(reg), RegisterTableName(reg)};
  // Single registers count from 1 (r0) and pairs from kR0R1, so the pair kR0R1 + 1 gives 1 + 2 * 1
  // = 3, and its halves are codes 3 and 4, r2 and r3.
  const uint8_t low = static_cast<uint8_t>(1 + 2 * (reg - kR0R1));
  return {RegisterTableName(low), RegisterTableName(static_cast<uint8_t>(low + 1))};
}

void AppendLoadImmediate(std::string& out, const CodeLine& line) {
  const char* name = RegisterTableName(line.destination);
  const uint8_t metric = TypeMetric(line.constant.type);
  const bool real = line.constant.IsReal();
  // A type without a width counts as zero whatever value it carries. Zero is tested first because
  // it is the one real or 64-bit value that can be loaded; the others end in the internal error
  // below.
  const bool zero = metric == 0 || (real ? line.constant.real == 0.0 : line.constant.integer == 0);
  if (zero && RegisterTableWidth(line.destination) == 64) {
    const auto [low, high] = Halves(line.destination);
    Tabbed(out, "mov ", low, ",#0");
    Tabbed(out, "mov ", high, ",#0");
    return;
  }
  if (zero) return Tabbed(out, "mov ", name, ",#0");
  if (real || metric > 32) {
    RaiseBasicError(kInternalErrorCode, "arm_v7m", __LINE__);
    return;
  }
  const auto value = static_cast<uint32_t>(line.constant.integer);
  // movw sets the low half and clears the high one, so movt is needed just for a non-zero high
  // half: 0x00012345 gives movw #0x2345 and movt #0x0001, while 0x2345 needs the movw alone.
  TabbedFormat(out, "movw %s,#0x%04X", name, value & 0xFFFF);
  if (metric == 32 && (value >> 16) != 0) TabbedFormat(out, "movt %s,#0x%04X", name, value >> 16);
}

void AppendMove(std::string& out, const CodeLine& line) {
  if (RegisterTableWidth(line.destination) == 0 || RegisterTableWidth(line.source) == 0) {
    RaiseBasicError(kInternalErrorCode, "arm_v7m", __LINE__);
    return;
  }
  // Two pairs are copied half by half, r0r1 to r2r3 as "mov r2,r0" and "mov r3,r1". If one side is
  // a single register, one move is written: r0r1 to r4 gives "mov r4,r0".
  const auto [toLow, toHigh] = Halves(line.destination);
  const auto [fromLow, fromHigh] = Halves(line.source);
  Tabbed(out, "mov ", toLow, ",", fromLow);
  if (RegisterTableWidth(line.destination) == 64 && RegisterTableWidth(line.source) == 64) {
    Tabbed(out, "mov ", toHigh, ",", fromHigh);
  }
}

// Appends the text of one line as it goes into the file.
void AppendCodeLineText(std::string& out, const CodeLine& line) {
  switch (line.kind) {
    case LINE_TEXT: out += line.text; return;
    case LINE_LDIM: return AppendLoadImmediate(out, line);
    case LINE_STRM: return Tabbed(out, "# strm ");
    case LINE_BRANCH: return Tabbed(out, "b ", line.text);
    case LINE_LABEL:
      // The directive applies to the next symbol, so it has to stand directly before the label.
      if (line.flags & kLineThumbFunction) Tabbed(out, ".thumb_func");
      out += line.text;
      out += ":\n";
      return;
    case LINE_CALL: return Tabbed(out, "bl ", line.text);
    case LINE_MVR: return AppendMove(out, line);
    // A bl inside the procedure overwrites lr, so it is saved on entry. LINE_LEAV pops it again
    // and returns through it, which requires that whatever was pushed in between has been popped
    // by then.
    case LINE_ENTR: Tabbed(out, "# enter code $-FXSTART(\"", line.text, "\")"); return Tabbed(out, "stmfd sp!,{lr}");
    case LINE_LEAV:
      Tabbed(out, "# leave code $-FXEND(\"", line.text, "\")");
      Tabbed(out, "ldmfd sp!,{lr}");
      return Tabbed(out, "mov pc,lr");
    case LINE_ARCP: return Tabbed(out, "# argument(s) copy");
    case LINE_PVIR:
      Tabbed(out, "# (PVIR) Push registers used as variable in a procedure");
      return Tabbed(out, "stmfd sp!,{", line.detail, "}");
    case LINE_POIR:
      Tabbed(out, "# (POIR) Pop registers used as variable in a procedure");
      return Tabbed(out, "ldmfd sp!,{", line.detail, "}");
    // The condition is expected in r0, where the comparison emitters leave 0 or 1; 0 takes the
    // branch.
    case LINE_BRANCH_FALSE: Tabbed(out, "cmp r0,#0"); return Tabbed(out, "beq ", line.text);
    case LINE_BRKP:
      out += line.text;
      out += ": # $-BRKP(";
      out += line.detail;
      out += ")\n";
      return;
    default: return;
  }
}

}  // namespace

CodeBuffer& AsmOutput() { return CurrentCompilation().output; }

std::string CodeLineText(const CodeLine& line) {
  std::string text;
  AppendCodeLineText(text, line);
  return text;
}

ProgramText& CompiledProgram() { return CurrentCompilation().program; }

void ProgramText::AddLines(CodeBuffer& lines) {
  for (const CodeLine& line : lines.GetLines()) {
    if (line.kind == LINE_PUBLIC) {
      Tabbed(publics, ".global ", line.text);
      continue;
    }
    // The extra eighth leaves room for the line that crosses the limit, so that appending it does
    // not normally reallocate the block.
    if (blocks.empty() || blocks.back().size() >= kTextBlock)
      blocks.emplace_back().reserve(kTextBlock + kTextBlock / 8);
    AppendCodeLineText(blocks.back(), line);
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
  // Ends the diversion, so that what is logged after this item does not land in walkLog.
  CodeLog().Divert(nullptr);
  program.AddLines(walked);
  return true;
}

bool WriteTreeDump(const CodeTreeNode& root, const std::string& path) {
  const ProgramText& program = CompiledProgram();
  // The heading needs the number of items, which is why the items' dump is collected apart and
  // joined to it here.
  return ReplaceFileContents(path, root.DumpHeading(program.items) + program.dump, platform::SaveSync::kNone);
}

bool WriteAsmFile(const std::string& path) {
  CodeBuffer& output = AsmOutput();
  ProgramText lines;
  // Empties AsmOutput before the file is opened, so after a failed write those lines are gone and
  // a second call would write the program's text without them.
  lines.AddLines(output);
  const ProgramText& program = CompiledProgram();
  kQC_String full(path.c_str());
  std::string text;
  Tabbed(text, "# Declarations");
  Tabbed(text, "# Note: The .file directive is used to refer to source code");
  text += platform::Format(
      "\t.file \"%s\"\n\t.align 2\n\t.code 16\n\t.arch armv7-m \n\t.cpu cortex-m3\n\t.syntax unified\n\t.text\n",
      PathUtility::GetFileName(full).GetSafeString());
  Tabbed(text, "# Public(s)");
  text += lines.publics + program.publics;
  Tabbed(text, "# Breakpoint(s)");
  FileReplacement file(path, platform::SaveSync::kNone);
  bool written = file.Ready();
  const auto write = [&](const std::string& bytes) {
    // The first failed write clears the flag, and the blocks after it are skipped.
    written = written && file.File().Write(bytes.data(), bytes.size()) >= 0;
  };
  write(text);
  for (const std::string& block : lines.blocks) write(block);
  for (const std::string& block : program.blocks) write(block);
  // Commit is reached when every write succeeded; otherwise the old file is not replaced.
  return written && file.Commit();
}

}  // namespace brio
