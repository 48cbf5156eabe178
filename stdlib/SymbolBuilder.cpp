/*
 * Fills a library object from the description: name and groups first, then one symbol after
 * another, in the order described. For each symbol a single layout is computed and shared by pins
 * and drawing, which keeps the pin positions and the outline in agreement. Pins, parameters and
 * data items go into the symbol's lists in description order. Ladder elements take their size from
 * constants and get a lamp item, while value forms and blocks take their width from measured text.
 */
#include "stdlib/SymbolBuilder.h"

#include <algorithm>
#include <string>

#include "commons/text/typ1131.h"
#include "stdlib/SymbolDialog.h"
#include "stdlib/SymbolDrawing.h"
#include "symengine/DataStructItem.h"
#include "symengine/ResourcePlugItem.h"
#include "symengine/kQC_Plugs.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

// Goes up to the next multiple of the grid and leaves a multiple as it is: on a grid of 10, 21
// becomes 30 and 30 stays 30.
int16_t RoundUp(int value) {
  return static_cast<int16_t>((value + SymbolBuilder::kGrid - 1) / SymbolBuilder::kGrid * SymbolBuilder::kGrid);
}

// The item a contact's or a coil's lamp watches: the bit at its address.
constexpr const char* kLampItem = "STATE";

// The help the sheet shows for a pin: its type, its direction and its mark.
std::string PinHelp(const PinDescription& pin) {
  // Indexed by the number of the pin's mark, so the order must follow that enumeration and a new
  // mark needs an entry here.
  static constexpr const char* kMarks[] = {"", ", on its rising edge", ", on its falling edge", ", inverted"};
  const char* type = Typ1131::GetTypeName(pin.type);
  return std::string(type ? type : "") + (pin.direction == 'I' ? " input" : " output") +
         kMarks[static_cast<std::size_t>(pin.mark)];
}

}  // namespace

SymbolLayout SymbolBuilder::Layout(const SymbolDescription& description, const TextWidth& width) {
  switch (description.form) {
    case SymbolForm::kContact:
    case SymbolForm::kCoil:
    case SymbolForm::kPower:
    case SymbolForm::kGround: return {kLadderSize, kLadderSize, kLadderSize / 2};
    case SymbolForm::kValue: return {RoundUp(SymbolDrawing::ValueWidth(description, width)), 2 * kGrid, kGrid};
    case SymbolForm::kBlock: break;
  }
  const auto inputs = std::count_if(description.pins.begin(), description.pins.end(),
                                    [](const PinDescription& p) { return p.direction == 'I'; });
  const auto outputs = static_cast<long>(description.pins.size()) - inputs;
  // The fuller side sets the height, with at least one row so that a block without pins keeps a
  // body. Three inputs and one output make 3 rows, hence four pitches plus one grid step.
  const long rows = std::max<long>({inputs, outputs, 1});
  // The name's row under the pins, half a pitch above the bottom.
  const auto height = static_cast<int16_t>(kPinPitch * (rows + 1) + kGrid);
  return {RoundUp(SymbolDrawing::BlockWidth(description, width)), height, kPinPitch};
}

void SymbolBuilder::BuildLibrary(const LibraryDescription& description, LibraryV200& library, const TextWidth& width) {
  library.SetName(description.name.c_str());
  for (const GroupDescription& group : description.groups) library.AppendGroup(group.name.c_str(), group.code);
  // The library creates the symbol and it is filled in place.
  for (const SymbolDescription& symbol : description.symbols) BuildSymbol(symbol, *library.AppendNewSymbol(), width);
}

void SymbolBuilder::BuildSymbol(const SymbolDescription& description, SymbolV200& symbol, const TextWidth& width) {
  symbol.SetName(description.name.c_str());
  symbol.SetDescp(description.text.c_str());
  symbol.SetPrefix(description.prefix.c_str());
  symbol.SetOptionByteA(description.autoReference ? 1 : 0);
  symbol.SetBarVisible(1);
  symbol.SetActionFx(description.body.c_str());
  symbol.SetSectionEnable(description.init ? kSectionInit : 0);
  symbol.SetExtendedTypeMask(description.extended);
  symbol.SetGlobalDataType(description.valueType);
  // Needed before the header and the pins, which take their width, height and first row from it.
  const SymbolLayout layout = Layout(description, width);
  tagSYMHEADERV200& header = symbol.GetHeader();
  header.size = tagSYMHEADERV200::kSize;
  header.groupCode = description.group;
  header.typeFlags = description.typeFlags;
  header.pureWidth = layout.width;
  header.pureHeight = layout.height;
  AddPins(description, layout, symbol);
  AddParameters(description, symbol);
  AddDataStructure(description, symbol);
  // Adds bits to the extended mask set above, so it has to come after SetExtendedTypeMask, which
  // would otherwise overwrite them.
  MarkAnimated(description, symbol);
  SymbolDrawing::Draw(description, layout, symbol);
  SymbolDialog::Build(description, *symbol.GetPropertyDialog());
}

