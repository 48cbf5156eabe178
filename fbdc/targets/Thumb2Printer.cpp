#include "fbdc/targets/Thumb2Printer.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "fbdc/IecTypes.h"
#include "fbdc/LabelNames.h"
#include "fbdc/NumberText.h"
#include "fbdc/codegen/ConstantEncoding.h"
#include "fbdc/codegen/PcodeBuffer.h"
#include "fbdc/driver/RaiseError.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/targets/Thumb2Conventions.h"
#include "fbdc/targets/Thumb2InlineOperations.h"
#include "fbdc/targets/Thumb2Intrinsics.h"
#include "platform/Format.h"
#include "qzlang/MessageCodes.h"

namespace {

// The lines of one record: written in the output pass, counted always; their reach
// is counted while the record is measured and noted in the buffer. Whether the record
// is measured is known when the printer is made, so that each pass carries only its
// own work.
template <bool Measuring>
class PrintedLines {
 public:
  explicit PrintedLines(PcodeBuffer& out) : out_(out) {}
  ~PrintedLines() {
    if constexpr (Measuring) out_.NoteReach(reach_);
  }

  // An instruction line: a tab, the text, a line feed.
  void Line(uint8_t size, std::string_view text) { Put(size, "\t", text, "\n"); }
  // A label or other text ended by a line feed.
  void End(uint8_t size, std::string_view text) { Put(size, "", text, "\n"); }
  // Text written unchanged.
  void Text(uint8_t size, std::string_view text) { Put(size, "", text, ""); }
  // The text of a comment that holds no NUL character: written whole in the output pass.
  void WholeComment(std::string_view text) {
    if constexpr (Measuring) return Text(0, text);
    out_.WriteWhole(text);
  }
  // A line of the printer's own making, in pieces (see PcodeBuffer::WriteJoined): an
  // instruction ("\t", its pieces, a line feed) of 4 bytes; it reaches as far as its size.
  template <class... P>
  void Instruction(const P&... pieces) {
    if constexpr (!Measuring) out_.WriteJoined("\t", pieces..., "\n");
    Count(4);
  }
  // The same with pieces that take work to make (labels, digits, register names): `make`
  // is called with a writer of the pieces only when the line is written, so a record
  // measured makes none of them. An instruction, or lines of `size` bytes given whole
  // (the definition of a pool or jump label, whose word when it has one is its size, or
  // a runtime call with its operand word); either reaches as far as its size.
  template <class Make>
  void MadeInstruction(const Make& make) {
    if constexpr (!Measuring) make([this](const auto&... pieces) { out_.WriteJoined("\t", pieces..., "\n"); });
    Count(4);
  }
  template <class Make>
  void MadeLabelled(uint8_t size, const Make& make) {
    if constexpr (!Measuring) make([this](const auto&... pieces) { out_.WriteJoined(pieces..., "\n"); });
    Count(size);
  }
  uint8_t Size() const { return size_; }
  // An impossible state, reported once: when the record is measured.
  void Impossible(int line) const {
    if constexpr (Measuring) fbdc::RaiseError(codes::kFbdImpossibleState, 1, "thumb2", line);
  }
  PcodeBuffer& Out() { return out_; }

 private:
  void Put(uint8_t size, std::string_view before, std::string_view text, std::string_view after) {
    if constexpr (!Measuring) out_.WriteFramed(before, text, after);
    size_ = static_cast<uint8_t>(size_ + size);
    if constexpr (Measuring) reach_ = static_cast<uint16_t>(reach_ + std::max<uint16_t>(size, Thumb2TextReach(text)));
  }

  // A line of the printer's own making reaches as far as its size.
  void Count(uint8_t size) {
    size_ = static_cast<uint8_t>(size_ + size);
    if constexpr (Measuring) reach_ = static_cast<uint16_t>(reach_ + size);
  }

