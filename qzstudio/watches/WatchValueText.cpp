/*
 * Turns the little-endian bytes of a controller value into display text without keeping any state.
 * The entry, label and multi-format functions choose bytes and formats and then call
 * WatchValue_Format, which picks a rule by format code and a formatter by type. A type without a
 * width, too few bytes or a format without a rule gives "?".
 */
#include "qzstudio/watches/WatchValueText.h"

#include <bit>
#include <cstdlib>

#include "commons/records/LittleEndian.h"
#include "commons/text/LiteralScanner.h"
#include "commons/text/typ1131.h"
#include "platform/Format.h"

namespace {

enum class Kind { Decimal, Hex, Fixed, None };

// A fixed-point text shows value * factor / divisor, cut after `digits` places.
struct FormatRule {
  Kind kind;
  int64_t divisor;
  int64_t factor;
  int digits;  // the fraction's digits: the remainder scaled to them, zero-padded
};

// The small codes 1, 2, 4, 8 and 0x10 are also the mask bits of WatchValue_FormatMulti, so this
// table serves single formats and masks alike.
FormatRule RuleOf(uint32_t format) {
  switch (format) {
    case 0:
    case 1:
    case WATCHFORMAT_DECIMAL: return {Kind::Decimal, 1, 1, 0};
    case 2:
    case WATCHFORMAT_HEX: return {Kind::Hex, 1, 1, 0};
    case 0x10:
    case WATCHFORMAT_TENTHS: return {Kind::Fixed, 10, 1, 1};
    case WATCHFORMAT_THOUSANDTHS: return {Kind::Fixed, 1000, 1, 3};
    case 4: return {Kind::Fixed, 16, 1, 1};
    case 8: return {Kind::Fixed, 16, 10, 1};
    default: return {Kind::None, 1, 1, 0};
  }
}

// Indexed by a rule's digits, so a rule with more than three needs a longer table.
constexpr int64_t kPowersOfTen[] = {1, 10, 100, 1000};

// The value as the formats read it: SINT, INT, WORD, DINT and DWORD signed, BYTE unsigned.
int64_t SignedValue(uint16_t type, const uint8_t* bytes) {
  switch (type) {
    case kIecSint: return static_cast<int8_t>(bytes[0]);
    case kIecByte: return bytes[0];
    case kIecInt:
    case kIecWord: return DecodeLittleEndian<int16_t>(bytes);
    default: return DecodeLittleEndian<int32_t>(bytes);
  }
}

std::string Decimal(uint16_t type, const uint8_t* bytes) {
  // A WORD is unsigned here but signed in fixed point: 0xFFFF reads "65535" in decimal and "-0.1"
  // in tenths.
  if (type == kIecWord) return platform::Format("%d", DecodeLittleEndian<uint16_t>(bytes));
  return platform::Format("%d", static_cast<int32_t>(SignedValue(type, bytes)));
}

std::string Hex(uint16_t type, const uint8_t* bytes) {
  if (type == kIecInt) return "?";
  if (type == kIecDint || type == kIecDword) return platform::Format("%08lXH", DecodeLittleEndian<uint32_t>(bytes));
  const int32_t value =
      type == kIecWord ? DecodeLittleEndian<uint16_t>(bytes) : static_cast<int32_t>(SignedValue(type, bytes));
  return platform::Format("%04XH", static_cast<uint32_t>(value));
}

std::string Fixed(uint16_t type, const uint8_t* bytes, const FormatRule& rule) {
  if (type == kIecInt) return "?";
  // In 64 bits, so that neither a DINT times ten nor the magnitude of the smallest DINT overflows.
  const int64_t value = SignedValue(type, bytes) * rule.factor;
  const int64_t magnitude = std::llabs(value);
  // The sign is written apart, because a whole part of 0 would lose it: -5 in tenths is "-0.5".
  const char* sign = value < 0 ? "-" : "+";
  // The remainder is scaled to the digits and truncated. For format 8, a raw 25 becomes 250, which
  // is 15 sixteens and 10 over; 10 * 10 / 16 is 6, so the text is "+15.6". Zero padding makes
  // -1005 in thousandths "-1.005".
  const int64_t fraction = magnitude % rule.divisor * kPowersOfTen[rule.digits] / rule.divisor;
  return platform::Format("%s%d.%0*d", sign, static_cast<int32_t>(magnitude / rule.divisor), rule.digits,
                          static_cast<int32_t>(fraction));
}

// A duration as the literal of its milliseconds (its ticks without their mark).
std::string Duration(const uint8_t* bytes) {
  const uint32_t ticks = DecodeLittleEndian<uint32_t>(bytes) & LiteralScanner::kDurationTickMask;
  // Multiplied in 64 bits, so a large tick count cannot wrap.
  return platform::Format("T#%lluMS", uint64_t{ticks} * LiteralScanner::kMillisecondsPerTick);
}

std::string Real(const uint8_t* bytes) {
  return platform::Format("%f", static_cast<double>(std::bit_cast<float>(DecodeLittleEndian<uint32_t>(bytes))));
}

}  // namespace

