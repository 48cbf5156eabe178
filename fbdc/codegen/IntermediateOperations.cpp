/*
 * Carries out the intermediate operations of a sheet's trees. Operations such as the rails, stores
 * and component placing write their trace line and banner in any case, and produce code and report
 * entries only when `emit` is set. Values travel over a stack of parked values: IlStoreValue parks
 * a value for the component that will take it, IlLoadOperands loads what that component owns,
 * IlPlaceComponent generates its code and IlStackClearing releases the values. The block depth is
 * shared state in the current compilation: a new tree resets it, and block starts and ends must
 * come in pairs. Two further passes walk the instance list, for the init calls and for the watch
 * hooks.
 */
#include "fbdc/codegen/IntermediateOperations.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "commons/text/typ1131.h"
#include "fbdc/Compilation.h"
#include "fbdc/CompilerState.h"
#include "fbdc/LabelNames.h"
#include "fbdc/LibraryBinding.h"
#include "fbdc/NumberText.h"
#include "fbdc/codegen/CodeGenReport.h"
#include "fbdc/codegen/ConstantEncoding.h"
#include "fbdc/codegen/Lowering.h"
#include "fbdc/codegen/PcodeBuffer.h"
#include "fbdc/codegen/TempStack.h"
#include "fbdc/codegen/VarSegments.h"
#include "fbdc/driver/FbdMessenger.h"
#include "fbdc/driver/RaiseError.h"
#include "fbdc/driver/TraceFiles.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/targets/Thumb2Casts.h"
#include "fbdc/targets/Thumb2Conventions.h"
#include "fbdc/targets/Thumb2DirectAddressCalls.h"
#include "fbdc/targets/Thumb2Intrinsics.h"
#include "fbdc/targets/Thumb2SheetPieces.h"
#include "platform/Format.h"
#include "qzlang/MessageCodes.h"
#include "symengine/DataStructItem.h"
#include "symengine/ResourcePlugItem.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

constexpr uint16_t kStoredType = kIecDword;  // every parked value takes a 4-byte slot
// The bit in a symbol's section enable word that makes IlComponentInitPass call the instance's
// init member.
constexpr uint16_t kInitSection = 0x0002;
constexpr uint8_t kDirectAddressTag = 8;
constexpr uint8_t kNoMemberNumber = 0;

// Answered by reference, since the start and end of a block change the depth in place.
uint8_t& BlockDepth() { return CurrentCompilation().blockDepth; }

const char* Prefix() { return Thumb2CommentPrefix(); }
PcodeBuffer& Out() { return GetPcodeBuffer(); }
// A reference as the banners print it, with its length (ended by a NUL there).
std::string_view View(platform::PlainText text) { return {text.c_str(), text.size()}; }
std::string_view RefText(uint16_t c) { return View(CompGetPrintableReferenceText(c)); }
const char* Symbol(uint16_t c) { return CompGetSymbolName(c); }
// The block depth as the banners show it, two digits at least (three at most), handed to
// `print`: the commonest, under 100, as two characters of known length.
constexpr Thumb2CommentHead kDepthHead(" (");
template <class Print>
void WithBlockDepth(Print print) {
  const uint8_t depth = BlockDepth();
  if (depth < 100) {
    // Depth 7 gives the digits 0 and 7. The callable must be generic: it gets a character array
    // here and a string view below.
    const char digits[3] = {static_cast<char>('0' + depth / 10), static_cast<char>('0' + depth % 10), '\0'};
    return print(digits);
  }
  // Holds no NUL and needs none: a uint8_t has at most three digits (255), and the view's length
  // comes from the end that WriteDecimal answers.
  char text[3];
  print(std::string_view(text, static_cast<std::size_t>(WriteDecimal(text, uint32_t{depth}, 2, '0') - text)));
}

// The report's member number: none for no member, else the component's own number of it.
uint8_t MemberNumber(uint16_t c, const char* member) {
  if (member == nullptr || *member == '\0') return kNoMemberNumber;
  return CompGetPlugNumber(c, member);
}

void Report(uint16_t c, const char* member) {
  // The member number is put into the low six bits of the report word by OR, so the identifier
  // must have them clear. The answer of AddEntry is not used: when memory runs out the report
  // lacks an entry, and the code generation goes on.
  GetCodeGenReport().AddEntry(CompGetRecord(c).identifier | MemberNumber(c, member));
}

