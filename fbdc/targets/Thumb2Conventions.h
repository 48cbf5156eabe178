// The assembler text conventions of the generated Thumb-2 files (GNU as, unified
// syntax, ARMv7-M): comment prefix, header block, sections, label forms, register
// names and the operands of runtime calls. Every builder returns its text by value;
// the fixed lines are made once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Format.h"

struct DirectAddress;

// Label classes of pool words and jump targets.
enum Thumb2LabelType : uint16_t {
  kLabelAddress = 1,      // LA
  kLabelData = 2,         // LD
  kLabelConstant = 4,     // LC
  kLabelBranch = 16,      // LB
  kLabelPoolJump = 256,   // LX: the label behind a flushed pool
  kLabelAddressOf = 512,  // LA
};

// Register numbers: 1 to 16 name r0 to r15, 128 + n the operand stack slot n.
inline constexpr uint8_t kRegisterStack = 128;

// Bytes of code after which the literal pool is placed (ldr reaches 4095 bytes).
inline constexpr uint32_t kThumb2PoolLimit = 2000;

// The header of every sheet, main and script file; "%s" is the file name recorded.
inline constexpr const char* kThumb2HeaderBlock =
    "\t.file \"%s\"\n\t.align 2\n\t.code 16\n\t.arch armv7-m \n\t.cpu cortex-m3\n\t.syntax unified\n\t.text\n";
// The writable sections a sheet file declares at its top, in order.
inline constexpr const char* kThumb2WritableSections[] = {
    "\t.section ._idata , \"aw\"\n", "\t.section ._zdata , \"aw\"\n", "\t.section ._rdata , \"aw\"\n"};
inline constexpr const char* kThumb2ConstSection = "\t.section ._const , \"a\"\n";
inline constexpr const char* kThumb2IConstSection = "\t.section ._iconst , \"a\"\n";
// The symbols every sheet file declares, in order.
inline constexpr const char* kThumb2SheetExterns[] = {"\t.extern __WordTable__\n", "\t.extern __HandleSysTick\n",
                                                      "\t.extern __input_capture\n", "\t.extern __output_refresh\n",
                                                      "\t.extern __householding\n"};

// Known where it is used, so a line made of it costs no call and no length count.
constexpr const char* Thumb2CommentPrefix() { return "#"; }
// "\t<prefix><text>": the head of a comment line, joined by the compiler where it is
// declared (static constexpr Thumb2CommentHead kHead(" text");), so that a line made
// in pieces copies one piece for it.
template <std::size_t N>
class Thumb2CommentHead {
 public:
  consteval Thumb2CommentHead(const char (&text)[N]) {
    std::size_t at = 0;
    text_[at++] = '\t';
    for (const char* prefix = Thumb2CommentPrefix(); *prefix != '\0';) text_[at++] = *prefix++;
    for (std::size_t k = 0; k + 1 < N; ++k) text_[at++] = text[k];
  }
  constexpr operator std::string_view() const { return {text_, sizeof(text_)}; }

 private:
  char text_[1 + std::char_traits<char>::length(Thumb2CommentPrefix()) + N - 1]{};
};
const char* Thumb2TextSectionName();
const char* Thumb2NodesLabel();
const char* Thumb2NetBreakLabel();
// "\t#------...\n": the separator line of 60 dashes, and the same as a string.
inline constexpr Thumb2CommentHead kThumb2SeparatorLine(
    "------------------------------------------------------------\n");
const std::string& Thumb2SeparatorLine();

// "inst_%04d", held in place: no text is allocated.
class Thumb2InstanceText {
 public:
  explicit Thumb2InstanceText(uint16_t netlistNumber);
  operator std::string_view() const { return {text_, size_}; }

 private:
  char text_[10];  // "inst_" and up to five digits
  uint8_t size_ = 0;
};
// "sheet_%04d".
std::string Thumb2SheetText(uint16_t sheetNumber);
// Kind 1 "__dtptr_sheet_%04d_inst_%04d__", kind 2 "__prptr_sheet_%04d_inst_%04d__" of
// the sheet's and the instance's numbers; "?" otherwise. The label is held in place: no
// text is allocated.
class Thumb2SegmentLabelText {
 public:
  Thumb2SegmentLabelText(uint8_t kind, uint16_t sheet, uint16_t instance);
  operator std::string_view() const { return {text_, size_}; }
  // The label of kind 1 or 2 for the same sheet and instance as this one, itself of kind
  // 1 or 2: the two kinds differ in the two letters after the leading "__".
  Thumb2SegmentLabelText OfKind(uint8_t kind) const {
    Thumb2SegmentLabelText label = *this;
    label.text_[2] = kind == 1 ? 'd' : 'p';
    label.text_[3] = kind == 1 ? 't' : 'r';
    return label;
  }
  // "inst_%04d" of the instance's number, within this label of kind 1 or 2: it follows
  // the sheet's four or five digits and a "_", and ends before the closing "__".
  std::string_view InstancePart() const {
    const std::size_t from = text_[18] == '_' ? 19 : 20;
    return {text_ + from, size_ - 2u - from};
  }

 private:
  char text_[32];  // the label with five-digit numbers
  uint8_t size_ = 0;
};
// The watch table's forms; sheet 0 leaves the sheet part out.
std::string Thumb2PropertyPointerLabel(uint16_t sheet, uint16_t instance);
std::string Thumb2DataPointerLabel(uint16_t sheet, uint16_t instance);
// The watch hook of a member: "__hk_<class>_<tag>_<instance>" on sheet 0,
// "__hk_<class>_<tag>_sheet_%04d_<instance>" on any other (two sheets may number a
// block alike); dashes of the class written as _2D_.
std::string Thumb2HookLabel(const char* className, const char* tag, uint16_t sheet, uint16_t instance);
// "__<name>_<member>", or "__<name>" without a member.
std::string MakeExternLabel(const char* name, const char* member);
// "LA0007" and the like; "?" for a label type outside the table.
std::string Thumb2PoolLabel(uint16_t number, uint16_t labelType);
// The same label held in place, for a line written at once: no text is allocated.
class Thumb2PoolLabelText {
 public:
  Thumb2PoolLabelText(uint16_t number, uint16_t labelType);
  operator std::string_view() const { return {text_, size_}; }

 private:
  char text_[8];  // two letters and up to five digits
  uint8_t size_ = 0;
};

// "r0".."r15", "stack#0".."stack#15", or "" for any other number, with its length.
platform::PlainText Thumb2RegisterText(uint8_t number);
inline const char* Thumb2RegisterName(uint8_t number) { return Thumb2RegisterText(number).c_str(); }
// Operand slots 0-3 are r0-r3, 4-19 the stack slots; 0 for any other slot.
uint8_t Thumb2OperandRegister(uint8_t slot);
inline uint8_t Thumb2AccumulatorRegister() { return 1; }
inline uint8_t Thumb2WorkRegister() { return 5; }

// The in-line operand of a direct address: the word number (a signed 16-bit value)
// shifted left by 4, or-ed with the bit number.
uint32_t Thumb2ResourceOperand(const DirectAddress& address);
// The storage of a STRING item: length + 4 for form 'F', else 0.
uint16_t Thumb2StringSize(char form, uint16_t length);
