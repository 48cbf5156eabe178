/*
 * Turns a pair of IEC types into the Thumb-2 lines that convert the value in r0. Thumb2CastLines
 * picks the lines from the constants below, through FromReal, ToReal or BetweenIntegers, and
 * IL_Cast places them in the code buffer and registers the routines they call. Every line reads
 * and writes r0, so the order within a list is the order of the conversion steps. The upper bits
 * of r0 are not taken to be valid for a narrow source, which is why many lists start with an
 * extension.
 */
#include "fbdc/targets/Thumb2Casts.h"

#include "commons/text/typ1131.h"
#include "fbdc/codegen/PcodeBuffer.h"
#include "fbdc/codegen/VarSegments.h"
#include "fbdc/targets/Thumb2Conventions.h"

namespace {

// Zero is already the right answer, so only the non-zero case needs a move.
constexpr CastLine kToBool = {"\tcmp r0,#0\n\tit ne\n\tmovne r0,#1\n", 6, nullptr};
constexpr CastLine kNop = {"\t# NOP\n", 0, nullptr};
constexpr CastLine kSignExtend16 = {"\tsxth r0,r0\n", 4, nullptr};
constexpr CastLine kZeroExtend8 = {"\tuxtb r0,r0\n", 4, nullptr};
constexpr CastLine kZeroExtend16 = {"\tuxth r0,r0\n", 4, nullptr};
// Clears bits 28 to 31 and leaves the 28 tick bits.
constexpr CastLine kTicks = {"\tbic r0,r0,#0xF0000000\n", 4, nullptr};
constexpr CastLine kClearByte3 = {"\tbic r0,r0,#0xFF000000\n", 0, nullptr};
constexpr CastLine kClearByte2 = {"\tbic r0,r0,#0x00FF0000\n", 0, nullptr};
constexpr CastLine kClearByte1 = {"\tbic r0,r0,#0x0000FF00\n", 0, nullptr};
// usat reads r0 as signed: -5 becomes 0, 300 becomes 255.
constexpr CastLine kSaturate8 = {"\tusat r0,#8,r0\n", 4, nullptr};
constexpr CastLine kSaturate28 = {"\tusat r0,#28,r0\n", 4, nullptr};
// The shift spreads the sign bit over the whole word. A negative r0 is masked with all ones and
// becomes 0; any other is masked with 0 and stays as it is.
constexpr CastLine kNotNegative = {"\tbic r0,r0,r0,asr #31\n", 4, nullptr};

constexpr CastLine Call(const char* text, const char* routine) { return {text, 6, routine}; }

constexpr CastLine kBoolToFloat = Call("\tbl __bool_to_float\n", "bool_to_float");
constexpr CastLine kSignedToFloat = Call("\tbl __floatsisf\n", "floatsisf");
constexpr CastLine kU16ToFloat = Call("\tbl __u16_to_float\n", "u16_to_float");
constexpr CastLine kU32ToFloat = Call("\tbl __u32_to_float\n", "u32_to_float");
constexpr CastLine kToSint16 = Call("\tbl __f32tosint16\n", "f32tosint16");
constexpr CastLine kToSint32 = Call("\tbl __f32tosint32\n", "f32tosint32");
constexpr CastLine kToUint16 = Call("\tbl __f32touint16\n", "f32touint16");
constexpr CastLine kToUint32 = Call("\tbl __f32touint32\n", "f32touint32");

bool Convertible(uint16_t type) {
  switch (type) {
    case kIecBool:
    case kIecByte:
    case kIecWord:
    case kIecDword:
    case kIecInt:
    case kIecDint:
    case kIecReal:
    case kIecTime:
    case kIecDuration32: return true;
    default: return false;
  }
}

// The bits of an integer type's value (1 for BOOL, 28 for the tick types).
int Width(uint16_t type) {
  switch (type) {
    case kIecBool: return 1;
    case kIecByte: return 8;
    case kIecWord:
    case kIecInt: return 16;
    case kIecTime:
    case kIecDuration32: return 28;
    // DWORD and DINT. REAL does not get here, because Thumb2CastLines sends it to FromReal or
    // ToReal first.
    default: return 32;
  }
}

bool IsTicks(uint16_t type) { return type == kIecTime || type == kIecDuration32; }

bool IsSigned(uint16_t type) { return type == kIecInt || type == kIecDint; }

// The line that makes r0 hold exactly a value of the type, if the register may hold more.
const CastLine* Extension(uint16_t type) {
  switch (type) {
    case kIecInt: return &kSignExtend16;
    case kIecByte: return &kZeroExtend8;
    case kIecWord: return &kZeroExtend16;
    case kIecTime:
    case kIecDuration32: return &kTicks;
    // BOOL is 0 or 1 already, and DWORD, DINT and REAL fill the register, so none of them needs a
    // line.
    default: return nullptr;
  }
}

void FromReal(uint16_t result, std::vector<CastLine>& lines) {
  switch (result) {
    case kIecBool: lines.push_back(kToBool); return;
    case kIecInt: lines.push_back(kToSint16); return;
    case kIecDint: lines.push_back(kToSint32); return;
    case kIecWord: lines.push_back(kToUint16); return;
    case kIecDword: lines.push_back(kToUint32); return;
    // Two steps: 300.0 becomes 300 in the routine and 255 in the usat.
    case kIecByte: lines.insert(lines.end(), {kToUint16, kSaturate8}); return;
    // The signed routine keeps a negative value negative, so that usat can turn it into 0; large
    // values stop at 0x0FFFFFFF.
    default: lines.insert(lines.end(), {kToSint32, kSaturate28}); return;  // the tick types
  }
}

void ToReal(uint16_t source, std::vector<CastLine>& lines) {
  if (source == kIecBool) return lines.push_back(kBoolToFloat);
  if (const CastLine* extension = Extension(source)) lines.push_back(*extension);
  if (IsSigned(source)) return lines.push_back(kSignedToFloat);
  // BYTE and WORD are zero-extended by now and fit 16 bits; DWORD and the tick types need the
  // 32-bit routine.
  lines.push_back(source == kIecByte || source == kIecWord ? kU16ToFloat : kU32ToFloat);
}

// Integer to integer: wrapping to a result no wider than the source needs only the
// result's extension; a wider result needs the source's, and a signed source the
// tick mask of a tick result as well. A negative value is no duration: a TIME or
// DURATION32 result of a signed source is 0 for it. BOOL, 0 or 1, fits every result.
void BetweenIntegers(uint16_t source, uint16_t result, std::vector<CastLine>& lines) {
  // Byte by byte from the top: 0x12345678 becomes 0x00345678, 0x00005678, then 0x00000078.
  if (source == kIecDword && result == kIecByte) return lines.assign({kClearByte3, kClearByte2, kClearByte1});
  if (source == kIecDword && result == kIecWord) return lines.assign({kClearByte3, kClearByte2});
  if (source == kIecWord && result == kIecByte) return lines.assign({kZeroExtend16, kClearByte1});
  if (source == kIecBool) return lines.push_back(kNop);
  if (IsTicks(result) && IsSigned(source)) {
    // The sign has to reach bit 31 before kNotNegative can see it. INT -5 extends to 0xFFFFFFFB
    // and ends as 0; INT 100 passes through unchanged.
    if (const CastLine* extension = Extension(source)) lines.push_back(*extension);
    lines.insert(lines.end(), {kNotNegative, kTicks});
    return;
  }
  // For example DINT 70000 (0x11170) to INT keeps 0x1170, which is 4464. DINT to DWORD and back
  // adds no line at all, yet still counts as a conversion.
  if (Width(result) <= Width(source)) {
    if (const CastLine* extension = Extension(result)) lines.push_back(*extension);
    return;
  }
  // Widening must drop leftovers above the source: a BYTE in r0 = 0x1FF becomes 0xFF as a DINT.
  if (const CastLine* extension = Extension(source)) lines.push_back(*extension);
  if (source == kIecInt && IsTicks(result)) lines.push_back(kTicks);
}

}  // namespace