// The same for a member named by one of c's own plugs (MemberNumber without the search):
// its name as its C text reads, as MemberNumber takes it.
void Report(uint16_t c, const NetPlug& member) {
  const uint8_t number = PlugNameText(member).empty() ? kNoMemberNumber : CompGetPlugNumber(c, member);
  GetCodeGenReport().AddEntry(CompGetRecord(c).identifier | number);
}

// A rail as the trace and the banner show it: its mark and name, and the banner's fixed
// texts before and after the symbol.
struct RailTexts {
  platform::PlainText mark;
  platform::PlainText what;
  std::string_view head;
  std::string_view middle;
};

constexpr Thumb2CommentHead kPowerHead(" IL : (+) <");
constexpr Thumb2CommentHead kZeroHead(" IL : (Z) <");
constexpr Thumb2CommentHead kGroundHead(" IL : (-) <");
constexpr RailTexts kPower{"+", "POWER", kPowerHead, "> POWER COMPONENT REF=<"};
constexpr RailTexts kZero{"Z", "ZERO", kZeroHead, "> ZERO COMPONENT REF=<"};
constexpr RailTexts kGround{"-", "GROUND", kGroundHead, "> GROUND COMPONENT REF=<"};

// The rails: one value record and the report entry of their output. The texts are a
// template's argument, so that the banner copies them with their lengths known.
template <const RailTexts& rail>
void Rail(bool emit, uint16_t c, uint8_t record) {
  const NetComponent& r = CompGetRecord(c);
  const platform::HeldText ref = CompGetPrintableReferenceText(r);
  DiagTrace<"(%s) <%s> %s COMPONENT REF=<%s>\n">(BlockDepth(), rail.mark, trace::SymbolName(r), rail.what, ref);
  Out().PrintBannerPieces(CompNamesAssemblerSafe(r), rail.head, r.symbolName, rail.middle, ref, ">\n");
  // Trace and banner are already written at this point. Without `emit` neither the value nor its
  // report entry follows, which keeps the report in step with the code.
  if (!emit) return;
  LowerRailValue(record);
  Report(c, "OUT");
}

// Shared by the read and the write of a network break. It writes to the trace only, so these
// operations put no banner of their own into the P-code buffer here. The negotiated type is the
// one in the record's state word.
void NetBreakTrace(uint16_t c, platform::PlainText mark, platform::PlainText what) {
  const NetComponent& r = CompGetRecord(c);
  DiagTrace<"(%s) <%s> %s COMPONENT REF=<%s> NEGOTIATED TYPE %s R/W INSTANCE %d\n">(
      BlockDepth(), mark, trace::SymbolName(r), what, CompGetPrintableReferenceText(c), Iec1131TypeName(r.stateWord),
      r.netBreak);
}

// The byte offset of every parked value, counted from the bottom of the area.
std::vector<uint16_t> SlotOffsets() {
  // A running sum over the whole stack, whoever owns the values: three parked values of 4 bytes
  // get the offsets 0, 4 and 8. The result has one offset per stack index, so it can be indexed
  // like GetTempValue, but it holds only as long as nothing is pushed or released.
  std::vector<uint16_t> offsets;
  uint16_t offset = 0;
  for (uint16_t i = 0; i < GetTempStackDepth(); ++i) {
    offsets.push_back(offset);
    offset = static_cast<uint16_t>(offset + GetTempValue(i).size);
  }
  return offsets;
}

