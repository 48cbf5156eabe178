/*
 * Maps the name of each built-in component to its code word, flags and operand count, and answers
 * lookups by name or by code word. Thumb2BuildIntrinsicTable fills one shared table from two fixed
 * row lists and a generated set of type conversions, all through Thumb2AddIntrinsic; the lookups
 * by name read what that left, so the build has to come first. Sums are also described by a
 * separate fixed list, which the sum functions and the operand count consult without touching the
 * table.
 */
#include "fbdc/targets/Thumb2Intrinsics.h"

#include <cstring>
#include <string>

#include "commons/archive/KeyedList.h"
#include "commons/text/typ1131.h"
#include "fbdc/driver/RaiseError.h"
#include "qzlang/MessageCodes.h"

namespace {

struct IntrinsicEntry {
  uint32_t code = 0;
  uint32_t flags = 0;
  uint8_t operands = 0;
};

// A fixed row as written in the source; AddRows turns it into an IntrinsicEntry, whose name lives
// on as the table's key.
struct IntrinsicRow {
  const char* name;
  uint32_t code;
  uint32_t flags;
  uint8_t operands;
};

// Short form that keeps the rows narrow. A row marked with it needs a matching code word in
// Thumb2InlineOperations.cpp, or printing the component in line ends in an impossible state.
constexpr uint32_t I = kIntrinsicInline;

// The rows before the conversions.
constexpr IntrinsicRow kRails[] = {
    {"VCC", 0x010001, 0, 0},         {"PWR", 0x010001, 0, 0},        {"ZERO", 0x010005, I, 0},
    {"SUM_2_BOOL", 0x050001, 0, 2},  {"SUM_2_BYTE", 0x050008, I, 2}, {"SUM_2_WORD", 0x050009, I, 2},
    {"SUM_2_DWORD", 0x05000A, I, 2},
};

// The rows after the conversions.
constexpr IntrinsicRow kIntrinsicRows[] = {
    {"MUL", 0x080003, I, 2},          {"ADD", 0x080001, I, 2},         {"SUB", 0x080002, I, 2},
    {"DIV", 0x080004, I, 2},          {"MOD", 0x080005, 0, 2},         {"MUL32", 0x080013, I, 2},
    {"ADD32", 0x080011, I, 2},        {"SUB32", 0x080012, I, 2},       {"DIV32", 0x080014, I, 2},
    {"ADD_S32", 0x080031, I, 2},      {"SUB_S32", 0x080032, I, 2},     {"MUL_S32", 0x080033, I, 2},
    {"DIV_S32", 0x080034, I, 2},      {"AND", 0x060001, I, 2},         {"OR", 0x060002, I, 2},
    {"XOR", 0x060003, I, 2},          {"NOT", 0x060004, I, 2},         {"AND16", 0x060005, I, 2},
    {"OR16", 0x060006, I, 2},         {"XOR16", 0x060007, I, 2},       {"CPL16", 0x060008, I, 2},
    {"AND32", 0x060009, I, 2},        {"OR32", 0x06000A, I, 2},        {"XOR32", 0x06000B, I, 2},
    {"CPL32", 0x06000C, I, 2},        {"SHR", 0x070001, I, 2},         {"SHL", 0x070002, I, 2},
    {"ROL", 0x070004, 0, 2},          {"ROR", 0x070003, 0, 2},         {"SHR32", 0x070005, I, 2},
    {"SHL32", 0x070006, I, 2},        {"ROL32", 0x070008, 0, 2},       {"ROR32", 0x070007, 0, 2},
    {"SEL", 0x0A0002, I, 3},          {"CMP_W", 0x0B0001, 0, 3},       {"IDENT", 0x010006, 0x20, 0},
    {"IDENT32", 0x010007, 0x20, 0},   {"MIDENT32", 0x01000D, 0x20, 0}, {"FIDENT32", 0x010010, 0x20, 0},
    {"CONST", 0x01000C, 0x20, 0},     {"ASSIGN", 0x010008, 0x400, 1},  {"ASSIGN32", 0x010009, 0x400, 1},
    {"READVAR", 0x01000A, 0x800, 1},  {"RDVAR32", 0x01000B, 0x800, 1}, {"FASSIGN", 0x01000E, 0x400, 1},
    {"FREADVAR", 0x01000F, 0x800, 1}, {"WRITE", 0x020001, 0x40, 1},    {"READ", 0x030001, 0x80, 0},
    {"BIT", 0x090001, I, 2},          {"BIT32", 0x090002, I, 2},       {"HBYTE", 0x0C0001, I, 2},
    {"LBYTE", 0x0C0002, I, 2},        {"MKWORD", 0x0C0003, I, 2},
};

// Conversion sources in table order; the results are the same types and TIME.
constexpr uint16_t kConversionTypes[] = {kIecBool, kIecByte, kIecWord,       kIecDword, kIecInt,
                                         kIecDint, kIecReal, kIecDuration32, kIecTime};
// One less than the types listed, so TIME, the last of them, is a result but never a source; a
// type added as a source has to stand before it.
constexpr int kConversionSources = 8;

// The conversions whose code word is that of another conversion.
struct ConversionAlias {
  uint16_t source;
  uint16_t result;
  // The result type that goes into the code word in place of the real one; the component's name
  // keeps the real one.
  uint16_t codeResult;
};
constexpr ConversionAlias kConversionAliases[] = {{kIecInt, kIecByte, kIecWord},
                                                  {kIecInt, kIecReal, kIecDint},
                                                  {kIecDint, kIecByte, kIecWord},
                                                  {kIecReal, kIecByte, kIecWord}};

// The runtime's sums by the type of the values they add: the routine "__sum<n>_<name
// of the sum type>" and the SUM block's code word. A DURATION32 adds as its 32-bit word.
struct SumRoutine {
  uint16_t type;
  uint16_t sumType;
  uint32_t code;
};
constexpr SumRoutine kSumRoutines[] = {{kIecBool, kIecBool, 0x050001}, {kIecInt, kIecInt, 0x050004},
                                       {kIecDint, kIecDint, 0x050006}, {kIecByte, kIecByte, 0x050008},
                                       {kIecWord, kIecWord, 0x050009}, {kIecDword, kIecDword, 0x05000A},
                                       {kIecReal, kIecReal, 0x05000D}, {kIecDuration32, kIecDword, 0x05000A}};

const SumRoutine* FindSumRoutine(uint16_t type) {
  for (const SumRoutine& routine : kSumRoutines) {
    if (routine.type == type) return &routine;
  }
  return nullptr;
}

KeyedList<IntrinsicEntry>& Table() {
  static KeyedList<IntrinsicEntry> table;
  return table;
}

// The class goes to bits 16-23, the source type to bits 8-15 and the result type to bits 0-7, so
// type numbers must fit in a byte. INT_TO_BYTE is looked up among the aliases and gets the very
// code word of INT_TO_WORD.
uint32_t ConversionCode(uint16_t source, uint16_t result) {
  for (const ConversionAlias& alias : kConversionAliases) {
    // The scan goes on with the replaced result. That is harmless while no alias result is also
    // the code result of another alias with the same source.
    if (alias.source == source && alias.result == result) result = alias.codeResult;
  }
  return uint32_t{kIntrinsicConversion} << 16 | uint32_t{source} << 8 | result;
}

void AddRows(const IntrinsicRow* rows, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    Thumb2AddIntrinsic(rows[i].name, rows[i].code, rows[i].flags, rows[i].operands);
}

// Eight sources by nine results, less the eight pairs of a type with itself, make 64 entries.
void AddConversions() {
  for (int s = 0; s < kConversionSources; ++s) {
    const uint16_t source = kConversionTypes[s];
    for (const uint16_t result : kConversionTypes) {
      if (result == source) continue;
      const std::string name = std::string(Typ1131::GetTypeName(source)) + "_TO_" + Typ1131::GetTypeName(result);
      Thumb2AddIntrinsic(name.c_str(), ConversionCode(source, result), 0, 1);
    }
  }
}

}  // namespace

