/*
 * Turns single steps of code generation into p-code records in the shared buffer. Each maker takes
 * a slot with Fresh, fills its operand fields and hands it over with Place, which measures and
 * stores it, so outside insert mode the order of calls is the order of the generated code. Only
 * one record is under construction at a time, so a record must be placed before the next is begun.
 * Calls also touch the variable segments: a routine not flagged as inline is entered in their
 * external list.
 */
#include "fbdc/codegen/Lowering.h"

#include "commons/text/typ1131.h"
#include "fbdc/CompilerState.h"
#include "fbdc/LabelNames.h"
#include "fbdc/LibraryBinding.h"
#include "fbdc/codegen/PcodeBuffer.h"
#include "fbdc/codegen/VarSegments.h"
#include "fbdc/driver/RaiseError.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/targets/Thumb2Conventions.h"
#include "fbdc/targets/Thumb2Intrinsics.h"
#include "platform/Format.h"
#include "qzlang/MessageCodes.h"

namespace {

// A record built in its slot of the buffer; Place stores it.
PcodeRecord& Fresh(uint8_t kind) { return GetPcodeBuffer().NewRecord(kind); }

void Place() { GetPcodeBuffer().PlaceBuilt(); }

void Named(uint8_t kind, const std::string& name) { GetPcodeBuffer().PlaceNamed(kind, name); }

void KindOnly(uint8_t kind) {
  Fresh(kind);
  Place();
}

// An indexed access of `symbol` at `offset` through its pool word of type LC.
PcodeRecord& Indexed(uint8_t kind, const char* symbol, uint16_t mode, int32_t offset, uint8_t reg) {
  PcodeRecord& record = Fresh(kind);
  record.operand.operandKind = 2;
  record.operand.labelType = kLabelConstant;
  record.operand.mode = mode;
  record.name = symbol;
  record.operand.offset = static_cast<int16_t>(offset);
  record.operand.reg = reg;
  // Handed back unplaced, so that the caller can add fields before Place measures the record.
  return record;
}

// Net breaks are numbered from 1 and take four bytes each: number 1 lies at offset 0, number 3 at
// offset 8. Reads and writes share this layout and differ only in the record kind; the value
// travels through the accumulator register both ways.
void PlaceNetBreak(uint8_t kind, uint16_t c, uint16_t number) {
  PcodeRecord& record =
      Indexed(kind, Thumb2NetBreakLabel(), kIecDword, 4 * int32_t{number} - 4, Thumb2AccumulatorRegister());
  record.number = c;
  record.refNumber = CompGetRecord(c).stateWord;
  record.operand.value = number;
  Place();
}

// A record's name copied from a text, when one is given.
void CopyName(std::string& name, const char* text) {
  // A null text leaves the field as the fresh record has it, which is how a call of the block
  // itself goes without a member name.
  if (text) name = text;
}
void CopyName(std::string& name, const std::string* text) {
  if (text) name = *text;
}

// The call record; the names are copied only when given. They hold no NUL character
// (C texts, or external names cut at their first NUL): the printer writes them unsearched.
template <class Name>
void PlaceCall(uint8_t kind, uint16_t c, Name name, Name member, uint32_t flags, uint32_t value) {
  PcodeRecord& record = Fresh(kind);
  CopyName(record.blockName, name);
  CopyName(record.memberName, member);
  record.callFlags = flags;
  record.callValue = value;
  record.number = c;
  Place();
}

bool IsListed(uint32_t flags) { return (flags & kIntrinsicInline) == 0; }

// The record is placed first, then the routine is listed; inline code needs no external symbol and
// stays off the list.
void Call(uint8_t kind, uint16_t c, const char* name, const char* member, uint32_t flags, uint32_t value) {
  PlaceCall(kind, c, name, member, flags, value);
  if (IsListed(flags)) GetVarSegments().GetExternals().AddExternal(name, member);
}

// The inline flag overrides the plain kind, so the same flag settles both the record kind and the
// listing.
uint8_t CallKind(uint8_t plain, uint32_t flags) { return (flags & kIntrinsicInline) ? uint8_t{kPcodeInline} : plain; }

}  // namespace

void LowerRailValue(uint8_t kind) { KindOnly(kind); }