// The trace and comment lines of the n-th value loaded, then its load.
void LoadSlot(uint16_t c, int n, uint16_t index, uint16_t offset) {
  const TempValue& value = GetTempValue(index);
  const NetPlug& plug = PlugGetRecord(value.plug);
  // This is the type of the pin, used for the texts only. The load at the end goes by the type
  // kept with the parked value, which can differ because IlStoreValue parks with kStoredType.
  const char* type = Iec1131TypeName(plug.type);
  const char* reg = Thumb2RegisterName(value.argumentSlot);
  const char* symbol = Symbol(c);
  const std::string_view ref = RefText(c);
  DiagTrace<"(%2d) Size, for a %s type, is %d bytes, stack index=%d, stack offset=%d, processor register=<%s>\n">(
      BlockDepth() + 1, n, type, value.size, index, offset, reg);
  DiagTrace<"     Loading is associated to pin %s of component %s type %s with ref %s\n">(
      BlockDepth() + 1, trace::PlugName(plug), trace::SymbolName(CompGetRecord(c)), type,
      CompGetPrintableReferenceText(c));
  DiagTrace<"     Ref number is STKP_%ld\n">(BlockDepth() + 1, value.reference);
  Out().Printf("\t%s (%d) Size, for a %s type, is %d bytes, stack index=%d, stack offset=%d Register=<%s>\n", Prefix(),
               n, type, value.size, index, offset, reg);
  Out().Printf("\t%s     Popping is associated to pin %s of component %s type %s with ref %s\n", Prefix(), plug.name,
               symbol, type, ref.data());
  Out().Printf("\t%s     Ref number is STKP_%ld\n", Prefix(), value.reference);
  LowerStackLoad(value.argumentSlot, value.type, offset);
}

// Whether a value of c lies on top of the stack: whether c has parked values.
bool HasParkedValues(uint16_t c) {
  const uint16_t depth = GetTempStackDepth();
  // Looks at the top value alone, so c's values must be the ones parked last: those lying below
  // another component's are not found. The depth test comes first because an empty stack has no
  // index depth - 1.
  return depth != 0 && GetTempValue(static_cast<uint16_t>(depth - 1)).owner == c;
}

// The parked values of c, from the top of the stack down.
std::vector<uint16_t> ValuesOf(uint16_t c) {
  std::vector<uint16_t> indexes;
  // With the owners 5, 9, 9 from the bottom up, component 9 gets the indexes 2 and 1, and the walk
  // stops at the 5. The counter stays one above the index, so the unsigned value ends at 0 instead
  // of wrapping.
  for (uint16_t i = GetTempStackDepth(); i > 0 && GetTempValue(static_cast<uint16_t>(i - 1)).owner == c; --i)
    indexes.push_back(static_cast<uint16_t>(i - 1));
  return indexes;
}

// c's parked values (HasParkedValues), loaded.
void LoadParkedValues(uint16_t c) {
  const std::vector<uint16_t> values = ValuesOf(c);
  Out().PrintSeparator();
  DiagTrace<"\n">(BlockDepth());
  const char* symbol = Symbol(c);
  const std::string_view ref = RefText(c);
  DiagTrace<"(PARMS) Loading pins for %s ref %s :\n">(BlockDepth(), trace::SymbolName(CompGetRecord(c)),
                                                      CompGetPrintableReferenceText(c));
  Out().Printf("\t%s Loading pins for %s ref %s :\n", Prefix(), symbol, ref.data());
  // Taken for the whole stack and not just for c, since the values of other components below c's
  // count towards the offsets.
  const std::vector<uint16_t> offsets = SlotOffsets();
  int n = 0;
  std::vector<uint16_t> stackPins;
  for (const uint16_t index : values) {
    const uint8_t slot = GetTempValue(index).argumentSlot;
    // Values that go on the runtime's stack are held back, because their order matters and is
    // settled by the sort below. Register values can be loaded at once in the order found, and a
    // value with slot 0 gets no load.
    if (slot >= kRegisterStack) {
      stackPins.push_back(index);
    } else if (slot != 0) {
      LoadSlot(c, ++n, index, offsets[index]);
    }
  }
  // The runtime takes the fifth argument at the top of the stack: the last pin goes first.
  std::sort(stackPins.begin(), stackPins.end(),
            [](uint16_t a, uint16_t b) { return GetTempValue(a).argumentSlot > GetTempValue(b).argumentSlot; });
  // Of the stack slots s and s + 1, s + 1 is loaded first and s last, which leaves s on top. The
  // count n runs on from the register loads, so the printed numbers follow the order of loading.
  for (const uint16_t index : stackPins) LoadSlot(c, ++n, index, offsets[index]);
  Out().PrintSeparator();
}

