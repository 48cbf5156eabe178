/*
 * Fills a library in memory with texts, three groups and four symbols, for tests to copy, search
 * and store. BuildSampleLibrary appends the symbols one after another and hands each to a builder,
 * which sets header fields and calls the Add helpers for pins, parameters, data structures and
 * drawing records. The builders share no state beyond the symbol they are given. The order of the
 * appends matters all the same, because tests reach symbols and pins by index.
 */
#include "symengine/tests/SampleLibrary.h"

#include <string>

#include "commons/text/typ1131.h"

namespace {

void AddPin(SymbolV200& symbol, uint8_t direction, const char* name, uint8_t edge, int16_t x, int16_t y) {
  kQC_Plugs pin;
  pin.record.size = tagPLUGSV200::kSize;
  pin.record.direction = direction;
  pin.record.kind = kNetPlugKind;
  pin.record.dataType = kIecBool;
  pin.record.edge = edge;
  // Positions count in steps of 8 along the edge, so left and right pins take y and the others x.
  // IN2 on the left at y 16 gets index 2, and BUS on top at x 16 gets 2 as well.
  pin.record.edgeIndex = static_cast<uint16_t>((edge == 'L' || edge == 'R' ? y : x) / 8);
  pin.record.x = x;
  pin.record.y = y;
  pin.SetName(name);
  pin.SetHelpText((std::string("help of ") + name).c_str());
  const unsigned char value[] = {static_cast<unsigned char>(direction)};
  pin.initialValue.Set(value, 1);
  symbol.AppendPlug(&pin);
}

// Hands back the item the list returns, so that BuildGate can go on setting bit-field and
// subscript fields on it.
ResourcePlugItem* AddParameter(SymbolV200& symbol, const char* name, uint16_t type, int16_t offset) {
  ResourcePlugItem item;
  item.name = name;
  item.dataType = type;
  item.offset = offset;
  item.inDialog = 1;
  item.inNetlist = 1;
  return symbol.GetResourcePlugItemList()->AddItemRetPtr(&item, nullptr);
}

void AddDataStructure(SymbolV200& symbol, uint8_t language, const char* member, uint16_t type) {
  DataStructItemList list;
  list.SetLanguage(language);
  DataStructItem item;
  item.name = member;
  item.dataType = type;
  item.exportFlag = 1;
  item.generationFlag = language == kLanguageCompiler ? 1 : 0;
  item.value = 4;
  item.thirdText = "comment";
  list.AddItem(&item, 1);
  // The same item is added twice, so the second member keeps the type, flags, value and third text
  // of the first and differs in name and byte4.
  item.name = "second";
  item.byte4 = 2;
  list.AddItem(&item, 1);
  symbol.GetDataStruct()->AddItem(&list, 1);
}

void AddDrawing(SymbolV200& symbol, short info, unsigned char first, int records) {
  for (int r = 0; r < records; ++r) {
    // Byte 0 is the caller's tag and byte 1 the running number, which keeps a record recognisable
    // after it has been copied or moved.
    const unsigned char bytes[] = {first, static_cast<unsigned char>(r), 0xEE, 0x11};
    symbol.AppendDrawingData(info, bytes, static_cast<short>(sizeof bytes));
  }
}

void AddReferenceCombo(SymbolV200& symbol) {
  kQC_DialogControl combo;
  combo.CreatePropertyStruct(kControlComboBox);
  // REFERENCE is also the parameter a new symbol starts with. Writing the symbol marks that
  // parameter because of this control.
  combo.SetAssociatedPlugName("REFERENCE");
  combo.SetGenericText("Reference");
  combo.GetWinData().x = 10;
  combo.GetWinData().width = 80;
  symbol.GetPropertyDialog()->GetControls().AddItem(&combo, 1);
  symbol.GetPropertyDialog()->GetCaption() = "Gate settings";
}

void BuildGate(SymbolV200& gate, const char* description) {
  gate.SetName("GATE");
  gate.SetDescp(description);
  gate.SetPrefix("G?");
  gate.SetEnabledFor("ANY");
  gate.SetActionFx("__gate");
  gate.SetDefaultDlg("GateDlg");
  gate.SetDlgDLLName("gatedlg");
  gate.SetDlgDLLFxName("ShowGate");
  gate.SetSectionEnable(3);
  gate.SetBarVisible(1);
  gate.SetDlgSrc(2);
  gate.SetOptionByteA(0xA);
  gate.SetOptionByteB(0xB);
  for (int i = 0; i < SymbolV200::kOptionCount; ++i) gate.GetOptions()[i] = static_cast<uint8_t>(i * 3);
  for (int i = 0; i < SymbolV200::kOption2Count; ++i) gate.GetOptions2()[i] = static_cast<uint8_t>(0x80 + i);
  gate.SetSymbolVersion(241);
  tagSYMHEADERV200& h = gate.GetHeader();
  h.size = tagSYMHEADERV200::kSize;
  h.groupCode = 1;
  h.typeFlags = kSymInputBlock | kSymTerminator;
  h.pureWidth = 40;
  h.pureHeight = 48;
  h.word2 = 3;
  h.byte19 = 1;
  gate.SetExtendedTypeMask(kSymExMemoryRead | kSymExBooleanIO);
  gate.SetGlobalDataType(kIecWord);
  const unsigned char bitmap[] = {40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 1, 0};
  gate.GetBitmap()->SetBitmapData(bitmap, sizeof bitmap);
  gate.GetBitmap()->SetFileName("gate.bmp");

  // Tests rely on this order: IN2 is pin 2 and BUS is pin 3.
  AddPin(gate, 'I', "IN1", 'L', 0, 8);
  AddPin(gate, 'O', "OUT", 'R', 40, 8);
  AddPin(gate, 'I', "IN2", 'L', 0, 16);
  AddPin(gate, 'B', "BUS", 'T', 16, 0);
  AddPin(gate, 'I', "IN3", 'L', 0, 24);

  AddParameter(gate, "MODE", kIecByte, 4);
  ResourcePlugItem* fast = AddParameter(gate, "FAST", kIecBitfield, 0);
  fast->flags = ResourcePlugItem::kFlagBitField;
  // FAST lies inside the MODE parameter added above and takes two bits from bit 3 on, that is bits
  // 3 and 4.
  fast->containerName = "MODE";
  fast->firstBit = 3;
  fast->bitCount = 2;
  ResourcePlugItem* table = AddParameter(gate, "TABLE", kIecInt, 6);
  table->SubscriptsFromString("[4][2]");
  table->auxText3 = "aux3";
  table->identifierByte = 7;
  const unsigned char zero[] = {0, 0};
  table->defaultValue.Set(zero, 2);

  AddDataStructure(gate, kLanguageV100, "state", kIecInt);
  AddDataStructure(gate, kLanguageCompiler, "counter", kIecDint);
  AddDrawing(gate, 0, 1, 3);
  // Infos are filled in ascending order, since AppendDrawingData refuses an index that leaves a
  // gap.
  AddDrawing(gate, 1, 2, 2);
  AddReferenceCombo(gate);
}

void BuildBlock(SymbolV200& block) {
  block.SetName("BLOCK");
  block.GetHeader().groupCode = 2;
  block.GetHeader().pureWidth = 40;
  block.GetHeader().pureHeight = 32;
  // The block kind is a number held in some bits of the extended type mask, hence the shift. With
  // this kind the full size grows by the pin length of the library.
  block.SetExtendedTypeMask(kSymBlockKindOutsidePins << kSymExBlockKindShift);
  AddPin(block, 'I', "L1", 'L', 0, 16);
  AddPin(block, 'O', "R1", 'R', 40, 16);
  AddPin(block, 'O', "T1", 'T', 8, 0);
  AddDrawing(block, 0, 9, 1);
}

void BuildTimer(SymbolV200& timer) {
  timer.SetName("TON");
  timer.SetSymbolVersion(300);
  timer.GetHeader().groupCode = 2;
  timer.GetHeader().typeFlags = kSymOutputBlock | kSymMemoryAccessBlock;
  timer.SetExtendedTypeMask(kSymExUnderDevelopment | kSymExMemoryWrite | kSymExIdent);
  AddPin(timer, 'I', "IN", 'L', 0, 8);
  AddPin(timer, 'O', "Q", 'R', 32, 8);
  AddParameter(timer, "PT", kIecDuration32, 4);
  AddDataStructure(timer, kLanguageCompiler, "et", kIecDuration32);
}

}  // namespace

void BuildSampleLibrary(LibraryV200& library) {
  library.SetName("Sample");
  library.SetString(1, "A library built in code");
  library.SetString(2, "Test company");
  library.SetString(3, "Test author");
  library.SetString(4, "2.5");
  library.SetAuthoringCode(0x12345678);
  library.AppendGroup("Logic", 1);
  library.AppendGroup("Timers", 2);
  library.AppendGroup("IO", 7);
  library.GetGroup(0)->SetFlag(1);
  BuildGate(*library.AppendNewSymbol(), "first gate");
  BuildBlock(*library.AppendNewSymbol());
  BuildTimer(*library.AppendNewSymbol());
  // The same builder runs again, so two symbols are called GATE and a test has to tell them apart
  // by index.
  BuildGate(*library.AppendNewSymbol(), "second gate");
}