bool Thumb2CastLines(uint16_t source, uint16_t result, std::vector<CastLine>& lines) {
  lines.clear();
  if (!Convertible(source) || !Convertible(result)) return false;
  // REAL to REAL succeeds with an empty list, so IL_Cast writes its first banner and nothing more;
  // other equal pairs are refused.
  if (source == result) return source == kIecReal;
  if (source == kIecReal) {
    FromReal(result, lines);
  } else if (result == kIecReal) {
    ToReal(source, lines);
  } else if (result == kIecBool) {
    // Without the extension, a BYTE in r0 = 0x100 would compare as non-zero and give 1 although
    // its value is 0.
    if (const CastLine* extension = Extension(source)) lines.push_back(*extension);
    lines.push_back(kToBool);
  } else {
    BetweenIntegers(source, result, lines);
  }
  return true;
}

void IL_Cast(uint16_t source, uint16_t result) {
  PcodeBuffer& out = GetPcodeBuffer();
  // An unnamed type gives null here, which the banner shows as "?".
  const char* sourceName = Typ1131::GetTypeName(source);
  const char* resultName = Typ1131::GetTypeName(result);
  out.PrintBanner("\t%s Casting from %s to %s\n", Thumb2CommentPrefix(), sourceName ? sourceName : "?",
                  resultName ? resultName : "?");
  std::vector<CastLine> lines;
  if (!Thumb2CastLines(source, result, lines))
    return out.PrintBanner("\t%s IL_Cast: DEFAULT!\n", Thumb2CommentPrefix());
  for (const CastLine& line : lines) {
    out.PlaceCode(line.size, line.text);
    if (line.routine) GetVarSegments().GetExternals().AddExternal(line.routine, nullptr);
  }
}