  PcodeBuffer& out_;
  uint8_t size_ = 0;
  uint16_t reach_ = 0;
};

Thumb2PoolLabelText Label(uint16_t number, const PcodeRecord& r) { return {number, r.operand.labelType}; }

// A comment with every '%' and '.' written as '_'.
template <bool Measuring>
void Comment(PrintedLines<Measuring>& lines, const PcodeRecord& r) {
  const std::string_view text = lines.Out().CommentText(r);
  const bool whole = (r.flags & PcodeRecord::kWholeComment) != 0;
  if (!lines.Out().IsAssemblerSafeComment(r)) {
    std::string written(text);
    MakeAssemblerSafe(written.data());
    return lines.Text(0, written);
  }
  if (whole) return lines.WholeComment(text);
  lines.Text(0, text);
}

uint16_t FindOrAddPoolName(PcodeBuffer& out, const PcodeRecord& r, std::string_view name) {
  return out.FindOrAddPoolName(name, r.operand.labelType, static_cast<int32_t>(r.operand.value));
}

// The pool word a record loads, reserved while the record is measured: one per named
// symbol and pool. A structure pointer's load finds its word by the structure's kind,
// sheet and instance, and its label is laid out only when the word is printed.
template <bool Measuring>
uint16_t PoolWord(PrintedLines<Measuring>& lines, PcodeRecord& r) {
  if constexpr (!Measuring) return r.poolId;
  r.poolId =
      r.operand.structKind == 0 ? FindOrAddPoolName(lines.Out(), r, r.name) : lines.Out().FindOrAddStructurePointer(r);
  return r.poolId;
}

// A pool word's line: a structure pointer's segment label, else the word's name.
template <bool Measuring>
void PoolWordLine(PrintedLines<Measuring>& lines, const PcodeRecord& r) {
  lines.MadeLabelled(4, [&lines, &r](auto put) {
    if (r.operand.structKind != 0) {
      return put(Label(r.labelId, r), ":\t.word ",
                 Thumb2SegmentLabelText(r.operand.structKind, r.refNumber, static_cast<uint16_t>(r.number)));
    }
    const std::string_view name = lines.Out().GetPoolWordName(r);
    put(Label(r.labelId, r), ":\t.word ", name.empty() ? "__error__" : name.data());
  });
}

// The access letter of a value type by its size: byte "b", halfword "h", word " ".
template <bool Measuring>
char AccessLetter(const PrintedLines<Measuring>& lines, uint16_t type) {
  switch (Iec1131TypeSize(type, 0, 0)) {
    case 1: return 'b';
    case 2: return 'h';
    case 4: return ' ';
    default: lines.Impossible(__LINE__); return ' ';
  }
}

// A store or load of operand.reg through the area address in r5, loaded from the
// record's pool word unless r5 holds it already.
template <bool Measuring>
void Indexed(PrintedLines<Measuring>& lines, PcodeRecord& r, bool store) {
  const std::string pool(Label(PoolWord(lines, r), r));
  RegisterContentTable& registers = lines.Out().GetRegisters();
  if (!registers.HoldsSymbol(kThumb2AddressRegister, pool.c_str())) {
    lines.Instruction("ldr r5,", pool);
    registers.SetSymbol(kThumb2AddressRegister, pool.c_str());
  }
  const char letter = AccessLetter(lines, r.operand.mode);
  const char* op = store ? "str" : "ldr";
  const char* reg = Thumb2RegisterName(r.operand.reg);
  if (r.operand.offset != 0) {
    lines.Line(4, platform::Format("%s%c %s,[%s,#%d]", op, letter, reg, "r5", r.operand.offset));
  } else {
    lines.Line(4, platform::Format("%s%c %s,[%s]", op, letter, reg, "r5"));
  }
}

template <bool Measuring>
void LoadConstant(PrintedLines<Measuring>& lines, const NetConstant& constant) {
  uint32_t value = 0;
  if (!ConstantWord(constant, value)) lines.Impossible(__LINE__);
  if (value == 0) return lines.Line(4, "mov r0,#0");
  bool first = true;
  for (int lane = 0; lane < 4; ++lane) {
    const uint32_t bits = value & (0xFFu << (8 * lane));
    if (bits == 0) continue;
    lines.Line(4, platform::Format(first ? "mov r0,#0x%x" : "add r0,r0,#0x%x", bits));
    first = false;
  }
}

template <bool Measuring>
void CallOrValue(PrintedLines<Measuring>& lines, const PcodeRecord& r) {
  if ((r.callFlags & kIntrinsicValue) == 0) return lines.Instruction("bl __", std::string_view(r.blockName));
  const auto c = static_cast<uint16_t>(r.number);
  for (uint8_t n = 0; n < CompGetConstantCount(c); ++n) {
    if (CompGetConstant(c, n).name == "VALUE") return LoadConstant(lines, CompGetConstant(c, n));
  }
  lines.Impossible(__LINE__);
  lines.Line(4, platform::Format("mov r0,#%d", 0));
}

// "bl __<name>_<member>", or "bl __<name>" without a member (the extern label). A call
// record's names hold no NUL character, so a lone name is written as a view, searched for
// none (the view form of the two-name line costs more than the search it saves).
template <bool Measuring>
void CallMember(PrintedLines<Measuring>& lines, const PcodeRecord& r) {
  if (r.memberName.empty()) return lines.Instruction("bl __", std::string_view(r.blockName));
  lines.Instruction("bl __", r.blockName, "_", r.memberName);
}

template <bool Measuring>
void Inline(PrintedLines<Measuring>& lines, const PcodeRecord& r) {
  lines.Line(0, "## inline " + r.blockName);
  const InlineOperation* operation = FindInlineOperation(r.callValue);
  if (!operation) {
    lines.Impossible(__LINE__);
    return;
  }
  for (const InlineLine& line : operation->lines) {
    if (line.text) lines.Line(line.size, line.text);
  }
}

template <bool Measuring>
void PoolAlign(PrintedLines<Measuring>& lines) {
  if constexpr (!Measuring) lines.Out().WriteBoxedComment("%s", "IL_Flush2ndPartPrefix");
  lines.Line(4, ".align 2");
}

// A word's eight hexadecimal digits, written in `digits`.
using WordText = char[8];
std::string_view WordDigits(WordText& digits, uint32_t value) {
  WriteHexWord(digits, value);
  return {digits, sizeof digits};
}

// A runtime call with its operand word in line behind it, written in one piece. The
// routine's name is one of the runtime's, which hold no NUL character nor '%'.
template <bool Measuring>
void RuntimeCall(PrintedLines<Measuring>& lines, const PcodeRecord& r) {
  lines.MadeLabelled(8, [&r](auto put) {
    WordText digits;
    put("\tbl __", platform::PlainText(r.name.c_str(), r.name.size()), "\n\t.word 0x", WordDigits(digits, r.auxValue));
  });
}

// The text of every kind.
template <bool Measuring>
[[gnu::always_inline]] inline void Print(PrintedLines<Measuring>& lines, PcodeRecord& r) {
  switch (r.kind) {
    case kPcodeStoreIndirect:
    case kPcodeLoadIndirect:
      if (r.operand.labelType == kLabelConstant) Indexed(lines, r, r.kind == kPcodeStoreIndirect);
      return;
    case kPcodeNetBreakWrite: lines.Line(0, "# net break write"); return Indexed(lines, r, true);
    case kPcodeNetBreakRead: lines.Line(0, "# net break read"); return Indexed(lines, r, false);
    case kPcodeCallBlock: return CallOrValue(lines, r);
    case kPcodeInline: return Inline(lines, r);
    case kPcodeComment: return Comment(lines, r);
    case kPcodeDirective:
    case kPcodeVerbatim:
    case kPcodeCode: return lines.Text(0, r.text);
    case kPcodeBranch: return lines.MadeInstruction([&r](auto put) { put("b ", Label(r.labelId, r)); });
    case kPcodeLabel: return lines.MadeLabelled(0, [&r](auto put) { put(Label(r.labelId, r), ":"); });
    case kPcodePoolWord: return PoolWordLine(lines, r);
    case kPcodeSupplyPower: return lines.Instruction("mov r0,#1");
    case kPcodeSupplyZero: return lines.Instruction("mov r0,#0");
    case kPcodeCallMember: return CallMember(lines, r);
    case kPcodeExtern: return lines.Line(0, ".extern " + r.name);
    case kPcodeRoutine: lines.Line(0, ".thumb_func"); return lines.End(0, r.name + ":");
    case kPcodeBranchNamed: return lines.Instruction("b ", r.name);
    case kPcodeLoadNamed: {
      const uint16_t word = PoolWord(lines, r);
      return lines.MadeInstruction(
          [&r, word](auto put) { put("ldr ", Thumb2RegisterText(r.operand.reg), ",", Label(word, r)); });
    }
    case kPcodePush:
      if (r.operand.width != 8 && r.operand.width != 16 && r.operand.width != 32) return;
      return lines.MadeInstruction([&r](auto put) { put("stmfd sp!,{", Thumb2RegisterText(r.operand.reg), "}"); });
    case kPcodeInstructionText: return lines.Line(0, r.text);
    case kPcodeRuntimeCall: return RuntimeCall(lines, r);
    case kPcodeStackClear:
      lines.Line(0, platform::Format("# Stack Clearing, %d bytes", r.operand.stackBytes));
      return lines.Line(4, platform::Format("add sp,sp,#%d", r.operand.stackBytes));
    case kPcodeCallNamed: return lines.Instruction("bl ", r.blockName);
    case kPcodeCyclePrologue:
      lines.Line(0, "# House Left");
      lines.Line(4, "bl __HandleSysTick");
      return lines.Line(4, "bl __input_capture");
    case kPcodeCycleHousekeeping:
      lines.Line(0, "# House Holding");
      lines.Line(4, "bl __output_refresh");
      lines.Line(4, "bl __householding");
      lines.Line(4, "cmp r0,#'R'");
      return lines.Line(4, "bne __exitcycle");
    case kPcodeMove:
      return lines.MadeInstruction(
          [&r](auto put) { put("mov ", Thumb2RegisterText(r.operand.reg), ",", Thumb2RegisterText(r.operand.reg2)); });
    case kPcodeEntryWithLoop:
    case kPcodeEntry: return lines.Line(4, "stmfd sp!,{lr}");
    case kPcodeExitWithLoop: lines.End(0, "__exitcycle:"); [[fallthrough]];
    case kPcodeReturn: lines.Line(4, "ldmfd sp!,{lr}"); return lines.Line(4, "mov pc,lr");
    case kPcodeGlobal: return lines.Line(0, ".global " + r.name);
    case kPcodeDataWord:
      return lines.MadeInstruction([&r](auto put) {
        WordText digits;
        put(".word 0x", WordDigits(digits, r.auxValue));
      });
    case kPcodePoolAlign: return PoolAlign(lines);
    case kPcodeLoadConstant:
    case kPcodeLoadAnonymous: lines.Impossible(__LINE__); return;
    default: return;
  }
}

// Calls lose what the registers held; labels can be reached from elsewhere.
bool ForgetsRegisters(const PcodeRecord& r) {
  switch (r.kind) {
    case kPcodeCallBlock:
    case kPcodeCallMember:
    case kPcodeLabel:
    case kPcodeRoutine:
    case kPcodeEntryWithLoop:
    case kPcodeEntry: return true;
    default: return (r.flags & PcodeRecord::kCallsRoutine) != 0;
  }
}

// The size of a record of a kind printed as a fixed count of the printer's own
// instructions, whatever its operands, each reaching as far as its size, that reserves
// no pool word; 0 for every other kind. Such a record is measured without the
// printer's pass: its reach is its size, and a call's registers are forgotten.
uint8_t FixedSize(const PcodeRecord& r) {
  switch (r.kind) {
    case kPcodeBranch:
    case kPcodeSupplyPower:
    case kPcodeSupplyZero:
    case kPcodeCallMember:
    case kPcodeBranchNamed:
    case kPcodeCallNamed:
    case kPcodeMove:
    case kPcodeDataWord: return 4;
    case kPcodeRuntimeCall: return 8;
    default: return 0;
  }
}

// Where a line's first word ends: its first blank, comma, bracket or colon (the size
// of the line when it has none).
std::size_t WordEnd(std::string_view line) {
  std::size_t end = 0;
  while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != ',' && line[end] != '[' &&
         line[end] != ':')
    ++end;
  return end;
}