// The comment on the structure references `s` of c (bit 0 PROPSTR, bit 1 DATASTR; not
// none), as one record, then their loads.
void LoadStructureReferences(uint16_t c, uint8_t s) {
  static constexpr Thumb2CommentHead kLoading(" Loading references to DATASTR and PROPSTR\n");
  static constexpr Thumb2CommentHead kKind(" Component is of kind ");
  static constexpr Thumb2CommentHead kProperties(" R0 refers to PROPSTR\n");
  static constexpr Thumb2CommentHead kData(" R0 refers to DATASTR\n");
  static constexpr Thumb2CommentHead kDataSecond(" R1 refers to DATASTR\n");
  static constexpr Thumb2CommentHead kEnd("\n");
  // Indexed by `s`, which must be 1 to 3: 1 puts PROPSTR in R0, 2 puts DATASTR in R0, and 3 puts
  // PROPSTR in R0 with DATASTR in R1. Row 0 only fills the place of the excluded value, and an
  // empty text stands where there is no second line.
  static constexpr std::string_view kLines[][2] = {{}, {kProperties, {}}, {kData, {}}, {kProperties, kDataSecond}};
  Out().PrintBannerPieces(CompNamesAssemblerSafe(c), kLoading, kKind, std::string_view(Symbol(c)),
                          " and its reference is ", RefText(c), "\n", kLines[s][0], kLines[s][1], kEnd);
  const NetComponent& r = CompGetRecord(c);
  LowerStructureReferences(s, r.variableHandle, r.instanceNumber);
}

// The component's direct address: an input or output block's as the reader parsed it,
// else its physical text's, parsed into `parsed` (a cleared address, left so when it has none).
const DirectAddress& ThirdAddress(uint16_t c, DirectAddress& parsed) {
  const NetComponent& r = CompGetRecord(c);
  // The result refers either to the record or to the caller's `parsed`, so the caller must keep
  // `parsed` alive as long as it uses the address.
  if (!r.directAddress.empty()) return r.address;
  if (!r.physical.empty()) Typ1131Parser().ParseDirectAddress(r.physical.c_str(), &parsed, kDirectAddressTag);
  return parsed;
}

// A contact or a coil on its direct address.
void PlaceInputOutput(uint16_t c, const DirectAddress& address, const char* member) {
  const NetComponent& r = CompGetRecord(c);
  const bool output = (r.symbolType & kTypeOutputBlock) != 0;
  // An output block on an address of the input area is only warned about, with the component's
  // coordinates; the write is generated all the same.
  if (output && address.area == 'I') {
    GetMessenger().PushWarningAt3(codes::kFbdOutputWritesInput, kTagNet, CompGetThirdText(c), Symbol(c),
                                  CompGetReference(c), r.x, r.y);
  }
  if (output) {
    __iltgt_MemoryIOWrite(c, r.symbolName, address);
  } else {
    __iltgt_MemoryIORead(c, r.symbolName, address);
  }
  Report(c, member ? member : "");
}

// The value of c's constant of that name; 0 when c carries none (a component stored
// before its symbol had the parameter).
uint32_t ParameterValue(uint16_t c, const char* name) {
  for (uint8_t n = 0; n < CompGetConstantCount(c); ++n) {
    const NetConstant& constant = CompGetConstant(c, n);
    uint32_t word = 0;
    // A constant of the right name whose type has no 32-bit word, such as an LREAL, is passed over
    // like one of another name, so the answer is then 0 unless a later constant fits.
    if (constant.name == name && ConstantWord(constant, word)) return word;
  }
  return 0;
}

// The parameters of operator c, in its symbol's order, each into the operand register
// after its inputs and the parameters before it.
void LoadParameterOperands(uint16_t c) {
  const NetComponent& r = CompGetRecord(c);
  const SymbolV200* symbol = LibGetSymbolPtr(r.symbolIndex);
  if (symbol == nullptr) return;
  const ResourcePlugItemList& parameters = *symbol->GetResourcePlugItemList();
  // Registers are numbered on from the inputs: with two inputs the first parameter goes to operand
  // register 2, the next to 3.
  auto slot = static_cast<uint8_t>(LibGetInputPlugCount(r.symbolName.c_str()));
  for (int i = 0; i < parameters.GetCount(); ++i) {
    const ResourcePlugItem* item = parameters.Get(i);
    // Items left out here take no register, so the parameters behind them move up. A parameter
    // that is merely absent from c's constants does keep its register and is loaded with 0, which
    // leaves the later ones in their places.
    if (item == nullptr || !item->inNetlist || item->dataType == kIecBitfield) continue;
    LowerRegisterValue(Thumb2OperandRegister(slot++), ParameterValue(c, item->name.GetSafeString()));
  }
}

