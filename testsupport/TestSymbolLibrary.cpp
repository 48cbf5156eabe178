/*
 * Fills a library with two kinds of symbols: sheet symbols, which have a size, a prefix and placed
 * pins, and compiler symbols, which have only type flags and pins without positions.
 * BuildTestSymbolLibrary adds the sheet symbols first and ends with the compiler's. Both kinds go
 * through a small adder that appends an empty symbol, fills in the common part and returns a
 * reference, through which the caller then sets flags, parameters and data structures.
 */
#include "testsupport/TestSymbolLibrary.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "commons/text/typ1131.h"
#include "symengine/DrawingRecord.h"

namespace qztest {

namespace {

struct PinSpec {
  // The direction comes first so that the type can be left out at the end: {'I', "IN", 0, 8} is a
  // BOOL input on the left edge.
  uint8_t direction;
  const char* name;
  int16_t x;
  int16_t y;
  uint8_t type = kIecBool;
};

// A pin of a compiler symbol: no position.
struct Pin {
  // The name comes first here, the other way round from PinSpec, and the type has no default.
  const char* name;
  uint8_t direction;
  uint8_t type;
};

// These values belong to different words, so equal numbers do not clash. The four uint16_t values
// from kStateBlock to kDataRecord are ORed into the header's typeFlags; kCallsOwnName goes into
// the extended type mask, although it equals kPropertiesRecord, and kInitSection goes to
// SetSectionEnable, although it equals kStateBlock.
constexpr uint16_t kStateBlock = 0x0002;
constexpr uint16_t kBidirectional = 0x0020;
constexpr uint16_t kPropertiesRecord = 0x0100;
constexpr uint16_t kDataRecord = 0x0200;
constexpr uint32_t kCallsOwnName = 0x0100;
constexpr uint16_t kInitSection = 0x0002;
constexpr uint8_t kCompilerLanguage = 254;
constexpr uint8_t kLaidOutItem = 1;

// Fills in what both kinds of symbols need of a pin; AddPin adds the edge and the position, while
// AddCompilerSymbol appends the pin as it is.
kQC_Plugs NetPin(const char* name, uint8_t direction, uint8_t type) {
  kQC_Plugs pin;
  pin.record.size = tagPLUGSV200::kSize;
  pin.record.direction = direction;
  pin.record.kind = kNetPlugKind;
  pin.record.dataType = type;
  pin.SetName(name);
  return pin;
}

// Derives the edge from the position: x 0 is left, x equal to `width` is right, anything between
// counts as top. The index is the distance along that edge in 8-unit steps, so y decides it on the
// sides and x on the top. With width 32, a pin at (32, 16) gets 'R' and index 2. Positions off the
// 8-unit grid would be rounded down to a neighbour's index.
void AddPin(SymbolV200& symbol, const PinSpec& spec, int16_t width) {
  kQC_Plugs pin = NetPin(spec.name, spec.direction, spec.type);
  pin.record.edge = spec.x == 0 ? 'L' : (spec.x == width ? 'R' : 'T');
  pin.record.edgeIndex = static_cast<uint16_t>((spec.x == 0 || spec.x == width ? spec.y : spec.x) / 8);
  pin.record.x = spec.x;
  pin.record.y = spec.y;
  symbol.AppendPlug(&pin);
}

void AddParameter(SymbolV200& symbol, const char* name, uint16_t type) {
  ResourcePlugItem item;
  item.name = name;
  item.dataType = type;
  item.inDialog = 1;
  item.inNetlist = 1;
  symbol.GetResourcePlugItemList()->AddItem(&item, 1);
}

// `width` has to be the real symbol width, since AddPin recognises the right edge by it. REFERENCE
// is added only if the list has none yet, and before the caller's own parameters, so TON's PT
// comes after it. Callers finish with the returned reference before they append another symbol.
SymbolV200& AddSymbol(LibraryV200& library, const char* name, int16_t width, int16_t height, const char* prefix,
                      bool autoReference, std::initializer_list<PinSpec> pins) {
  SymbolV200& symbol = *library.AppendNewSymbol();
  symbol.SetName(name);
  symbol.SetPrefix(prefix);
  symbol.SetOptionByteA(autoReference ? 1 : 0);
  symbol.GetHeader().size = tagSYMHEADERV200::kSize;
  symbol.GetHeader().groupCode = 1;
  symbol.GetHeader().pureWidth = width;
  symbol.GetHeader().pureHeight = height;
  for (const PinSpec& pin : pins) AddPin(symbol, pin, width);
  if (!symbol.GetResourcePlugItemList()->SearchResourceItemByName("REFERENCE")) {
    AddParameter(symbol, "REFERENCE", kIecString);
  }
  return symbol;
}

// Leaves the size, prefix, group and REFERENCE parameter alone, unlike AddSymbol. The pins are
// appended in the order given, and the reference is returned so that a caller can chain one more
// setting.
SymbolV200& AddCompilerSymbol(LibraryV200& library, const char* name, uint16_t typeFlags,
                              std::initializer_list<Pin> pins) {
  SymbolV200& symbol = *library.AppendNewSymbol();
  symbol.SetName(name);
  symbol.GetHeader().typeFlags = typeFlags;
  for (const Pin& p : pins) {
    kQC_Plugs pin = NetPin(p.name, p.direction, p.type);
    symbol.AppendPlug(&pin);
  }
  return symbol;
}

// A compiler data structure of one laid-out item, watched (both watch flags) or not.
void AddDataStructure(SymbolV200& symbol, const char* name, uint16_t type, bool watched) {
  DataStructItemList list;
  list.SetLanguage(kCompilerLanguage);
  DataStructItem item;
  item.byte4 = kLaidOutItem;
  item.name = name;
  item.dataType = type;
  item.exportFlag = watched ? 1 : 0;
  item.generationFlag = watched ? 1 : 0;
  list.AddItem(&item, 1);
  symbol.GetDataStruct()->AddItem(&list, 1);
}

void AddLadderSymbols(LibraryV200& library) {
  for (const char* contact : {"INPUT", "NCINPUT"})
    AddCompilerSymbol(library, contact, kSymInputBlock, {{"IN", 'I', kIecBool}, {"OUT", 'O', kIecBool}});
  for (const char* coil : {"OUTPUT", "OUTPUT_S", "OUTPUT_R"})
    AddCompilerSymbol(library, coil, kSymOutputBlock | kSymTerminator, {{"IN", 'I', kIecBool}});
  // The kDataRecord flag and the AddDataStructure call below go together: the flag announces the
  // record, the call supplies it. PROBE pairs kPropertiesRecord with its GAIN parameter in the
  // same way.
  SymbolV200& edge =
      AddCompilerSymbol(library, "R_TRIG", kStateBlock | kDataRecord, {{"CLK", 'I', kIecBool}, {"Q", 'O', kIecBool}});
  edge.SetExtendedTypeMask(kCallsOwnName);
  edge.SetSectionEnable(kInitSection);
  AddDataStructure(edge, "Status", kIecByte, false);
  SymbolV200& probe = AddCompilerSymbol(library, "PROBE", kPropertiesRecord | kDataRecord,
                                        {{"IN1", 'I', kIecBool},
                                         {"IN2", 'I', kIecBool},
                                         {"IN3", 'I', kIecBool},
                                         {"IN4", 'I', kIecBool},
                                         {"OUT", 'O', kIecWord}});
  AddParameter(probe, "GAIN", kIecWord);
  AddDataStructure(probe, "Seen", kIecByte, true);
}

// The page summary: the sheet's summary in six fields, one under the other.
void AddPageSummary(LibraryV200& library) {
  SymbolV200& summary = AddSymbol(library, "PAGSUMRY", 64, 32, "U?", false, {});
  // The fields stand at x 4 and y 4, 8, 12, 16, 20 and 24, so all six start inside the height of
  // 32.
  int16_t y = 4;
  for (const char* name : {"COMPANY", "TITLE", "DOCUMENT_NUMBER", "SECTION", "REVISION", "DATE"}) {
    DrawingField field;
    FONTDESCRIPTOR_Default(&field.font);
    TEXTATTRIBUTES_Default(&field.attributes);
    field.name = name;
    field.position = {4, y};
    y = static_cast<int16_t>(y + 4);
    // Each field is stored in its serialized form, so the symbol receives bytes rather than a
    // DrawingField.
    const std::vector<unsigned char> record = field.Store();
    summary.AppendDrawingData(0, record.data(), static_cast<short>(record.size()));
  }
}

// The blocks of the compiler's own tests.
void AddCompilerSymbols(LibraryV200& library) {
  AddCompilerSymbol(library, "IX", kSymInputBlock, {{"OUT", 'O', kIecBool}});
  AddCompilerSymbol(library, "QX", kSymOutputBlock | kSymTerminator, {{"IN", 'I', kIecBool}});
  AddCompilerSymbol(library, "ASSIGN", kSymTerminator, {{"IN", 'I', kIecWord}}).SetGlobalDataType(kIecWord);
  // Neither pin has a fixed type, which sets COPY apart from the typed blocks around it.
  AddCompilerSymbol(library, "COPY", 0, {{"IN", 'I', kIecNone}, {"OUT", 'O', kIecNone}});
  AddCompilerSymbol(library, "AN-IN", kStateBlock, {{"OUT", 'O', kIecWord}}).SetActionFx("an-in");
  AddCompilerSymbol(library, "ADD", 0, {{"IN1", 'I', kIecInt}, {"IN2", 'I', kIecInt}, {"OUT", 'O', kIecInt}});
  AddCompilerSymbol(library, "FIDENT32", 0, {{"OUT", 'O', kIecReal}}).SetGlobalDataType(kIecReal);
  const std::pair<const char*, uint8_t> outputs[] = {
      {"QW", kIecInt}, {"QD", kIecDint}, {"QWD", kIecWord}, {"QR", kIecReal}};
  // The four differ only in name and input type; their flags are those of QX.
  for (const auto& [name, type] : outputs)
    AddCompilerSymbol(library, name, kSymOutputBlock | kSymTerminator, {{"IN", 'I', type}});
  AddCompilerSymbol(library, "RX", kSymInputBlock, {{"OUT", 'O', kIecReal}});
  // Both pins have direction 'B', in keeping with the bidirectional flag of the block.
  AddCompilerSymbol(library, "BIC", kBidirectional, {{"A", 'B', kIecBool}, {"B", 'B', kIecBool}})
      .SetExtendedTypeMask(0x800);
  AddLadderSymbols(library);
}

}  // namespace

void BuildTestSymbolLibrary(LibraryV200& library) {
  library.SetName("Test");
  library.AppendGroup("Ladder", 1);
  AddSymbol(library, "CONTACT", 16, 16, "U?", true, {{'I', "IN", 0, 8}, {'O', "OUT", 16, 8}});
  SymbolV200& coil = AddSymbol(library, "COIL", 16, 16, "K?", true, {{'I', "IN", 0, 8}});
  coil.GetHeader().typeFlags = kSymOutputBlock | kSymTerminator;
  SymbolV200& timer =
      AddSymbol(library, "TON", 32, 24, "U?", true,
                {{'I', "IN", 0, 8}, {'I', "PT", 0, 16, kIecInt}, {'O', "Q", 32, 8}, {'O', "ET", 32, 16, kIecInt}});
  timer.GetHeader().typeFlags = kStateBlock | kDataRecord;
  timer.SetActionFx("ton");
  AddParameter(timer, "PT", kIecDuration32);
  // Built by hand because it differs from what AddDataStructure makes: only exportFlag is set,
  // while byte4 and generationFlag keep their defaults.
  DataStructItemList state;
  state.SetLanguage(254);
  DataStructItem et;
  et.name = "et";
  et.dataType = kIecDuration32;
  et.exportFlag = 1;
  state.AddItem(&et, 1);
  timer.GetDataStruct()->AddItem(&state, 1);
  SymbolV200& ident =
      AddSymbol(library, "IDENT", 16, 16, "U?", false, {{'I', "IN", 0, 8}, {'O', "OUT", 16, 8, kIecInt}});
  ident.SetExtendedTypeMask(kSymExIdent);
  ident.SetGlobalDataType(kIecInt);
  SymbolV200& constant = AddSymbol(library, "CONST", 16, 16, "U?", false, {{'O', "OUT", 16, 8}});
  AddParameter(constant, "VALUE", kIecWord);
  SymbolV200& memory = AddSymbol(library, "MEMREAD", 16, 16, "U?", false, {{'O', "OUT", 16, 8}});
  memory.GetHeader().typeFlags = kSymMemoryAccessBlock;
  // Both bits are needed in one call: the first marks a memory component, the second the read
  // access.
  memory.SetExtendedTypeMask(kMemoryComponentBit | kSymExMemoryRead);
  AddSymbol(library, "MUX-2", 16, 24, "U?", false, {{'I', "A", 0, 8}, {'I', "B", 0, 16}, {'O', "Y", 16, 8}});
  AddPageSummary(library);
  AddSymbol(library, "DELY", 32, 16, "U?", false, {{'I', "IN", 0, 8}, {'O', "Q", 32, 8}});
  AddSymbol(library, "DEC1_8", 16, 16, "U?", false, {{'I', "IN", 0, 8}, {'O', "Q", 16, 8}});
  SymbolV200& all = AddSymbol(library, "ALLTYPES", 16, 16, "P?", false, {{'O', "OUT", 16, 8}});
  const struct {
    const char* name;
    uint16_t type;
  } kParameters[] = {{"B", kIecBool}, {"Y", kIecByte},   {"W", kIecWord},   {"D", kIecDint}, {"DW", kIecDword},
                     {"R", kIecReal}, {"S", kIecString}, {"A", kIecString}, {"T", kIecTime}};
  for (const auto& p : kParameters) AddParameter(all, p.name, p.type);
  // The loop above has just added "A", so the search finds it. "S" has the same type without the
  // flag, which lets a test compare the two.
  all.GetResourcePlugItemList()->SearchResourceItemByName("A")->flags = ResourcePlugItem::kFlagNetlistString;
  SymbolV200& big = AddSymbol(library, "BIG17", 16, 144, "U?", false, {});
  // The pins run from P0 at y 8 to P16 at y 136, one per grid step, which is why the symbol is 144
  // high. All have x 0 and so land on the left edge.
  for (int i = 0; i < 17; ++i) {
    const std::string name = "P" + std::to_string(i);
    AddPin(big, PinSpec{'I', name.c_str(), 0, static_cast<int16_t>(8 * (i + 1))}, 16);
  }
  AddCompilerSymbols(library);
}

}  // namespace qztest