// The bytes one line can take once assembled; a label before the first blank, comma or
// bracket counts nothing.
uint16_t LineReach(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
  if (start == line.size()) return 0;
  line.remove_prefix(start);
  if (line.front() == '#') return 0;
  const std::size_t word = WordEnd(line);
  if (word < line.size() && line[word] == ':') return LineReach(line.substr(word + 1));
  if (line.front() != '.') return 4;
  if (line.starts_with(".word")) return 4;
  if (line.starts_with(".align")) return 2;
  if (line.starts_with(".byte")) return static_cast<uint16_t>(1 + std::count(line.begin(), line.end(), ','));
  return 0;
}

// The record printed in one pass; its size. Its callers take in whatever it calls that
// can be inlined, so that the pieces of a line are copied with their lengths known: one
// record's pass, or the loop of the output pass over every record.
template <bool Measuring>
[[gnu::always_inline]] inline uint8_t PrintOne(PcodeBuffer& out, PcodeRecord& record) {
  PrintedLines<Measuring> lines(out);
  Print(lines, record);
  if (ForgetsRegisters(record)) out.GetRegisters().InvalidateAll();
  return lines.Size();
}

template <bool Measuring>
[[gnu::flatten]] uint8_t PrintPass(PcodeBuffer& out, PcodeRecord& record) {
  return PrintOne<Measuring>(out, record);
}

}  // namespace