void PlaceCall(uint16_t c, const char* member) {
  const NetComponent& r = CompGetRecord(c);
  // The parameters must be in their registers before the call is lowered. They are loaded for an
  // intrinsic only, and not for one flagged kIntrinsicValue.
  if (r.intrinsicCode != 0 && (r.flags & kIntrinsicValue) == 0) LoadParameterOperands(c);
  if (member == nullptr || *member == '\0') {
    LowerClassCall(c, r.flags, r.intrinsicCode);
    return Report(c, "");
  }
  // Such a symbol is called without a member in the routine's name, yet the report entry below
  // still names the member that was asked for.
  const bool ownName = (LibGetSymbolTypeEx(r.symbolIndex) & kSymbolCallsOwnName) != 0;
  LowerClassCall(c, ownName ? "" : member, r.flags, r.intrinsicCode);
  Report(c, member);
}

void Place(bool emit, uint16_t c, const char* member) {
  const NetComponent& r = CompGetRecord(c);
  // The order of these tests decides the outcome, as the first flag that is set wins. The
  // compiler's own kinds come first and return, before the steps that look up the component's
  // address or its library symbol.
  if (r.flags & kFlagCast) {
    IL_Cast(r.castSource, r.castTarget);
    if (r.castSource != r.castTarget) Report(c, "OUT");
    return;
  }
  if (r.flags & kFlagSum) {
    LowerSumCall(c, r.stateWord, r.sumInputs);
    return Report(c, "OUT");
  }
  if (r.flags & kFlagWrite) return IlNetBreakWrite(emit, c);
  // Nothing is generated or reported for a read at this point: IlNetBreakRead does both.
  if (r.flags & kFlagRead) return;
  // A terminator with instance structures gets its operands loaded here, ahead of the branches
  // below. `emit` is set by now, since IlPlaceComponent calls this function only then.
  if ((r.symbolType & kTypeTerminator) && CompHasInstanceData(c)) IlLoadOperands(emit, c);
  DirectAddress parsed;
  const DirectAddress& address = ThirdAddress(c, parsed);
  if (r.flags & kFlagInputOutput) return PlaceInputOutput(c, address, member);
  if (r.flags & kFlagAssign) {
    Thumb2EmitAssign(address, LibGetSymbolValueType(r.symbolIndex));
    return Report(c, "");
  }
  if (r.flags & kFlagReadVariable) {
    Thumb2EmitReadVariable(address, LibGetSymbolValueType(r.symbolIndex));
    return Report(c, "");
  }
  PlaceCall(c, member);
}

// The structure pointers of instance c, loaded for a call of its members.
void LoadInstanceStructures(uint16_t c) {
  const NetComponent& r = CompGetRecord(c);
  // Unlike LoadStructureReferences, this writes no comment lines, and it hands the structure bits
  // on even when none is set.
  LowerStructureReferences(CompHasInstanceData(c), r.variableHandle, r.instanceNumber);
}

// The member call of one instance, its structure pointers loaded first.
void InstanceCall(uint16_t c, const std::string& name, const std::string& member) {
  // Done anew for each call, because the argument registers do not survive the call before it.
  LoadInstanceStructures(c);
  const NetComponent& r = CompGetRecord(c);
  LowerMemberCall(c, name.c_str(), member.c_str(), r.flags, r.intrinsicCode);
}

std::string Dashless(const std::string& name, bool dashed) { return dashed ? MangleDashes(name.c_str()) : name; }