void LowerCall(uint16_t c, uint8_t railType, const char* name, const char* member, uint32_t flags, uint32_t value) {
  // The rail symbol stands for no component: the name, member and flags are ignored, and a rail
  // type other than these three places nothing.
  if (c == static_cast<uint16_t>(kRailSymbol)) {
    if (railType == kKindGround) LowerRailValue(kPcodeSupplyGround);
    if (railType == kKindPower) LowerRailValue(kPcodeSupplyPower);
    if (railType == kKindZero) LowerRailValue(kPcodeSupplyZero);
    return;
  }
  if (member) return LowerMemberCall(c, name, member, flags, value);
  LowerComponentCall(c, name, flags, value);
}

void LowerComponentCall(uint16_t c, const char* name, uint32_t flags, uint32_t value) {
  Call(CallKind(kPcodeCallBlock, flags), c, name, nullptr, flags, value);
}

void LowerMemberCall(uint16_t c, const char* name, const char* member, uint32_t flags, uint32_t value) {
  Call(CallKind(kPcodeCallMember, flags), c, name, member, flags, value);
}

void LowerClassCall(uint16_t c, std::string_view member, uint32_t flags, uint32_t value) {
  // The lookup is told itself whether to list the pair, so PlaceCall follows directly instead of
  // Call, which would add the external again. The record gets copies of both names.
  const ExternalEntry& names =
      GetVarSegments().GetExternals().LowerCaseCall(CompGetRecord(c).symbolName, member, IsListed(flags));
  PlaceCall(CallKind(kPcodeCallMember, flags), c, &names.name, &names.member, flags, value);
}

void LowerClassCall(uint16_t c, uint32_t flags, uint32_t value) {
  const ExternalEntry& names =
      GetVarSegments().GetExternals().LowerCaseCall(CompGetRecord(c).symbolName, {}, IsListed(flags));
  // The pointer type is spelled out because a bare nullptr for the member would not let the
  // compiler deduce one type for both names.
  PlaceCall<const std::string*>(CallKind(kPcodeCallBlock, flags), c, &names.name, nullptr, flags, value);
}

void LowerSumCall(uint16_t c, uint16_t type, uint8_t inputs) {
  // With 3 inputs and a type name of REAL the routine becomes sum3_real; a type without a name
  // leaves the part behind the underscore empty.
  const char* typeName = Typ1131::GetTypeName(Thumb2SumType(type));
  const std::string name = LowerCaseName(platform::Format("sum%d_%s", inputs, typeName ? typeName : ""));
  const NetComponent& component = CompGetRecord(c);
  LowerComponentCall(c, name.c_str(), component.flags, component.intrinsicCode);
}

void LowerStackStore(uint8_t reg, uint16_t type, uint16_t offset) {
  Indexed(kPcodeStoreIndirect, Thumb2NodesLabel(), type, offset, reg);
  Place();
}

// A stack operand takes two records, a load into the work register and a push of it. The stack
// position in the register byte is not recorded, so the order of the calls alone decides where
// each value lands.
void LowerStackLoad(uint8_t reg, uint16_t type, uint16_t offset) {
  const bool onStack = reg >= kRegisterStack;
  Indexed(kPcodeLoadIndirect, Thumb2NodesLabel(), type, offset, onStack ? Thumb2WorkRegister() : reg);
  Place();
  if (!onStack) return;
  PcodeRecord& push = Fresh(kPcodePush);
  push.operand.mode = type;
  push.operand.width = IecTypeBits(type);
  push.operand.reg = Thumb2WorkRegister();
  Place();
}

void LowerStackRelease(uint32_t bytes) {
  Fresh(kPcodeStackClear).operand.stackBytes = bytes;
  Place();
}

void LowerRegisterMove(uint8_t target, uint8_t source) {
  PcodeRecord& record = Fresh(kPcodeMove);
  record.operand.reg = target;
  record.operand.reg2 = source;
  Place();
}