int Thumb2BuildIntrinsicTable() {
  KeyedList<IntrinsicEntry>& table = Table();
  // Capacity is 0 only until the first successful creation; later builds keep the storage and just
  // empty it, so entries do not pile up from one compilation to the next.
  if (table.GetCapacity() == 0 && !table.Create(kIntrinsicTableSize)) {
    fbdc::RaiseError(codes::kFbdImpossibleState, 1, "thumb2", __LINE__);
    return 0;
  }
  table.Empty();
  AddRows(kRails, std::size(kRails));
  AddConversions();
  AddRows(kIntrinsicRows, std::size(kIntrinsicRows));
  return 1;
}

int Thumb2AddIntrinsic(const char* name, uint32_t code, uint32_t flags, uint8_t operands) {
  IntrinsicEntry* entry = Table().Add(name, code);
  if (!entry) return 0;
  *entry = {code, flags, operands};
  return 1;
}

// After a full build this is 7 rails, 64 conversions and 53 further rows, 124 in all.
uint16_t Thumb2IntrinsicCount() { return Table().GetCount(); }

uint32_t Thumb2GetIntrinsicCode(const char* name) {
  const IntrinsicEntry* entry = Table().FindText(name);
  // 0 can mean absent because no built-in row or conversion has that code word.
  return entry ? entry->code : 0;
}

uint32_t Thumb2GetIntrinsicFlags(const char* name) {
  const IntrinsicEntry* entry = Table().FindText(name);
  const uint32_t flags = entry ? entry->flags : 0;
  // The dash is tested on the name itself, found or not: an absent name such as "A-B" still yields
  // 0x10000.
  return name && std::strchr(name, '-') ? flags | kIntrinsicDashedName : flags;
}

uint16_t Thumb2GetIntrinsicOperands(uint32_t code) {
  // Conversions are answered from the class bits alone, so aliased code words, which several
  // entries share, need no search.
  if ((code >> 16 & 0xFF) == kIntrinsicConversion) return 1;
  // Every sum loads its inputs, also one called as a routine, whose code no entry holds.
  for (const SumRoutine& routine : kSumRoutines) {
    if (routine.code == code) return 2;
  }
  // VCC and PWR share a code word too, but both load 0 operands, so either entry gives the right
  // answer.
  const IntrinsicEntry* entry = Table().FindValue(code);
  if (entry) return entry->operands;
  fbdc::RaiseError(codes::kFbdImpossibleState, 1, "thumb2", __LINE__);
  return 0;
}

uint32_t Thumb2SumCode(uint16_t type) {
  if (const SumRoutine* routine = FindSumRoutine(type)) return routine->code;
  fbdc::RaiseError(codes::kFbdImpossibleState, 1, "thumb2", __LINE__);
  return 0;
}

// Unlike Thumb2SumCode this raises no error for a type without a sum, so it can serve as the test
// before asking for the code.
uint16_t Thumb2SumType(uint16_t type) {
  const SumRoutine* routine = FindSumRoutine(type);
  return routine ? routine->sumType : uint16_t{kIecNone};
}