void WatchHooksOf(uint16_t c) {
  const NetComponent& r = CompGetRecord(c);
  const SymbolV200* symbol = LibGetSymbolPtr(r.symbolIndex);
  // The structure is the one for the current target language; a symbol that is not found, or has
  // none for that language, gives no hooks.
  const DataStructItemList* items =
      symbol ? symbol->GetLanguagePertinentDataStructure(GetCompilerState().datastructTargetLanguage) : nullptr;
  if (items == nullptr) return;
  const bool dashed = (r.flags & kFlagDashedName) != 0;
  for (int i = 0; i < items->GetCount(); ++i) {
    const DataStructItem* item = items->Get(i);
    if (item == nullptr || !item->exportFlag || !item->generationFlag) continue;
    // The name is put in lower case first, and its dashes are replaced only for a component
    // flagged as dashed. The member goes through the same steps, so that the labels and the call
    // agree.
    const std::string name = Dashless(LowerCaseName(r.symbolName), dashed);
    const std::string member = Dashless(LowerCaseName(item->name.GetSafeString()), dashed);
    LowerExternalLabel(MakeExternLabel(name.c_str(), member.c_str()));
    // The external label is built from the name and the member alone. The hook label also takes
    // the sheet and the instance number, which tells apart the hooks of two instances of one
    // class.
    Thumb2EmitHookLabel(
        Thumb2HookLabel(name.c_str(), member.c_str(), GetCompilerState().sheetNumber, r.instanceNumber));
    Thumb2EmitHookEnter();
    InstanceCall(c, name, member);
    Thumb2EmitHookLeave();
  }
}

// The component of every block instance, in the instance list's order.
template <class Visit>
void ForEachInstance(Visit visit) {
  for (const VarEntry& entry : GetVarSegments().GetInstances()) {
    // Only entries of kind 0 are looked up by netlist number. A number without a component answers
    // kNoInstance, which must be tested before the record is read.
    if (entry.kind != 0) continue;
    const uint16_t c = CompByNetlistNumber(entry.netlistNumber);
    if (c != kNoInstance && CompGetRecord(c).kind == kKindLibrary) visit(c);
  }
}

}  // namespace

const char* CompGetThirdText(uint16_t c) {
  const NetComponent& r = CompGetRecord(c);
  // The direct address goes before the physical text, the same choice as in ThirdAddress, so that
  // text and address belong together. The pointer leads into the record's own string and is good
  // only while that is unchanged.
  return r.directAddress.empty() ? r.physical.c_str() : r.directAddress.c_str();
}

void IlStartingTree(bool /*emit*/, uint16_t node, uint16_t link) {
  // Makes the banners of each tree count from 00 again, whatever depth the tree before it ended
  // with.
  BlockDepth() = 0;
  const NetComponent& r = CompGetRecord(NodeLinkComponent(node, static_cast<uint8_t>(link)));
  const platform::HeldText ref = CompGetPrintableReferenceText(r);
  DiagTrace<"\n[---> STARTING TREE [%d/%d] %s %s <---] \n\n">(0, node, link, trace::SymbolName(r), ref);
  // "node/link", laid out at once: five digits at most each.
  char place[12];
  // Node 12 and link 3 give "12/3". Two numbers of five digits and the slash take 11 of the 12
  // characters; no NUL is written, as the view below carries the length.
  char* end = WriteDecimal(place, node, 0, ' ');
  *end++ = '/';
  end = WriteDecimal(end, link, 0, ' ');
  static constexpr Thumb2CommentHead kHead(" IL : [---> STARTING TREE [");
  Out().PrintBannerPieces(CompNamesAssemblerSafe(r), kHead,
                          std::string_view(place, static_cast<std::size_t>(end - place)), "] ", r.symbolName, " ", ref,
                          " <---]\n");
}

void IlStartBlock(bool /*emit*/, uint16_t c) {
  const NetComponent& r = CompGetRecord(c);
  const platform::HeldText ref = CompGetPrintableReferenceText(r);
  DiagTrace<"(STARTING FUNCTION BLOCK <%s> REF=<%s> COORD=<%d,%d>)\n">(BlockDepth(), trace::SymbolName(r), ref, r.x,
                                                                       r.y);
  WithBlockDepth([&r, ref, safe = CompNamesAssemblerSafe(r)](const auto& depth) {
    Out().PrintBannerPieces(safe, kDepthHead, depth, ") IL : (STARTING FUNCTION BLOCK <", r.symbolName, "> REF=<", ref,
                            ">)\n");
  });
  // Raised after the banner, while IlEndBlock lowers it before its own: the start and end lines of
  // a block show the same depth, 00 for the outermost.
  ++BlockDepth();
}