std::size_t WatchValue_Width(uint16_t type) {
  switch (type) {
    case kIecSint:
    case kIecByte: return 1;
    case kIecInt:
    case kIecWord: return 2;
    case kIecDint:
    case kIecDword:
    case kIecReal:
    case kIecDuration32: return 4;
    // BOOL ends here too, so WatchValue_FormatEntry has to deal with it before it asks for a
    // formatted value.
    default: return 0;
  }
}

void WatchValue_Format(std::string& out, uint16_t type, const uint8_t* bytes, std::size_t size, uint32_t format) {
  // Set first, so each return below that writes nothing leaves "?".
  out = "?";
  const std::size_t width = WatchValue_Width(type);
  if (width == 0 || !bytes || size < width) return;
  const FormatRule rule = RuleOf(format);
  // The kind of rule makes no difference to a REAL, but the code must still have one: format 3
  // gives "?".
  if (type == kIecReal) {
    if (rule.kind != Kind::None) out = Real(bytes);
    return;
  }
  if (type == kIecDuration32) {
    if (rule.kind == Kind::Decimal) out = Duration(bytes);
    return;
  }
  switch (rule.kind) {
    case Kind::Decimal: out = Decimal(type, bytes); break;
    case Kind::Hex: out = Hex(type, bytes); break;
    case Kind::Fixed: out = Fixed(type, bytes, rule); break;
    case Kind::None: break;
  }
}

void WatchValue_FormatMulti(std::string& out, uint16_t type, const uint8_t* bytes, std::size_t size, uint32_t mask,
                            int lines) {
  if (mask == 0) {
    WatchValue_Format(out, type, bytes, size, 1);
    return;
  }
  static constexpr uint32_t kOrder[] = {1, 0x10, 2, 4, 8};
  // A mask with none of the five bits leaves the text empty. Mask 3 on a WORD of 10 gives "10 ,
  // 000AH".
  out.clear();
  for (uint32_t bit : kOrder) {
    if ((mask & bit) == 0) continue;
    if (!out.empty()) out += lines ? "\n" : " , ";
    std::string text;
    WatchValue_Format(text, type, bytes, size, bit);
    out += text;
  }
}

void WatchValue_FormatLabel(std::string& out, uint16_t type, const uint8_t* bytes, std::size_t size, uint32_t mask) {
  // With several formats a REAL would repeat its text and a DURATION32 would show "?" for the
  // others, so the mask is not used.
  if (type == kIecReal || type == kIecDuration32) {
    WatchValue_Format(out, type, bytes, size, WATCHFORMAT_DECIMAL);
    return;
  }
  WatchValue_FormatMulti(out, type, bytes, size, mask != 0 ? mask : 1 | 2, 1);
}

void WatchValue_FormatEntry(std::string& out, uint16_t type, const uint8_t* packet, std::size_t size,
                            std::size_t offset, uint8_t bit, uint32_t format) {
  out = "?";
  // An offset at or past the end stops here; otherwise size - offset below would wrap to a huge
  // unsigned size.
  if (!packet || offset >= size) return;
  if (type == kIecBool) {
    out = (packet[offset] >> (bit & 7)) & 1 ? "TRUE" : "FALSE";
    return;
  }
  // A duration reads as a sheet's label shows it, whatever the numeric format.
  WatchValue_Format(out, type, packet + offset, size - offset, type == kIecDuration32 ? WATCHFORMAT_DECIMAL : format);
}
