// The queries of a library about its symbols, by symbol name and by symbol index.
#include "symengine/libraryv200/LibraryV200.h"

namespace {

// Whether a pin of `direction` belongs to the pin class of an ordinal query.
bool InPinClass(uint8_t direction, unsigned char pinClass) {
  // Class 4 joins input and bidirectional pins. A class above 4 matches no pin, so an ordinal
  // counted with it stays 0.
  switch (pinClass) {
    case 0: return true;
    case 1: return direction == kPlugInput;
    case 2: return direction == kPlugOutput;
    case 3: return direction == kPlugBidirectional;
    case 4: return direction == kPlugInput || direction == kPlugBidirectional;
    default: return false;
  }
}

// Returns the first pin of that name and, as its ordinal, how many pins before it belong to the
// class. With pins A (input), Q (output) and B (input), looking up B gives ordinal 1 for class 1
// and 2 for class 0. The class limits the count, not the match: Q is found with class 1 too, with
// ordinal 1.
kQC_Plugs* PlugByName(const SymbolV200* symbol, const char* pin, unsigned char pinClass, unsigned char* ordinal) {
  // Cleared before the first return, so a miss leaves 0. The first pin also gets 0, so callers
  // tell a miss by the null result.
  if (ordinal) *ordinal = 0;
  if (!symbol || !pin) return nullptr;
  const PlugList& pins = *symbol->GetPlugList();
  unsigned char before = 0;
  for (int i = 0; i < pins.GetCount(); ++i) {
    kQC_Plugs* plug = pins.Get(i);
    if (!plug) continue;
    if (plug->name == pin) {
      if (ordinal) *ordinal = before;
      return plug;
    }
    // Reached only when the name did not match, so the pin looked for is not part of its own
    // ordinal.
    if (InPinClass(plug->record.direction, pinClass)) ++before;
  }
  return nullptr;
}

}  // namespace

// ---- By name ------------------------------------------------------------------------

SymbolV200* LibraryV200::GetSymbolByName(const char* name, int* index) const {
  // Set before the name is tested, so that a null name gives -1 and not the caller's old value.
  if (index) *index = -1;
  if (!name) return nullptr;
  const int found = symbols_.FindByName(name);
  if (index) *index = found;
  return symbols_.Get(found);
}

// Goes through the index output of GetSymbolByName; a null name gives -1.
short LibraryV200::GetSymbolIndex(const char* name) const {
  int index = -1;
  GetSymbolByName(name, &index);
  return static_cast<short>(index);
}

// One matching bit is enough when `bits` holds several: type flags 0x0050 tested with 0x00C0
// (input or output block) leave 0x0040, so the answer is 1. An unknown name answers 0, the same as
// a symbol without the bits.
int LibraryV200::TypeFlagBits(const char* name, uint16_t bits) const {
  const SymbolV200* symbol = GetSymbolByName(name, nullptr);
  return symbol && (symbol->GetHeader().typeFlags & bits) ? 1 : 0;
}

int LibraryV200::IsInputBlock(const char* name) const { return TypeFlagBits(name, kSymInputBlock); }
int LibraryV200::IsOutputBlock(const char* name) const { return TypeFlagBits(name, kSymOutputBlock); }
int LibraryV200::IsMemoryAccessBlock(const char* name) const { return TypeFlagBits(name, kSymMemoryAccessBlock); }
int LibraryV200::IsTerminator(const char* name) const { return TypeFlagBits(name, kSymTerminator); }
// Write, read and ident are bits of the extended mask, not of the type-flag word, hence the
// different helper from here on.
int LibraryV200::IsWriteBlock(const char* name) const { return IsCompTypeEx(name, kSymExMemoryWrite); }
int LibraryV200::IsReadBlock(const char* name) const { return IsCompTypeEx(name, kSymExMemoryRead); }
int LibraryV200::IsIdentBlock(const char* name) const { return IsCompTypeEx(name, kSymExIdent); }

// Either bit satisfies the mask 0x3, so a symbol that only reads or only writes also answers 1.
int LibraryV200::IsReadWriteBlock(const char* name) const {
  return IsCompTypeEx(name, kSymExMemoryWrite | kSymExMemoryRead);
}

// The type-flag word is asked first; the extended mask decides only for a symbol that is neither
// an input nor an output block.
int LibraryV200::IsBooleanIOBlock(const char* name) const {
  if (TypeFlagBits(name, kSymInputBlock | kSymOutputBlock)) return 1;
  return IsCompTypeEx(name, kSymExBooleanIO);
}

int LibraryV200::IsCompTypeEx(const char* name, unsigned long bits) const {
  const SymbolV200* symbol = GetSymbolByName(name, nullptr);
  return symbol ? symbol->IsCompTypeEx(bits) : 0;
}

uint16_t LibraryV200::GetGlobalDataType(const char* name) const {
  const SymbolV200* symbol = GetSymbolByName(name, nullptr);
  return symbol ? symbol->GetGlobalDataType() : 0;
}

