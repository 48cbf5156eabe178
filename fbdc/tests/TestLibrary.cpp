/*
 * Fills an empty library with a fixed set of symbols for the compiler's tests. One helper appends
 * a symbol with its flags and pins and hands it back, so that a call name, global type or extended
 * type can be chained on. Symbols are found by position, so the order of the calls is part of the
 * contract with the TestSymbol values.
 */
#include "fbdc/tests/TestLibrary.h"

#include <initializer_list>
#include <utility>

#include "commons/text/typ1131.h"
#include "fbdc/LibraryBinding.h"
#include "fbdc/NetworkTables.h"
#include "symengine/kQC_Plugs.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

struct Pin {
  const char* name;
  uint8_t direction;
  uint8_t type;
};

// The result refers to the symbol inside the library, so chained settings change the stored symbol
// itself.
SymbolV200& Add(LibraryV200& library, const char* name, uint16_t typeFlags, std::initializer_list<Pin> pins) {
  SymbolV200& symbol = *library.AppendNewSymbol();
  symbol.SetName(name);
  symbol.GetHeader().typeFlags = typeFlags;
  for (const Pin& p : pins) {
    kQC_Plugs pin;
    pin.record.size = tagPLUGSV200::kSize;
    pin.record.direction = p.direction;
    pin.record.kind = kNetPlugKind;
    pin.record.dataType = p.type;
    pin.SetName(p.name);
    symbol.AppendPlug(&pin);
  }
  return symbol;
}

}  // namespace

void BuildTestLibrary(LibraryV200& library) {
  // A new symbol belongs at the end, with its enum value: one put in between would shift every
  // later index, and nothing here checks the two against each other.
  Add(library, "TON", kTypeState | kTypeDataStructure,
      {{"IN", 'I', kIecBool}, {"PT", 'I', kIecInt}, {"Q", 'O', kIecBool}, {"ET", 'O', kIecInt}})
      .SetActionFx("ton");
  Add(library, "IX", kTypeInputBlock, {{"OUT", 'O', kIecBool}});
  Add(library, "QX", kTypeOutputBlock | kTypeTerminator, {{"IN", 'I', kIecBool}});
  Add(library, "IDENT", 0, {{"OUT", 'O', kIecInt}}).SetGlobalDataType(kIecInt);
  Add(library, "ASSIGN", kTypeTerminator, {{"IN", 'I', kIecWord}});
  Add(library, "COPY", 0, {{"IN", 'I', kIecNone}, {"OUT", 'O', kIecNone}});
  Add(library, "AN-IN", kTypeState, {{"OUT", 'O', kIecWord}}).SetActionFx("an-in");
  Add(library, "ADD", 0, {{"IN1", 'I', kIecInt}, {"IN2", 'I', kIecInt}, {"OUT", 'O', kIecInt}});
  Add(library, "FIDENT32", 0, {{"OUT", 'O', kIecReal}}).SetGlobalDataType(kIecReal);
  // Eight symbols and IDENT make nine before this point, so the array's order gives QW index 9, QD
  // 10, QWD 11 and QR 12, and RX follows as 13.
  const std::pair<const char*, uint8_t> outputs[] = {{"QW", kIecInt}, {"QD", kIecDint}, {"QWD", kIecWord},
                                                     {"QR", kIecReal}};
  for (const auto& [name, type] : outputs) Add(library, name, kTypeOutputBlock | kTypeTerminator, {{"IN", 'I', type}});
  Add(library, "RX", kTypeInputBlock, {{"OUT", 'O', kIecReal}});
  Add(library, "BIC", kTypeBidirectional, {{"A", 'B', kIecBool}, {"B", 'B', kIecBool}}).SetExtendedTypeMask(0x800);
}
