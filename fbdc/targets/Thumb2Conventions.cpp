/*
 * Builds the names that the generated assembler text uses: sheet, instance, segment, hook, extern
 * and pool labels, register names, and a few operand values. The label classes write into their
 * own fixed arrays and record a length; the functions returning std::string serve callers that
 * need an owned copy. WriteLabelNumber is the shared number writer of the in-place labels, so
 * those array sizes depend on its maximum of five digits. Register numbers start at 1, which
 * leaves 0 free to mean no register.
 */
#include "fbdc/targets/Thumb2Conventions.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "commons/text/typ1131.h"
#include "fbdc/LabelNames.h"
#include "fbdc/NumberText.h"
#include "platform/Format.h"

namespace {

constexpr platform::PlainText kRegisterNames[] = {"r0", "r1", "r2",  "r3",  "r4",  "r5",  "r6",  "r7",
                                                  "r8", "r9", "r10", "r11", "r12", "r13", "r14", "r15"};
constexpr platform::PlainText kStackNames[] = {"stack#0",  "stack#1",  "stack#2",  "stack#3", "stack#4",  "stack#5",
                                               "stack#6",  "stack#7",  "stack#8",  "stack#9", "stack#10", "stack#11",
                                               "stack#12", "stack#13", "stack#14", "stack#15"};

// The letters of a pool or jump label, null for a label type outside the table.
const char* PoolLabelPrefix(uint16_t labelType) {
  switch (labelType) {
    case kLabelAddress:
    case kLabelAddressOf: return "LA";
    case kLabelData: return "LD";
    case kLabelConstant: return "LC";
    case kLabelBranch: return "LB";
    case kLabelPoolJump: return "LX";
    default: return nullptr;
  }
}

// `number` in four digits or more, zero-filled, written from `at`; answers the end. The
// four digits of a number below 10000, the labels' common case, are written without
// counting them: its two halves of two digits lie in the 16-bit lanes of a word and
// are split into tens and units in both lanes at once (x * 103 >> 10 is x / 10 for
// any x below 100, and no lane carries into the next), then stored in one go.
[[gnu::always_inline]] inline char* WriteLabelNumber(char* at, uint16_t number) {
  // A uint16_t reaches 65535 at most, so this path writes exactly five digits.
  if (number >= 10000) return WriteDecimal(at, uint32_t{number}, 4, '0');
  const uint32_t high = number / 100u;
  // Traced for 1234: high is 12, the rest 34, so halves is 0x0022000C, tens 0x00030001, units
  // 0x00040002 and digits 0x34333231, which lies in memory as "1234".
  const uint32_t halves = high | (number - high * 100u) << 16;
  // The shift also moves low bits of the upper lane into the lower one; the mask removes them.
  const uint32_t tens = (halves * 103u) >> 10 & 0x000F000Fu;
  const uint32_t units = halves - tens * 10u;
  const uint32_t digits = 0x30303030u | tens | units << 8;  // the first digit in the lowest byte
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(at, &digits, sizeof digits);
  } else {
    // Same bytes in the same order on a big-endian host, where a plain copy would reverse them.
    for (std::size_t k = 0; k < sizeof digits; ++k) at[k] = static_cast<char>(digits >> 8 * k);
  }
  return at + 4;
}

std::string PointerLabel(const char* kind, uint16_t sheet, uint16_t instance) {
  if (sheet == 0) return platform::Format("__%s_inst_%04d__", kind, instance);
  return platform::Format("__%s_sheet_%04d_inst_%04d__", kind, sheet, instance);
}

}  // namespace

const char* Thumb2TextSectionName() { return ".text"; }
const char* Thumb2NodesLabel() { return "__Nodes__"; }
const char* Thumb2NetBreakLabel() { return "__netbrk__"; }

const std::string& Thumb2SeparatorLine() {
  // Made on the first call and kept until the program ends, so the returned reference may be held.
  static const std::string line(std::string_view{kThumb2SeparatorLine});
  return line;
}

Thumb2InstanceText::Thumb2InstanceText(uint16_t netlistNumber) {
  // No terminating zero is written; the text is only usable together with its length.
  size_ = static_cast<uint8_t>(WriteLabelNumber(std::copy_n("inst_", 5, text_), netlistNumber) - text_);
}