// Bidirectional pins are not counted, unlike in pin class 4: two inputs and one bidirectional pin
// give 2.
short LibraryV200::GetSymbolNoOfInputPlugs(const char* name) const {
  const SymbolV200* symbol = GetSymbolByName(name, nullptr);
  if (!symbol) return 0;
  short inputs = 0;
  const PlugList& pins = *symbol->GetPlugList();
  for (int i = 0; i < pins.GetCount(); ++i) {
    if (pins.Get(i) && pins.Get(i)->record.direction == kPlugInput) ++inputs;
  }
  return inputs;
}

ResourcePlugItem* LibraryV200::GetResourcePlugBySymbolName(const char* name, short n) const {
  const SymbolV200* symbol = GetSymbolByName(name, nullptr);
  return symbol ? symbol->GetResourcePlugItemList()->Get(n) : nullptr;
}

// `n` is a position in the whole pin list, whatever the direction or element kind of the pins
// before it.
kQC_Plugs* LibraryV200::GetNetPlugBySymbolName(const char* name, short n) const {
  const SymbolV200* symbol = GetSymbolByName(name, nullptr);
  return symbol ? symbol->GetPlugList()->Get(n) : nullptr;
}

// Class 0 and the null ordinal leave just the search by name. A missing symbol is passed on as
// null, which PlugByName answers with null.
kQC_Plugs* LibraryV200::GetNetPlugBySymbolNameAndPlugName(const char* name, const char* pin) const {
  return PlugByName(GetSymbolByName(name, nullptr), pin, 0, nullptr);
}

// 0 covers an unknown symbol, an unknown pin and a pin of another direction, bidirectional
// included.
int LibraryV200::IsSymbolInputPin(const char* name, const char* pin) const {
  const kQC_Plugs* plug = GetNetPlugBySymbolNameAndPlugName(name, pin);
  return plug && plug->record.direction == kPlugInput ? 1 : 0;
}

// ---- By index -----------------------------------------------------------------------

int LibraryV200::GetSymbolName(kQC_String* out, short index) const {
  const SymbolV200* symbol = GetSymbolPtr(index);
  if (!symbol) return 0;
  *out = symbol->GetNameString();
  return 1;
}

// Hands out the symbol's own buffer, not a copy. Rename through SymbolV200::SetName instead of
// writing here, because only that raises the count that makes a name index rebuild.
char* LibraryV200::GetSymbolNamePtr(short index) const {
  SymbolV200* symbol = GetSymbolPtr(index);
  return symbol ? symbol->GetName() : nullptr;
}

// The result is 0 with or without a symbol, since SymbolV200::GetSymbolInfo returns 0 as well.
// Without a symbol neither output is written.
int LibraryV200::GetSymbolInfo(short index, char* name, tagSYMHEADERV200* summary) const {
  const SymbolV200* symbol = GetSymbolPtr(index);
  return symbol ? symbol->GetSymbolInfo(name, summary) : 0;
}

short LibraryV200::GetSymbolNoOfNetPlugs(short index) const {
  const SymbolV200* symbol = GetSymbolPtr(index);
  return symbol ? static_cast<short>(symbol->GetPlugList()->GetCount()) : 0;
}

short LibraryV200::GetSymbolNoOfResourcePlugs(short index) const {
  const SymbolV200* symbol = GetSymbolPtr(index);
  return symbol ? static_cast<short>(symbol->GetResourcePlugItemList()->GetCount()) : 0;
}

// The unsigned char limits `n` to positions 0 to 255 of the pin list.
kQC_Plugs* LibraryV200::GetNetPlugBySymbolIndexAndPlugIndex(short index, unsigned char n) const {
  const SymbolV200* symbol = GetSymbolPtr(index);
  return symbol ? symbol->GetPlugList()->Get(n) : nullptr;
}

kQC_Plugs* LibraryV200::GetNetPlugBySymbolIndexAndPlugName(short index, const char* pin, unsigned char* ordinal,
                                                           unsigned char pinClass) const {
  return PlugByName(GetSymbolPtr(index), pin, pinClass, ordinal);
}

DataStructItemList* LibraryV200::GetLanguagePertinentDataStructure(short index, unsigned char language) const {
  const SymbolV200* symbol = GetSymbolPtr(index);
  return symbol ? symbol->GetLanguagePertinentDataStructure(language) : nullptr;
}

// Null means either that there is no such symbol or that no handle has been set on its bitmap.
void* LibraryV200::GetBitmapHandle(short index) const {
  SymbolV200* symbol = GetSymbolPtr(index);
  return symbol ? symbol->GetBitmap()->GetHandle() : nullptr;
}

short LibraryV200::GetDrawingInfoCount(short index) const {
  const SymbolV200* symbol = GetSymbolPtr(index);
  return symbol ? symbol->GetDrawingInfoCount() : 0;
}

// An `info` out of range gives 0, just as a missing symbol does.
short LibraryV200::GetDrawingObjectCount(short index, short info) const {
  const SymbolV200* symbol = GetSymbolPtr(index);
  return symbol ? symbol->GetDrawingObjectCount(info) : 0;
}

// The pointer leads into the symbol's own record, so it must not be used after that record is
// removed or the symbol is read again.
unsigned char* LibraryV200::GetDrawingInfo(short index, short info, short object) const {
  const SymbolV200* symbol = GetSymbolPtr(index);
  return symbol ? symbol->GetDrawingInfo(info, object) : nullptr;
}