void IlEndBlock(bool /*emit*/, uint16_t c) {
  // Needs an IlStartBlock before it, since the unsigned depth would wrap from 0 to 255.
  --BlockDepth();
  const NetComponent& r = CompGetRecord(c);
  const platform::HeldText ref = CompGetPrintableReferenceText(r);
  DiagTrace<"(ENDING FUNCTION BLOCK <%s> REF=<%s>)\n\n">(BlockDepth(), trace::SymbolName(r), ref);
  WithBlockDepth([&r, ref, safe = CompNamesAssemblerSafe(r)](const auto& depth) {
    Out().PrintBannerPieces(safe, kDepthHead, depth, ") IL : (ENDING FUNCTION BLOCK <", r.symbolName, "> REF=<", ref,
                            ">)\n");
  });
}

void IlPower(bool emit, uint16_t c) { Rail<kPower>(emit, c, kPcodeSupplyPower); }
void IlZero(bool emit, uint16_t c) { Rail<kZero>(emit, c, kPcodeSupplyZero); }
void IlGround(bool emit, uint16_t c) { Rail<kGround>(emit, c, kPcodeSupplyGround); }

void IlNetBreakRead(bool emit, uint16_t c) {
  NetBreakTrace(c, "R", "BREAK TREE READ");
  if (!emit) return;
  // The break is identified by the record's netBreak number, which IlNetBreakWrite hands over in
  // the same way.
  LowerNetBreakRead(c, CompGetRecord(c).netBreak);
  Report(c, "OUT");
}

void IlNetBreakWrite(bool emit, uint16_t c) {
  NetBreakTrace(c, "W", "NETWORK BREAK TREE WRITE");
  // Place comes here too, for a component flagged as a write, and leaves the report entry to this
  // function.
  if (!emit) return;
  LowerNetBreakWrite(c, CompGetRecord(c).netBreak);
  Report(c, "OUT");
}

void IlStoreValue(bool emit, uint16_t c, uint16_t plug, uint16_t type) {
  const char* plugName = PlugGetRecord(plug).name.c_str();
  const char* symbol = Symbol(c);
  const std::string_view ref = RefText(c);
  // Written before the push, so index and offset are those of the place the value is about to
  // take.
  DiagTrace<"(S) <%s> STORING VALUE FOR PLUG <%s> REF=<%s> OF TYPE <%s> INDEX %d OFS %d\n">(
      BlockDepth(), trace::SymbolName(CompGetRecord(c)), trace::PlugName(PlugGetRecord(plug)),
      CompGetPrintableReferenceText(c), Iec1131TypeName(type), GetTempStackDepth(), GetTempStackOffset());
  DiagTrace<"\n">(BlockDepth());
  Out().PrintBanner("\t%s IL : (S) <%s> STORING VALUE FOR PLUG <%s> REF=<%s> OF TYPE <%s>\n", Prefix(), symbol,
                    plugName, ref.data(), Iec1131TypeName(type));
  // `type` serves the texts only: a BYTE is parked in a 4-byte slot as well. The component c
  // becomes the owner, by which IlLoadOperands finds the value again.
  if (emit) OperandStackPush(c, plug, kStoredType);
}

void IlLoadOperands(bool emit, uint16_t c) {
  if (!emit) return;
  // The two loads are independent of each other: a component may have parked values, structure
  // references, both or neither.
  if (HasParkedValues(c)) LoadParkedValues(c);
  if (const uint8_t s = CompHasInstanceData(c)) LoadStructureReferences(c, s);
}

void IlMovePreviousResult(bool emit, uint16_t c) {
  if (emit) LowerMovePreviousResult(c);
}

void IlPlaceComponent(bool emit, uint16_t c, const char* member) {
  const NetComponent& r = CompGetRecord(c);
  const platform::HeldText ref = CompGetPrintableReferenceText(r);
  DiagTrace<"(C) PLACING <%s> COMPONENT REF=<%s>\n">(BlockDepth(), trace::SymbolName(r), ref);
  static constexpr Thumb2CommentHead kHead(" IL : (C) <");
  Out().PrintBannerPieces(CompNamesAssemblerSafe(r), kHead, r.symbolName, "> COMPONENT REF=<", ref, ">\n");
  if (emit) Place(emit, c, member);
}