void SymbolBuilder::MarkAnimated(const SymbolDescription& description, SymbolV200& symbol) {
  if (description.IsLadderElement()) {
    // Only a contact with the letter '/' inverts its lamp; a coil with the same letter does not.
    const bool closed = description.form == SymbolForm::kContact && description.formLetter == '/';
    symbol.SetExtendedTypeMask(symbol.GetExtendedTypeMask() | kSymbolExAnimated | kSymbolExLampOnly | kSymbolExValue |
                               (closed ? kSymbolExInvertedLamp : 0));
    DataStructItemList items;
    items.SetLanguage(kCompilerDataLanguage);
    DataStructItem lamp;
    // Watch-only, because the bit lies at the element's address and takes no room in a data
    // record.
    lamp.byte4 = kWatchOnlyItem;
    lamp.name = kLampItem;
    lamp.dataType = kIecBool;
    lamp.exportFlag = 1;  // read at the address, without a hook
    items.AddItem(&lamp, 1);
    symbol.GetDataStruct()->AddItem(&items, 1);
    return;
  }
  // A block is animated only if it has something to watch; its items were already added by
  // AddDataStructure.
  if (description.HasWatchedItems()) symbol.SetExtendedTypeMask(symbol.GetExtendedTypeMask() | kSymbolExAnimated);
}

void SymbolBuilder::AddPins(const SymbolDescription& description, const SymbolLayout& layout, SymbolV200& symbol) {
  // Inputs and outputs count their rows separately, so both sides begin at the same height. The
  // third input lies two pitches below the first, however many outputs stand between them in the
  // description.
  int16_t row[2] = {0, 0};
  for (const PinDescription& described : description.pins) {
    const bool input = described.direction == 'I';
    const int16_t y = static_cast<int16_t>(layout.firstPin + kPinPitch * row[input ? 0 : 1]++);
    kQC_Plugs pin;
    // Clears the record first, so that fields not set below are zero.
    pin.record = {};
    pin.record.size = tagPLUGSV200::kSize;
    pin.record.direction = static_cast<uint8_t>(described.direction);
    pin.record.kind = kNetPlugKind;
    pin.record.dataType = static_cast<uint8_t>(described.type);
    pin.record.edge = input ? 'L' : 'R';
    // The position along the edge in grid steps; y must be a multiple of the grid, or the division
    // loses the rest.
    pin.record.edgeIndex = static_cast<uint16_t>(y / kGrid);
    pin.record.x = input ? 0 : layout.width;
    pin.record.y = y;
    pin.SetName(described.name.c_str());
    pin.SetHelpText(PinHelp(described).c_str());
    symbol.AppendPlug(&pin);
  }
}

void SymbolBuilder::AddParameters(const SymbolDescription& description, SymbolV200& symbol) {
  ResourcePlugItemList& list = *symbol.GetResourcePlugItemList();
  // This item is adjusted if the list already holds it and is not created here; it shows in the
  // dialog but stays out of the netlist.
  if (ResourcePlugItem* reference = list.SearchResourceItemByName("REFERENCE")) {
    reference->resourceBrowse = 1;  // a string object that a browsing list may fill
    reference->inDialog = 1;
    reference->inNetlist = 0;
  }
  for (const FieldDescription& field : description.parms) {
    ResourcePlugItem item;
    item.name = field.name.c_str();
    item.dataType = field.type;
    // Padding is hidden from the user but still goes to the netlist, as the record needs its place
    // filled.
    item.inDialog = field.padding ? 0 : 1;
    item.inNetlist = 1;
    item.flags = field.address ? ResourcePlugItem::kFlagNetlistString : 0;
    list.AddItem(&item, 1);
  }
}

void SymbolBuilder::AddDataStructure(const SymbolDescription& description, SymbolV200& symbol) {
  // Ladder lamps do not depend on this: MarkAnimated adds their item by itself.
  if (!description.HasDatastr()) return;
  DataStructItemList items;
  items.SetLanguage(kCompilerDataLanguage);
  for (const FieldDescription& field : description.data) {
    DataStructItem item;
    item.byte4 = field.watchOnly ? kWatchOnlyItem : kLaidOutItem;
    // Read before the item is added, so numbers run 0, 1, 2; watch-only items take a number too.
    item.value = static_cast<uint32_t>(items.GetCount());  // the member's item number
    item.name = field.name.c_str();
    item.dataType = field.type;
    item.exportFlag = field.watched ? 1 : 0;
    item.generationFlag = field.watched ? 1 : 0;
    items.AddItem(&item, 1);
  }
  symbol.GetDataStruct()->AddItem(&items, 1);
}
