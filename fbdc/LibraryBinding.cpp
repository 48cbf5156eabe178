/*
 * Answers questions about library symbols by going through the library pointer in the compiler
 * state on every call, so a newly lent library takes effect at once. Queries by index pass through
 * Symbol, which raises an internal error when the index leads to no symbol; those about pins and
 * names answer quietly with zero, false or nothing. The rail index has no symbol behind it, so
 * functions that may meet a rail test for it before asking. Symbols and plugs stay the library's
 * own.
 */
#include "fbdc/LibraryBinding.h"

#include "commons/text/typ1131.h"
#include "fbdc/CompilerState.h"
#include "fbdc/driver/RaiseError.h"
#include "qzlang/MessageCodes.h"
#include "symengine/kQC_Plugs.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

// The symbol of an index, or null after the internal error.
const SymbolV200* Symbol(int16_t index, int line) {
  // The rail index also comes back null here, so a caller that does not rule it out first raises
  // the error for a rail. The line passed in is the caller's, which tells the queries apart in the
  // report.
  const SymbolV200* symbol = LibGetSymbolPtr(index);
  if (!symbol) fbdc::RaiseError(codes::kFbdImpossibleState, 1, "libif", line);
  return symbol;
}

}  // namespace

LibraryV200* GetLibrary() { return GetCompilerState().boundLibrary; }

SymbolV200* LibGetSymbolPtr(int16_t index) {
  const LibraryV200* library = GetLibrary();
  // No library and the rail index both give null without a report; the callers decide whether that
  // is an error.
  return library && index != kRailSymbol ? library->GetSymbolPtr(index) : nullptr;
}

int16_t LibGetSymbolIndexByName(const char* name) {
  const LibraryV200* library = GetLibrary();
  int index = kNoSymbol;
  // The index is used only after the lookup succeeds, and is then narrowed to the 16 bits by which
  // symbols are addressed.
  if (!library || !name || !library->GetSymbolByName(name, &index)) return kNoSymbol;
  return static_cast<int16_t>(index);
}

uint16_t LibGetSymbolType(int16_t index) {
  const SymbolV200* symbol = Symbol(index, __LINE__);
  return symbol ? symbol->GetHeader().typeFlags : 0;
}

bool LibIsBidirectional(int16_t index) {
  // The rail test must come first: LibGetSymbolType would raise an internal error for a rail
  // instead of answering false.
  return index != kRailSymbol && (LibGetSymbolType(index) & kSymbolBidirectional) != 0;
}

uint32_t LibGetSymbolTypeEx(int16_t index) {
  const SymbolV200* symbol = Symbol(index, __LINE__);
  return symbol ? symbol->GetExtendedTypeMask() : 0;
}

// One common bit is enough; a mask of several bits asks whether any of them is set, not all.
bool LibTestSymbolTypeEx(int16_t index, uint32_t mask) { return (LibGetSymbolTypeEx(index) & mask) != 0; }

bool LibGetTypeExBit10(int16_t index) {
  return index != kRailSymbol && LibTestSymbolTypeEx(index, kSymbolInlineOperand);
}

uint16_t LibGetGlobalDataType(int16_t index) {
  const SymbolV200* symbol = Symbol(index, __LINE__);
  return symbol ? symbol->GetGlobalDataType() : 0;
}

uint16_t LibGetSectionEnable(int16_t index) {
  const SymbolV200* symbol = Symbol(index, __LINE__);
  return symbol ? symbol->GetSectionEnable() : 0;
}

uint8_t LibGetSymbolInfoByte(int16_t index) {
  const SymbolV200* symbol = Symbol(index, __LINE__);
  return symbol ? symbol->GetHeader().byte19 : 0;
}

bool LibGetActionFxName(std::string& out, int16_t index) {
  // Cleared before the first return, so a caller that reuses its string never sees the name of an
  // earlier symbol after a false answer.
  out.clear();
  if (index == kRailSymbol) return false;
  const SymbolV200* symbol = Symbol(index, __LINE__);
  if (!symbol || (symbol->GetHeader().typeFlags & kSymbolStateComponent) == 0) return false;
  // This bit takes precedence: a symbol that has it is called by its own name even when it also
  // names an action function. A missing name then gives an empty text with a true answer.
  if (symbol->GetExtendedTypeMask() & kSymbolCallsOwnName) {
    out = symbol->GetName() ? symbol->GetName() : "";
    return true;
  }
  if (symbol->GetActionFx() && *symbol->GetActionFx()) {
    out = symbol->GetActionFx();
    return true;
  }
  // A state component with neither the bit nor an action function has nothing to be called by.
  // That is reported, unlike the quiet false for symbols that are no state components.
  fbdc::RaiseError(codes::kFbdImpossibleState, 1, "libif", __LINE__);
  return false;
}

uint8_t LibGetPinOrdinal(int16_t index, const char* pin) {
  const LibraryV200* library = GetLibrary();
  if (index == kRailSymbol || !library || !pin) return 0;
  uint8_t ordinal = 0;
  // The last argument selects the count: 0 gives the position among all pins, while LibGetPlugInfo
  // passes 1 to count only the input pins before it.
  return library->GetNetPlugBySymbolIndexAndPlugName(index, pin, &ordinal, 0) ? ordinal : 0;
}

PlugInfo LibGetPlugInfo(int16_t index, uint8_t componentKind, const char* pin) {
  PlugInfo info;
  if (index == kRailSymbol) {
    // Rails have no library pin, so their plug is made up from the component kind: ground acts as
    // a BOOL input, power as a BOOL output, and kinds 3 to 7 as outputs with type code 0. Other
    // kinds keep the empty record.
    if (componentKind == kRailGround) info = {0, kIecBool, 'I'};
    if (componentKind == kRailPower) info = {0, kIecBool, 'O'};
    if (componentKind >= 3 && componentKind <= 7) info = {0, 0, 'O'};
    return info;
  }
  const LibraryV200* library = GetLibrary();
  if (!library || !pin) return info;
  uint8_t ordinal = 0;
  const kQC_Plugs* plug = library->GetNetPlugBySymbolIndexAndPlugName(index, pin, &ordinal, 1);
  // An unknown pin gives the empty record, which a caller can tell by its direction of 0.
  if (!plug) return info;
  return {ordinal, plug->record.dataType, static_cast<char>(plug->record.direction)};
}

bool LibGetPin(int16_t index, uint8_t n, std::string_view& name, uint8_t& type, char& direction) {
  name = {};
  const LibraryV200* library = GetLibrary();
  const kQC_Plugs* plug =
      library && index != kRailSymbol ? library->GetNetPlugBySymbolIndexAndPlugIndex(index, n) : nullptr;
  // Only the name has been reset at this point; type and direction keep what the caller had in
  // them.
  if (!plug) return false;
  // A string_view must not be built from a null pointer, so a pin without a name leaves the view
  // empty and still counts as found.
  if (plug->GetName()) name = plug->GetName();
  type = plug->record.dataType;
  direction = static_cast<char>(plug->record.direction);
  return true;
}

int16_t LibGetInputPlugCount(const char* symbolName) {
  const LibraryV200* library = GetLibrary();
  // Without a library or a name the answer is 0, the same as for a symbol that has no input pins.
  return library && symbolName ? library->GetSymbolNoOfInputPlugs(symbolName) : 0;
}

bool LibIsSymbolInputPin(const char* symbolName, const char* pin) {
  const LibraryV200* library = GetLibrary();
  return library && symbolName && pin && library->IsSymbolInputPin(symbolName, pin) != 0;
}