bool IlInlineOperand(bool emit, uint16_t c) {
  if (!emit) return true;
  // An inline operand is lowered from its address alone, so a component with neither a direct
  // address nor a physical text raises an internal error and answers false. Without `emit` this is
  // not checked and the answer is true.
  if (*CompGetThirdText(c) == '\0') {
    fbdc::RaiseError(codes::kFbdImpossibleState, 1, "pcodebuck", __LINE__);
    return false;
  }
  DirectAddress parsed;
  LowerInlineOperand(c, ThirdAddress(c, parsed));
  return true;
}

void IlStackClearing(bool emit, uint16_t c) {
  if (!emit) return;
  // Has to follow the loading of c's operands, which reads the parked values from the stack. The
  // trace line is left out when nothing was released.
  const uint16_t bytes = OperandStackRelease(c);
  if (bytes != 0) DiagTrace<"(C) STACK CLEARING %d bytes\n">(BlockDepth(), bytes);
}

void IlMemberCall(bool emit, uint16_t c, uint16_t plug) {
  const NetComponent& r = CompGetRecord(c);
  const NetPlug& p = PlugGetRecord(plug);
  const std::string_view member = PlugNameText(p);
  const platform::HeldText ref = CompGetPrintableReferenceText(r);
  DiagTrace<"(M) <%s/%s> MEMBER CALLING REF=<%s>\n">(BlockDepth(), trace::SymbolName(r), p.name.c_str(), ref);
  static constexpr Thumb2CommentHead kHead(" IL : (M) <");
  // The banner prints the pin's name besides the component's, so both must be fit for an assembler
  // comment.
  const bool safe = CompNamesAssemblerSafe(r) && PrintsInComments(member, p.namePrintsAsIs);
  Out().PrintBannerPieces(safe, kHead, r.symbolName, "/", member, "> MEMBER CALLING REF=<", ref, ">\n");
  if (!emit) return;
  LoadInstanceStructures(c);
  // Flags and intrinsic code are passed as 0, where PlaceCall passes the component's own: the
  // member is called as an ordinary routine even if the main function is an intrinsic.
  LowerClassCall(c, member, 0, 0);
  Report(c, p);
}

void IlComponentInitPass(bool emit) {
  if (!emit) return;
  // Head and tail are written even if no instance needs initialising, so the init routine exists
  // in any case.
  Thumb2EmitInitRoutineHead();
  ForEachInstance([](uint16_t c) {
    const SymbolV200* symbol = LibGetSymbolPtr(CompGetRecord(c).symbolIndex);
    // Skips instances whose symbol is not found or has no init section; they get neither a comment
    // nor a call.
    if (symbol == nullptr || (symbol->GetSectionEnable() & kInitSection) == 0) return;
    static constexpr Thumb2CommentHead kHead(" Initialising ");
    Out().PrintPieces(CompNamesAssemblerSafe(c), kHead, std::string_view(Symbol(c)), " ",
                      std::string_view(CompGetReference(c)), "\n");
    LoadInstanceStructures(c);
    const NetComponent& r = CompGetRecord(c);
    LowerClassCall(c, "init", r.flags, r.intrinsicCode);
  });
  Thumb2EmitInitRoutineTail();
}

void IlWatchHookPass(bool emit) {
  if (!emit) return;
  Thumb2EmitWatchHooksBanner();
  ForEachInstance(WatchHooksOf);
}

void IlLegend() {
  const std::string dashes(78, '-');
  // An empty text in this list stands for the line of 78 dashes. The legend goes to the trace at
  // depth 0 and leaves the P-code buffer alone.
  for (const char* line : {"\n", "", "P-CODE Symbol meaning:\n", "\n", "(+) = Power component\n",
                           "(-) = GND component\n", "(Z) = Zero component\n", "(M) = Member calling\n",
                           "(S) = Store value\n", "(C) = Component main function placing (ActionFx or walk through)\n",
                           "(W) = Network break write\n", "(R) = Network break read\n", "", "\n"}) {
    if (*line == '\0') {
      DiagTrace<"%s\n">(0, dashes);
    } else {
      DiagTrace<"%s">(0, line);
    }
  }
}
