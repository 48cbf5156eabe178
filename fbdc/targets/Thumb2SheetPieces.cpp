#include "fbdc/targets/Thumb2SheetPieces.h"

#include <algorithm>
#include <ctime>
#include <string_view>

#include "commons/text/typ1131.h"
#include "fbdc/CompilerState.h"
#include "fbdc/NumberText.h"
#include "fbdc/codegen/ConstantEncoding.h"
#include "fbdc/codegen/PcodeBuffer.h"
#include "fbdc/codegen/VarSegments.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/targets/Thumb2Conventions.h"
#include "platform/Format.h"
#include "symengine/DataStructItem.h"

namespace {

constexpr uint16_t kResourceOperandSize = 4;

// The section lines of an instance block, without their tab.
constexpr const char* kConst = ".section ._const , \"a\"";
constexpr const char* kZdata = ".section ._zdata , \"aw\"";
constexpr const char* kIdata = ".section ._idata , \"aw\"";
constexpr const char* kIconst = ".section ._iconst , \"a\"";
constexpr const char* kRdata = ".section ._rdata , \"aw\"";
constexpr const char* kAlign = ".align 1";

constexpr std::string_view kDirectives[] = {"assert",   "define",  "elif",         "elifdef", "elifndef", "else",
                                            "endif",    "error",   "ident",        "if",      "ifdef",    "ifndef",
                                            "import",   "include", "include_next", "line",    "pragma",   "sccs",
                                            "unassert", "undef",   "warning"};

std::string Dashes(std::size_t count) { return std::string(count, '-'); }

// The local time in the standard library's ctime form, without its line feed.
std::string LaunchTime() {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  if (localtime_r(&now, &t) == nullptr) return "*TIMESTAMP*";
  return platform::Format("%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[t.tm_wday % 7], kMonths[t.tm_mon % 12], t.tm_mday,
                          t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
}

// One instruction line of `size` bytes placed in the buffer.
void CodeLine(uint8_t size, std::string_view text) { GetPcodeBuffer().PlaceCodeLine(size, text); }

// A label other code calls: the registers the printer tracks are forgotten after it.
void EntryLabel(const std::string& text) {
  PcodeBuffer& out = GetPcodeBuffer();
  PcodeRecord& record = out.NewRecord(kPcodeCode);
  record.flags = PcodeRecord::kCallsRoutine;
  record.text = text;
  out.PlaceBuilt(0);
}

void BlockBanner(const char* title) {
  GetPcodeBuffer().Printf(
      "\n\t#########################################\n\t#\n\t# "
      "%s\n\t#\n\t#########################################\n\n",
      title);
}

// The blanks that right-align a text of `size` characters in 16 columns (none for a
// longer text, which is kept whole).
std::string_view ColumnPad(std::size_t size) {
  static constexpr std::string_view kBlanks = "                ";
  return kBlanks.substr(0, size < kBlanks.size() ? kBlanks.size() - size : 0);
}

// What goes before a name in a comment: an underscore when the name starts with a digit
// or is a preprocessor directive.
std::string_view CommentItemPrefix(std::string_view name) {
  if (name.empty()) return "";
  const char first = name.front();
  if (first >= '0' && first <= '9') return "_";
  // Every directive is written in lower-case letters.
  const bool directive = first >= 'a' && first <= 'z' &&
                         std::find(std::begin(kDirectives), std::end(kDirectives), name) != std::end(kDirectives);
  return directive ? "_" : "";
}

// `lead`, then "\t# " and the comment item of `name` right-aligned in 16 columns, then
// `rest` and `after`, as one comment.
void ItemLine(std::string_view name, std::string_view rest, std::string_view lead = {}, std::string_view after = {}) {
  const std::string_view prefix = CommentItemPrefix(name);
  GetPcodeBuffer().PrintPieces({lead, "\t# ", ColumnPad(prefix.size() + name.size()), prefix, name, rest, after});
}

// One "\t# %16s %4d" line, between `lead` and `after`.
void SizeLine(std::string_view name, int size, std::string_view lead = {}, std::string_view after = {}) {
  std::string rest = " ";
  ItemLine(name, AppendDecimal(rest, static_cast<uint32_t>(size), 4).append("\n"), lead, after);
}

// The rule under the sizes, their total and `after`, as one comment.
void SizeFooter(int total, std::string_view after) {
  static constexpr std::string_view kRule = "\t#                  ----\n";
  SizeLine("SIZE=", total, kRule, after);
}

void PropertiesComment(uint16_t c, std::string_view after) {
  int total = 0;
  for (uint8_t n = 0; n < CompGetConstantCount(c); ++n) {
    const NetConstant& constant = CompGetConstant(c, n);
    if (constant.flags & kConstantResourceOperand) {
      ItemLine(constant.name, "\n");
      SizeLine("(PLCRESID32)", kResourceOperandSize);
      total += kResourceOperandSize;
      continue;
    }
    const uint16_t size = Iec1131TypeSize(constant.type, 0, 0);
    SizeLine(constant.name, size);
    total += size;
  }
  SizeFooter(total, after);
}

void DataComment(uint16_t c, std::string_view after) {
  int total = 0;
  for (uint16_t n = 0; n < CompGetDataStructCount(c); ++n) {
    const DataStructItem* item = CompGetDataStructItem(c, n);
    if (item == nullptr || item->byte4 != kLaidOutDataItem) continue;
    const uint16_t size = Iec1131TypeSize(item->dataType, 0, 0);
    SizeLine(item->name.GetSafeString(), size);
    total += size;
  }
  SizeFooter(total, after);
}

// Sheet 0 also names its records as the watch table does: "__prptr_inst_%04d__".
std::string WatchForm(const char* format, const std::string& instance) {
  return GetCompilerState().sheetNumber == 0 ? platform::Format(format, instance, instance) : std::string();
}

}  // namespace

std::string Thumb2CommentItem(const std::string& name) { return std::string(CommentItemPrefix(name)).append(name); }

std::string Thumb2FileName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Thumb2EmitFileHeader() {
  const CompilerState& state = GetCompilerState();
  const bool stamp = state.headerStampFlag != 0;
  const std::string dashes = "\t#" + Dashes(78) + "\n";
  GetPcodeBuffer().Printf(
      "%s\t# qzstudio\n\t# FBD/LADDER Compiler generated code (Cortex(R)-M3 Thumb(R)-2 v7m Version)\n"
      "\t# Compiler Release : %s\n\t# Compiling launched %s\n%s\n",
      dashes, stamp ? kThumb2CompilerRelease : "*RELEASE*", stamp ? LaunchTime() : "*TIMESTAMP*", dashes);
}

void Thumb2EmitSections() {
  const CompilerState& state = GetCompilerState();
  PcodeBuffer& out = GetPcodeBuffer();
  std::string sections;
  for (const char* line : kThumb2WritableSections) sections += line;
  out.PrintDirective("%s", sections);
  out.PrintDirective(std::string("\t#\n\t# Source File: \"%s\"\n\t#\n") + kThumb2HeaderBlock, state.netlistPath,
                     Thumb2FileName(state.netlistPath));
}

void Thumb2EmitGlobals() {
  const CompilerState& state = GetCompilerState();
  if (state.multisheetFlag)
    return GetPcodeBuffer().PrintDirective("\t.global %s\n\t.global %s\n", state.mainLabel, state.initLabel);
  GetPcodeBuffer().PrintDirective("\t.global %s\n", state.mainLabel);
}

void Thumb2EmitRuntimeExterns() {
  for (const char* line : kThumb2SheetExterns) GetPcodeBuffer().PrintDirective("%s", line);
}

void Thumb2EmitInitRoutineHead() {
  BlockBanner("Component Initialisation");
  CodeLine(0, "# CODE SEGMENT");
  CodeLine(0, Thumb2TextSectionName());
  CodeLine(0, ".thumb_func");
  EntryLabel(GetCompilerState().initLabel + ":\n");
  CodeLine(4, "stmfd sp!,{lr}");
}

void Thumb2EmitInitRoutineTail() {
  CodeLine(0, "# RET");
  CodeLine(4, "ldmfd sp!,{lr}");
  CodeLine(4, "bx lr");
}

void Thumb2EmitWatchHooksBanner() { BlockBanner("Watch Hooks"); }

void Thumb2EmitHookLabel(const std::string& label) {
  GetPcodeBuffer().PlaceNamed(kPcodeGlobal, label);
  EntryLabel(label + ":\n");
}

void Thumb2EmitHookEnter() {
  CodeLine(0, "# Enter");
  CodeLine(4, "stmfd sp!,{lr}");
}

void Thumb2EmitHookLeave() {
  CodeLine(0, "# Leave");
  CodeLine(4, "ldmfd sp!,{lr}");
  CodeLine(4, "bx lr");
}

void Thumb2EmitInstanceBanner() { BlockBanner("DPN BLOCK(s)"); }

std::string Thumb2FormatByteLines(const uint8_t* image, uint16_t count, uint16_t perLine) {
  std::string lines;
  for (uint16_t i = 0; i < count; i = static_cast<uint16_t>(i + perLine)) {
    lines += "\t.byte ";
    for (uint16_t k = i; k < count && k < i + perLine; ++k) {
      if (k != i) lines += ',';
      AppendHex(lines.append("0x"), image[k], 2);
    }
    lines += "\n";
  }
  return lines;
}

void Thumb2EmitComponentComment(const VarEntry& instance, std::string_view after) {
  const uint16_t c = instance.componentIndex;
  GetPcodeBuffer().PrintPieces({"\t# Component ", CompGetSymbolName(c), " Consist Of:\n\t#\n\t# PROPSTR\n"});
  PropertiesComment(c, "\t#\n\t#\n\t# DATASTR\n");
  DataComment(c, after);
}

int Thumb2EmitInstanceData(const VarEntry& instance, const uint8_t* image, uint16_t dataSize, uint16_t imageSize) {
  PcodeBuffer& out = GetPcodeBuffer();
  const std::string sheet = GetCurrentSheetName();
  const std::string inst = Thumb2InstanceText(instance.netlistNumber);
  const std::string bytes = Thumb2FormatByteLines(image, imageSize, 4);
  const std::string data = Thumb2SegmentLabel(1, sheet.c_str(), inst.c_str());
  const std::string properties = Thumb2SegmentLabel(2, sheet.c_str(), inst.c_str());
  out.PrintPieces({"\t#---------------------------------------#\n\t# DPNBLOCK REF = ",
                   CompGetReference(instance.componentIndex), ",", inst, "\n\t#\n"});
  Thumb2EmitComponentComment(instance, "\t#---------------------------------------#\n");
  out.EmitKindPieces(kPcodeVerbatim, 20,
                     {"\t# CONST\n\t", kConst, "\n\t", kAlign, "\n\t.global ", data, "\n\t.global ", properties, "\n",
                      WatchForm("\t.global __dtptr_%s__\n\t.global __prptr_%s__\n", inst)});
  const std::string space = dataSize > 0 ? "\t.space " + Decimal(dataSize) : std::string();
  out.EmitKindPieces(kPcodeVerbatim, 0,
                     {"\t# ZDATA (DATASTR)\n\t", kZdata, "\n\t", kAlign, "\n", data, ":\n",
                      WatchForm("__dtptr_%s__:\n", inst), "__zdata_", inst, "__:", space, "\n"});
  out.EmitKindPieces(
      kPcodeVerbatim, 0,
      {"\t# PROPSTR\n\t", kConst, "\n\t", kAlign, "\n", properties, ":\n", WatchForm("__prptr_%s__:\n", inst), bytes});
  out.EmitKindPieces(kPcodeVerbatim, 0,
                     {"\t# IDATA\n\t", kIdata, "\n\t", kAlign, "\n__idata_", inst, "__:\n\t# ICONST\n\t", kIconst,
                      "\n\t", kAlign, "\n__iconst_", inst, "__:\n"});
  out.EmitKindPieces(
      kPcodeVerbatim, 0,
      {"\t# RDATA\n\t", kRdata, "\n\t", kAlign, "\n__rdata_", inst, "__:\t# No RDATA\n\t#----------#\n\n"});
  return 1;
}

void Thumb2EmitDataAreas(uint16_t nodeBytes, uint16_t netBreaks) {
  PcodeBuffer& out = GetPcodeBuffer();
  const auto area = [&out](const char* title, const char* label, uint32_t bytes) {
    out.WriteText("\n");
    out.WriteBoxedComment("%s", title);
    out.WriteText("\t.data\n");
    out.WriteText("\t.align 2\n");
    out.WriteText("%s:\t.ds %d\n", label, bytes);
  };
  if (nodeBytes != 0) area("Data", Thumb2NodesLabel(), nodeBytes);
  if (netBreaks != 0) area("Net Break(s) Data", Thumb2NetBreakLabel(), 4u * netBreaks);
  out.WriteText("\t.end\n");
}
