#include "testsupport/TestSymbolLibrary.h"

#include <string>

#include "commons/text/typ1131.h"

namespace qztest {

namespace {

struct PinSpec {
  uint8_t direction;
  const char* name;
  int16_t x;
  int16_t y;
};

void AddPin(SymbolV200& symbol, const PinSpec& spec, int16_t width) {
  kQC_Plugs pin;
  pin.record.size = tagPLUGSV200::kSize;
  pin.record.direction = spec.direction;
  pin.record.kind = kNetPlugKind;
  pin.record.dataType = kIecBool;
  pin.record.edge = spec.x == 0 ? 'L' : (spec.x == width ? 'R' : 'T');
  pin.record.edgeIndex = static_cast<uint16_t>((spec.x == 0 || spec.x == width ? spec.y : spec.x) / 8);
  pin.record.x = spec.x;
  pin.record.y = spec.y;
  pin.SetName(spec.name);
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

}  // namespace

void BuildTestSymbolLibrary(LibraryV200& library) {
  library.SetName("Test");
  library.AppendGroup("Ladder", 1);
  AddSymbol(library, "CONTACT", 16, 16, "U?", true, {{'I', "IN", 0, 8}, {'O', "OUT", 16, 8}});
  SymbolV200& coil = AddSymbol(library, "COIL", 16, 16, "K?", true, {{'I', "IN", 0, 8}});
  coil.GetHeader().typeFlags = kSymOutputBlock | kSymTerminator;
  SymbolV200& timer = AddSymbol(library, "TON", 32, 24, "U?", true,
                                {{'I', "IN", 0, 8}, {'I', "PT", 0, 16}, {'O', "Q", 32, 8}, {'O', "ET", 32, 16}});
  AddParameter(timer, "PT", kIecDuration32);
  DataStructItemList state;
  state.SetLanguage(254);
  DataStructItem et;
  et.name = "et";
  et.dataType = kIecDuration32;
  et.exportFlag = 1;
  state.AddItem(&et, 1);
  timer.GetDataStruct()->AddItem(&state, 1);
  SymbolV200& ident = AddSymbol(library, "IDENT", 16, 16, "U?", false, {{'I', "IN", 0, 8}, {'O', "OUT", 16, 8}});
  ident.SetExtendedTypeMask(kSymExIdent);
  SymbolV200& constant = AddSymbol(library, "CONST", 16, 16, "U?", false, {{'O', "OUT", 16, 8}});
  AddParameter(constant, "VALUE", kIecWord);
  SymbolV200& memory = AddSymbol(library, "MEMREAD", 16, 16, "U?", false, {{'O', "OUT", 16, 8}});
  memory.GetHeader().typeFlags = kSymMemoryAccessBlock;
  memory.SetExtendedTypeMask(kMemoryComponentBit | kSymExMemoryRead);
  AddSymbol(library, "MUX-2", 16, 24, "U?", false, {{'I', "A", 0, 8}, {'I', "B", 0, 16}, {'O', "Y", 16, 8}});
  AddSymbol(library, "PAGSUMRY", 64, 32, "U?", false, {});
  AddSymbol(library, "DELY", 32, 16, "U?", false, {{'I', "IN", 0, 8}, {'O', "Q", 32, 8}});
  AddSymbol(library, "DEC1_8", 16, 16, "U?", false, {{'I', "IN", 0, 8}, {'O', "Q", 16, 8}});
  SymbolV200& all = AddSymbol(library, "ALLTYPES", 16, 16, "P?", false, {{'O', "OUT", 16, 8}});
  const struct {
    const char* name;
    uint16_t type;
  } kParameters[] = {{"B", kIecBool}, {"Y", kIecByte},   {"W", kIecWord},   {"D", kIecDint}, {"DW", kIecDword},
                     {"R", kIecReal}, {"S", kIecString}, {"A", kIecString}, {"T", kIecTime}};
  for (const auto& p : kParameters) AddParameter(all, p.name, p.type);
  all.GetResourcePlugItemList()->SearchResourceItemByName("A")->flags = ResourcePlugItem::kFlagNetlistString;
  SymbolV200& big = AddSymbol(library, "BIG17", 16, 144, "U?", false, {});
  for (int i = 0; i < 17; ++i) {
    const std::string name = "P" + std::to_string(i);
    AddPin(big, PinSpec{'I', name.c_str(), 0, static_cast<int16_t>(8 * (i + 1))}, 16);
  }
}

}  // namespace qztest