uint32_t Thumb2PoolLimit() { return kThumb2PoolLimit; }

void Thumb2Init() {
  RegisterContentTable& registers = GetPcodeBuffer().GetRegisters();
  registers.Destroy();
  for (const char* name : {"r0", "r5"}) {
    RegisterContent record;
    record.name = name;
    registers.AddRegister(name[1] == '0' ? kThumb2Accumulator : kThumb2AddressRegister, record);
  }
  Thumb2BuildIntrinsicTable();
  GetPcodeBuffer().ResetPoolCounters();
}

uint8_t Thumb2PrintRecord(PcodeBuffer& out, PcodeRecord& record, int pass) {
  if (pass != 0) return PrintPass<false>(out, record);
  const uint8_t fixed = FixedSize(record);
  if (fixed == 0) return PrintPass<true>(out, record);
  if (ForgetsRegisters(record)) out.GetRegisters().InvalidateAll();
  out.NoteReach(fixed);
  return fixed;
}

// The records printed in one loop with the record's pass taken in: no call a record.
[[gnu::flatten]] void Thumb2PrintPass(PcodeBuffer& out) {
  const auto count = static_cast<std::size_t>(out.GetCount());
  for (std::size_t k = 0; k < count; ++k) PrintOne<false>(out, out.StoredRecord(k));
}

uint16_t Thumb2TextReach(std::string_view text) {
  uint16_t reach = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    reach = static_cast<uint16_t>(reach + LineReach(text.substr(0, end)));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return reach;
}