void LowerRegisterValue(uint8_t reg, uint32_t value) {
  // Register bytes start at 1 for r0, so 0 names no register, and a stack position cannot be the
  // target of a move.
  if (reg == 0 || reg >= kRegisterStack) {
    fbdc::RaiseError(codes::kFbdImpossibleState, 1, "lowering", __LINE__);
    return;
  }
  PcodeBuffer& out = GetPcodeBuffer();
  const char* name = Thumb2RegisterName(reg);
  out.PlaceCodeLine(4, platform::Format("movw %s,#%u", name, value & 0xFFFFu));
  // movw clears the upper half, so movt is needed only when that half is not zero: 0x12345678
  // gives movw #22136 and movt #4660, while 0x5678 needs movw alone.
  if (value >> 16) out.PlaceCodeLine(4, platform::Format("movt %s,#%u", name, value >> 16));
}

// Must agree with LowerStructureReferences, which fills the operand registers from the first
// upwards: two pointers (s is 3) push the value to the third register, one pointer to the second,
// none leaves it the first.
void LowerMovePreviousResult(uint16_t c) {
  const uint8_t s = CompHasInstanceData(c);
  const uint8_t target = s == 3   ? Thumb2OperandRegister(2)
                         : s != 0 ? Thumb2OperandRegister(1)
                                  : Thumb2OperandRegister(0);
  LowerRegisterMove(target, Thumb2AccumulatorRegister());
}

void LowerStructureReferences(uint8_t s, uint32_t instance, uint16_t number) {
  // Checked before any record is made, so an unknown instance leaves no half-loaded pair.
  if (GetVarSegments().FindInstance(instance) == nullptr) {
    fbdc::RaiseError(fbdc::kListFull, 1, "vars", __LINE__);
    return;
  }
  struct Pointer {
    uint8_t bit;        // of s
    uint8_t labelKind;  // of Thumb2SegmentLabelText
  };
  const uint16_t sheet = GetCompilerState().sheetNumber;
  uint8_t n = 0;
  // The register index advances only for pointers really loaded: with s equal to 2 the second
  // pointer goes into the first operand register. The label kinds run opposite to the bits.
  for (const Pointer pointer : {Pointer{1, 2}, Pointer{2, 1}}) {
    if ((s & pointer.bit) == 0) continue;
    PcodeRecord& record = Fresh(kPcodeLoadNamed);
    record.operand.operandKind = 2;
    record.operand.value = instance;
    record.operand.labelType = kLabelData;
    record.operand.mode = kIecDword;
    // This kind, the sheet and the number together form the key under which the buffer shares a
    // pool word between equal pointers, so all three must be set before Place.
    record.operand.structKind = pointer.labelKind;
    record.refNumber = sheet;
    record.number = number;
    record.operand.reg = Thumb2OperandRegister(n++);
    Place();
  }
}

void LowerNetBreakWrite(uint16_t c, uint16_t number) { PlaceNetBreak(kPcodeNetBreakWrite, c, number); }

void LowerNetBreakRead(uint16_t c, uint16_t number) { PlaceNetBreak(kPcodeNetBreakRead, c, number); }

void LowerInlineOperand(uint16_t c, const DirectAddress& address) {
  PcodeRecord& record = Fresh(kPcodeDataWord);
  record.number = c;
  record.auxValue = Thumb2ResourceOperand(address);
  Place();
}

void LowerExternalLabel(const std::string& name) { Named(kPcodeExtern, name); }
void LowerLabel(const std::string& name) { Named(kPcodeRoutine, name); }
void LowerBranch(const std::string& name) { Named(kPcodeBranchNamed, name); }
void LowerGlobal(const std::string& name) { Named(kPcodeGlobal, name); }

void LowerInitCall(const std::string& name) {
  // The routine's name goes into blockName, unlike the records made by Named, which carry theirs
  // in name.
  Fresh(kPcodeCallNamed).blockName = name;
  Place();
}

void LowerCyclePrologue() { KindOnly(kPcodeCyclePrologue); }
void LowerCycleHousekeeping() { KindOnly(kPcodeCycleHousekeeping); }
// Entry and exit must be given the same flag, since their kinds belong together in pairs.
void LowerRoutineEntry(bool sheetRoutine) { KindOnly(sheetRoutine ? kPcodeEntry : kPcodeEntryWithLoop); }
void LowerRoutineExit(bool sheetRoutine) { KindOnly(sheetRoutine ? kPcodeReturn : kPcodeExitWithLoop); }
