#include "fbdc/targets/Thumb2SheetPieces.h"

#include <algorithm>
#include <ctime>
#include <span>
#include <string_view>

#include "commons/text/typ1131.h"
#include "fbdc/CompilerState.h"
#include "fbdc/LabelNames.h"
#include "fbdc/NumberText.h"
#include "fbdc/TextCursor.h"
#include "fbdc/codegen/ConstantEncoding.h"
#include "fbdc/codegen/PcodeBuffer.h"
#include "fbdc/codegen/VarSegments.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/targets/Thumb2Conventions.h"
#include "platform/Format.h"
#include "symengine/DataStructItem.h"

namespace {

using namespace std::string_view_literals;

constexpr uint16_t kResourceOperandSize = 4;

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

// The banner over a block of the file, with its title.
constexpr std::string_view kBlockBanner =
    "\n\t#########################################\n\t#\n\t# "
    "%s\n\t#\n\t#########################################\n\n";

void BlockBanner(const char* title) { GetPcodeBuffer().Printf(kBlockBanner, title); }

// "\t# " and the blanks that right-align a text of `size` characters in 16 columns
// behind it (none for a longer text, which is kept whole).
std::string_view ItemLineStart(std::size_t size) {
  static constexpr std::string_view kStart = "\t#                 ";
  constexpr std::size_t kColumns = 16;
  return kStart.substr(0, kStart.size() - std::min(size, kColumns));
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

// "\t# " and the comment item of `name` right-aligned in 16 columns, then the pieces of
// `rest`, as one line.
template <class... Rest>
void ItemLine(TextCursor& text, std::string_view name, const Rest&... rest) {
  const std::string_view prefix = CommentItemPrefix(name);
  text.Line(ItemLineStart(prefix.size() + name.size()), prefix, name, rest...);
}

// One "\t# %16s %4d" line.
void SizeLine(TextCursor& text, std::string_view name, int size) {
  ItemLine(text, name, " ", TextCursor::Column{size, 4}, "\n");
}

// The rule under the sizes, their total (a size line of "SIZE=") and `after`.
void SizeFooter(TextCursor& text, int total, std::string_view after) {
  text.Line("\t#                  ----\n\t#            SIZE= ", TextCursor::Column{total, 4}, "\n", after);
}

// Whether a name from the tables stands in a printed comment as it is written: it holds
// no '%' nor '.' to be made safe and no NUL character to end the comment. The names are
// of a few characters: looked at one by one, without a call.
bool IsPlainName(std::string_view name) {
  for (const char ch : name)
    if (ch == '%' || ch == '.' || ch == '\0') return false;
  return true;
}

void PropertiesComment(TextCursor& text, uint16_t c, std::string_view after) {
  int total = 0;
  for (uint8_t n = 0; n < CompGetConstantCount(c); ++n) {
    const NetConstant& constant = CompGetConstant(c, n);
    if (constant.flags & kConstantResourceOperand) {
      ItemLine(text, constant.name, "\n");
      SizeLine(text, "(PLCRESID32)", kResourceOperandSize);
      total += kResourceOperandSize;
      continue;
    }
    const uint16_t size = Iec1131TypeSize(constant.type, 0, 0);
    SizeLine(text, constant.name, size);
    total += size;
  }
  SizeFooter(text, total, after);
}

// Answers the items' total, the size of the instance's DATASTR record.
int DataComment(TextCursor& text, uint16_t c, std::string_view after) {
  int total = 0;
  const uint16_t count = CompGetDataStructCount(c);
  for (uint16_t n = 0; n < count; ++n) {
    const DataStructItem* item = CompGetDataStructItem(c, n);
    if (item == nullptr || item->byte4 != kLaidOutDataItem) continue;
    const uint16_t size = Iec1131TypeSize(item->dataType, 0, 0);
    SizeLine(text, item->name.GetSafeString(), size);
    total += size;
  }
  SizeFooter(text, total, after);
  return total;
}

// "Component ... Consist Of:", the PROPSTR items and their sizes, then the DATASTR items
// and theirs, and `after`. Answers the DATASTR record's size.
int ComponentComment(TextCursor& lines, uint16_t c, std::string_view after) {
  lines.Line("\t# Component ", CompGetRecord(c).symbolName, " Consist Of:\n\t#\n\t# PROPSTR\n");
  PropertiesComment(lines, c, "\t#\n\t#\n\t# DATASTR\n");
  return DataComment(lines, c, after);
}

constexpr std::string_view kBlockRule = "\t#---------------------------------------#\n";

// Whether component `c` has the comment of component `made`: the same symbol by name
// and index (the DATASTR items are the symbol's), and constants of the same names, types
// and kinds (the PROPSTR items are the component's own).
bool SharesComment(uint16_t c, uint16_t made) {
  const NetComponent& component = CompGetRecord(c);
  const NetComponent& other = CompGetRecord(made);
  if (component.symbolIndex != other.symbolIndex || component.constantCount != other.constantCount ||
      component.symbolName != other.symbolName)
    return false;
  for (uint8_t n = 0; n < component.constantCount; ++n) {
    const NetConstant& constant = CompGetConstant(c, n);
    const NetConstant& shown = CompGetConstant(made, n);
    if (constant.type != shown.type || ((constant.flags ^ shown.flags) & kConstantResourceOperand) != 0 ||
        constant.name != shown.name)
      return false;
  }
  return true;
}

// The room's comment part for component `c`, ended by the block's rule, with its DATASTR
// record's size: made anew only when the component does not share the last block's
// (the instances of one symbol mostly do), and looked through once for what a printed
// comment changes.
void MakeComponentPart(Thumb2InstanceRoom& room, uint16_t c) {
  if (room.partComponent >= 0 && SharesComment(c, static_cast<uint16_t>(room.partComponent))) return;
  room.componentPart.clear();
  {
    TextCursor lines(room.componentPart);
    room.dataSize = static_cast<uint16_t>(ComponentComment(lines, c, kBlockRule));
  }
  const std::string_view part = room.componentPart;
  room.partPlain = part.find('\0') == std::string_view::npos && IsAssemblerSafe(part);
  room.partComponent = c;
}

// The first `comment` characters of a block of `size` laid out in `text` made as every
// comment is printed: cut at their first NUL character, '%' and '.' written as '_'.
// Answers the block's size.
std::size_t PrintedComment(std::string& text, std::size_t comment, std::size_t size) {
  const std::size_t nul = std::string_view(text).substr(0, comment).find('\0');
  if (nul != std::string_view::npos) {
    text.erase(nul, comment - nul);
    size -= comment - nul;
    comment = nul;
  }
  if (!IsAssemblerSafe(std::string_view(text).substr(0, comment))) MakeAssemblerSafe(std::span(text.data(), comment));
  return size;
}

// The image as ".byte" lines of at most `perLine` bytes each.
void ByteLines(TextCursor& lines, const uint8_t* image, uint16_t count, uint16_t perLine) {
  for (uint16_t i = 0; i < count; i = static_cast<uint16_t>(i + perLine)) {
    lines.Line("\t.byte 0x", TextCursor::HexColumn{image[i], 2});
    for (uint16_t k = i + 1; k < count && k < i + perLine; ++k) lines.Line(",0x", TextCursor::HexColumn{image[k], 2});
    lines.Line("\n");
  }
}

// Sheet 0 also names its records as the watch table does: "__prptr_inst_%04d__".
template <class... P>
void WatchFormLine(TextCursor& lines, uint16_t sheet, const P&... pieces) {
  if (sheet == 0) lines.Line(pieces...);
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

void Thumb2EmitInstanceBanner() { GetPcodeBuffer().WriteText(kBlockBanner, "DPN BLOCK(s)"); }

std::string& Thumb2AppendByteLines(std::string& lines, const uint8_t* image, uint16_t count, uint16_t perLine) {
  TextCursor cursor(lines);
  ByteLines(cursor, image, count, perLine);
  return lines;
}

void Thumb2AppendComponentComment(std::string& text, const VarEntry& instance, std::string_view after) {
  TextCursor lines(text);
  ComponentComment(lines, instance.componentIndex, after);
}

// The comment and the data are laid out in one text at once: the comment, written as a
// printed comment is, ends at its first NUL character; the data, of numbers and fixed
// texts, holds none and is written whole.
int Thumb2EmitInstanceData(Thumb2InstanceRoom& room, const VarEntry& instance, const uint8_t* image,
                           uint16_t imageSize) {
  const uint16_t sheet = GetCompilerState().sheetNumber;
  const uint16_t number = instance.netlistNumber;
  // The CONST, ZDATA and PROPSTR parts' labels; the instance's name is part of them.
  const Thumb2SegmentLabelText dataLabel(1, sheet, number);
  const Thumb2SegmentLabelText propertiesLabel = dataLabel.OfKind(2);
  const std::string_view data = dataLabel;
  const std::string_view properties = propertiesLabel;
  const std::string_view name = dataLabel.InstancePart();
  MakeComponentPart(room, instance.componentIndex);
  const uint16_t dataSize = room.dataSize;
  std::string& text = room.text;
  const std::string& reference = CompGetRecord(instance.componentIndex).reference;
  std::size_t comment = 0;
  std::size_t size = 0;
  bool plain = false;
  {
    TextCursor lines(text, TextCursor::Overwrite{});
    lines.Line(kBlockRule, "\t# DPNBLOCK REF = ", reference, ",", name, "\n\t#\n",
               std::string_view(room.componentPart));
    plain = room.partPlain && IsPlainName(reference);
    comment = lines.Size();
    // The CONST, ZDATA and PROPSTR parts, then the IDATA and RDATA parts.
    lines.Line("\t# CONST\n\t.section ._const , \"a\"\n\t.align 1\n\t.global ", data, "\n\t.global ", properties, "\n");
    WatchFormLine(lines, sheet, "\t.global __dtptr_", name, "__\n\t.global __prptr_", name, "__\n");
    lines.Line("\t# ZDATA (DATASTR)\n\t.section ._zdata , \"aw\"\n\t.align 1\n", data, ":\n");
    WatchFormLine(lines, sheet, "__dtptr_", name, "__:\n");
    lines.Line("__zdata_", name, "__:");
    if (dataSize > 0) lines.Line("\t.space ", int32_t{dataSize});
    lines.Line("\n\t# PROPSTR\n\t.section ._const , \"a\"\n\t.align 1\n", properties, ":\n");
    WatchFormLine(lines, sheet, "__prptr_", name, "__:\n");
    ByteLines(lines, image, imageSize, 4);
    lines.Line("\t# IDATA\n\t.section ._idata , \"aw\"\n\t.align 1\n__idata_", name,
               "__:\n\t# ICONST\n\t.section ._iconst , \"a\"\n\t.align 1\n__iconst_", name,
               "__:\n\t# RDATA\n\t.section ._rdata , \"aw\"\n\t.align 1\n__rdata_", name,
               "__:\t# No RDATA\n\t#----------#\n\n");
    size = lines.Size();
  }
  // The comment as every comment is printed, then the block written whole. Past the
  // names the comment takes from the tables, its texts are fixed or made of digits and
  // blanks: a comment of plain names is printed as it was written.
  if (!plain) size = PrintedComment(text, comment, size);
  GetPcodeBuffer().WriteWhole(std::string_view(text).substr(0, size));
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