std::string Thumb2SheetText(uint16_t sheetNumber) {
  std::string text = "sheet_";
  AppendDecimal(text, sheetNumber, 4, '0');
  return text;
}

Thumb2SegmentLabelText::Thumb2SegmentLabelText(uint8_t kind, uint16_t sheet, uint16_t instance) {
  // OfKind and InstancePart index fixed positions of a full label, so they must not be used on
  // this "?" form.
  if (kind != 1 && kind != 2) {
    text_[size_++] = '?';
    return;
  }
  // Both prefixes are 14 characters long. With two five-digit numbers the label takes 14 + 5 + 6 +
  // 5 + 2 = 32 characters, which fills text_ exactly; a longer prefix needs a larger array.
  char* at = std::copy_n(kind == 1 ? "__dtptr_sheet_" : "__prptr_sheet_", 14, text_);
  at = std::copy_n("_inst_", 6, WriteLabelNumber(at, sheet));
  at = std::copy_n("__", 2, WriteLabelNumber(at, instance));
  size_ = static_cast<uint8_t>(at - text_);
}

std::string Thumb2PropertyPointerLabel(uint16_t sheet, uint16_t instance) {
  return PointerLabel("prptr", sheet, instance);
}

std::string Thumb2DataPointerLabel(uint16_t sheet, uint16_t instance) { return PointerLabel("dtptr", sheet, instance); }

std::string Thumb2HookLabel(const char* className, const char* tag, uint16_t sheet, uint16_t instance) {
  std::string label = platform::Format("__hk_%s_%s_", MangleDashes(className), tag ? tag : "");
  if (sheet != 0) label.append(Thumb2SheetText(sheet)).append("_");
  AppendDecimal(label, instance);
  return label;
}

std::string MakeExternLabel(const char* name, const char* member) {
  std::string label = "__";
  // A null name leaves just the underscores. A null and an empty member are treated alike.
  label += name ? name : "";
  if (member != nullptr && *member != '\0') label.append("_").append(member);
  return label;
}

std::string Thumb2PoolLabel(uint16_t number, uint16_t labelType) {
  return std::string(Thumb2PoolLabelText(number, labelType));
}

Thumb2PoolLabelText::Thumb2PoolLabelText(uint16_t number, uint16_t labelType) {
  const char* prefix = PoolLabelPrefix(labelType);
  if (prefix == nullptr) {
    text_[size_++] = '?';
    return;
  }
  text_[0] = prefix[0];
  text_[1] = prefix[1];
  // Number 7 of type kLabelData gives "LD0007"; number 12345 of kLabelBranch gives "LB12345",
  // seven of the eight characters available.
  size_ = static_cast<uint8_t>(WriteLabelNumber(text_ + 2, number) - text_);
}

platform::PlainText Thumb2RegisterText(uint8_t number) {
  // Number 1 is r0 and 16 is r15; 128 is stack#0 and 143 stack#15. 0, 17 to 127 and 144 upward
  // give the empty text.
  if (number >= 1 && number <= 16) return kRegisterNames[number - 1];
  if (number >= kRegisterStack && number < kRegisterStack + 16) return kStackNames[number - kRegisterStack];
  return "";
}

uint8_t Thumb2OperandRegister(uint8_t slot) {
  // Slot 0 gives 1 (r0), slot 4 gives 128 (stack#0) and slot 19 gives 143 (stack#15). The 0 for
  // other slots prints as an empty register name.
  if (slot < 4) return static_cast<uint8_t>(slot + 1);
  if (slot < 20) return static_cast<uint8_t>(kRegisterStack + slot - 4);
  return 0;
}

uint32_t Thumb2ResourceOperand(const DirectAddress& address) {
  // Going through int16_t extends the sign: word 5 with bit 3 gives 0x53, while word 0xFFFF with
  // bit 0 counts as -1 and gives 0xFFFFFFF0.
  const auto word = static_cast<int32_t>(static_cast<int16_t>(address.second));
  return static_cast<uint32_t>(word) << 4 | (address.bit & 0x0Fu);
}

uint16_t Thumb2StringSize(char form, uint16_t length) { return form == 'F' ? static_cast<uint16_t>(length + 4) : 0; }
