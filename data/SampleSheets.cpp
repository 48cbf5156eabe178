/*
 * Turns short descriptions of ladder diagrams into sheets of the schema editor and saves them. All
 * holds the descriptions in one static table, and Find returns a pointer into it. Build sizes the
 * sheet's database, places the parts, then draws the wires, working out pin ends from the library
 * symbols; the net is rebuilt last, once everything lies on the sheet. Write runs Build on a new
 * sheet and saves it only when that succeeded. Failures travel up as a plain false, with no reason
 * attached.
 */
#include "data/SampleSheets.h"

#include <algorithm>
#include <cstdlib>

#include "commons/text/typ1131.h"
#include "commons/vars/kQVariant.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "symengine/ResourcePlugItem.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/kQC_Plugs.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

constexpr uint8_t kWireStyle = 2;
constexpr int16_t kPageWidth = 1000;
constexpr int16_t kPageHeight = 700;

// Slots of the sheet's database: a floor, and room for each part and for the three
// segments a wire may take.
constexpr std::size_t kMinCapacity = 500;
// The largest int16_t, since Capacity narrows its result to that type.
constexpr std::size_t kMaxCapacity = 32767;

int16_t Capacity(const SampleSheet& sample) {
  // start_stop, with 4 parts and 5 wires, asks for 500 + 8 + 20 = 528 slots.
  const std::size_t wanted = kMinCapacity + 2 * sample.parts.size() + 4 * sample.wires.size();
  return static_cast<int16_t>(std::min(wanted, kMaxCapacity));
}

// Where a pin of a placed part lies on the sheet.
bool PinAt(LibraryV200& library, const SamplePart& part, const std::string& pin, platform::Point& out) {
  int index = 0;
  const SymbolV200* symbol = library.GetSymbolByName(part.symbol.c_str(), &index);
  if (!symbol) return false;
  // Pin names are compared exactly, case included, and the first match wins. The offset in the
  // record is added to the part's own x and y, which gives sheet coordinates.
  for (int p = 0; p < symbol->GetPlugList()->GetCount(); ++p) {
    const kQC_Plugs* plug = symbol->GetPlugList()->Get(p);
    if (pin != plug->GetName()) continue;
    out = {part.x + plug->record.x, part.y + plug->record.y};
    return true;
  }
  return false;
}

// Stores a parameter given as text in the type the symbol declares for it.
bool SetParameter(SchemaComponent& component, const SymbolV200& symbol, const SampleParameter& parameter) {
  const ResourcePlugItem* item = symbol.GetResourcePlugItemList()->SearchResourceItemByName(parameter.name.c_str());
  ComponentV200* data = component.GetData();
  if (!item || !data) return false;
  kQVariant value;
  // The symbol's declared type decides how the text is read. For integers, base 0 accepts 16 as
  // well as 0x10, but a leading zero means octal, so 010 stores 8. Text that does not begin with a
  // number stores 0 and is not reported.
  if (item->dataType == kIecString)
    value.SetString(parameter.value.c_str());
  else if (item->dataType == kIecReal)
    value.SetReal(std::strtof(parameter.value.c_str(), nullptr));
  else
    value.SetFromInteger(item->dataType, static_cast<int32_t>(std::strtoll(parameter.value.c_str(), nullptr, 0)));
  return data->SetResourcePlug(ComponentV200::kOwnData, parameter.name.c_str(), &value) == 1;
}

bool Wire(SchemaEditor& sheet, platform::Point a, platform::Point b) {
  return sheet.AddWire(a, b, kWireStyle, false, nullptr) == 1;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so Find's pointers into
// it stay valid.
const std::vector<SampleSheet>& SampleSheets::All() {
  // Contacts stand off the rail and a label's width apart, their labels clear of the
  // rail and of the next symbol; rungs lie a contact's height and a label apart;
  // literals sit below and left of the block they feed, clear of the value a debug
  // diagram shows under the block.
  constexpr int kRail = SampleWire::kLeftRail;
  // Wires name parts by their position in the list, so inserting or moving a part means
  // renumbering the wires. In start_stop, {1, "OUT", 2, "IN", 80} takes the %QX80.0 contact to the
  // stop contact, turning at x = 80, and meets the start contact at the same pin.
  static const std::vector<SampleSheet> kSamples = {
      {"start_stop",
       {{"INPUT", "%IX0.0", 16, 32},
        {"INPUT", "%QX80.0", 16, 88},
        {"NCINPUT", "%IX0.1", 112, 32},
        {"OUTPUT", "%QX80.0", 208, 32}},
       {{kRail, "", 0, "IN", 0},
        {kRail, "", 1, "IN", 0},
        {0, "OUT", 2, "IN", 0},
        {1, "OUT", 2, "IN", 80},
        {2, "OUT", 3, "IN", 0}}},
      {"blinker",
       {{"INPUT", "%IX0.0", 16, 32},
        {"NCINPUT", "%QX80.0", 112, 32},
        {"TON", "T1", 216, 32},
        {"IDENT32", "T#1S", 136, 88},
        {"TOF", "T2", 360, 32},
        {"IDENT32", "T#1S", 264, 152},
        {"OUTPUT", "%QX80.0", 456, 32}},
       {{kRail, "", 0, "IN", 0},
        {0, "OUT", 1, "IN", 0},
        {1, "OUT", 2, "IN", 0},
        {3, "OUT", 2, "PT", 200},
        {2, "Q", 4, "IN", 0},
        {5, "OUT", 4, "PT", 336},
        {4, "Q", 6, "IN", 0}}},
      {"counter",
       {{"INPUT", "%IX0.0", 16, 32},
        {"INPUT", "%IX0.1", 16, 88},
        {"CTU", "C1", 136, 32},
        {"IDENT", "3", 56, 136},
        {"OUTPUT", "%QX80.0", 232, 32}},
       {{kRail, "", 0, "IN", 0},
        {kRail, "", 1, "IN", 0},
        {0, "OUT", 2, "CU", 0},
        {1, "OUT", 2, "R", 104},
        {3, "OUT", 2, "PV", 120},
        {2, "Q", 4, "IN", 0}}},
      {"scaling",
       {{"READVAR", "%MW100", 16, 40}, {"SCRIPT", "U1", 112, 32}, {"ASSIGN", "%MW101", 208, 40}},
       {{0, "OUT", 1, "IN", 0}, {1, "OUT", 2, "IN", 0}},
       "' The sample's script: the sheet's SCRIPT block passes the word it reads from\n"
       "' %MW100 through Script, and stores what Script answers in %MW101.\n"
       "sub Script(x as Word) as Word\n"
       "  return x * 3 + 7\n"
       "end sub\n"
       "\n"
       "entrypoint\n"
       "end entrypoint\n"},
  };
  return kSamples;
}

const SampleSheet* SampleSheets::Find(const std::string& name) {
  for (const SampleSheet& sample : All()) {
    if (sample.name == name) return &sample;
  }
  return nullptr;
}

// A failure part way leaves on the sheet what was already placed or drawn, so the caller should
// discard it. Each wire's to, and its from unless that is the rail, must be a valid index into the
// parts.
bool SampleSheets::Build(const SampleSheet& sample, LibraryV200& library, SchemaEditor& sheet) {
  sheet.SetLibrary(&library);
  if (!sheet.Init(Capacity(sample))) return false;
  sheet.GetNodeManager().SetRailsForSheetWidth(kPageWidth);
  sheet.SetSheetSize(kPageWidth, kPageHeight);
  for (const SamplePart& part : sample.parts) {
    int index = 0;
    const SymbolV200* symbol = library.GetSymbolByName(part.symbol.c_str(), &index);
    if (!symbol) return false;
    ComponentPlacement placement;
    placement.symbolName = part.symbol.c_str();
    placement.reference = part.reference.c_str();
    placement.symbolIndex = static_cast<int16_t>(index);
    placement.rect = {part.x, part.y, part.x + symbol->GetPureXSize(), part.y + symbol->GetPureYSize()};
    uint16_t placed = 0;
    if (sheet.PlaceComponent(placement, nullptr, &placed) != 1) return false;
    for (const SampleParameter& parameter : part.parameters) {
      if (!SetParameter(*static_cast<SchemaComponent*>(sheet.GetObject(placed)), *symbol, parameter)) return false;
    }
  }
  for (const SampleWire& wire : sample.wires) {
    platform::Point a, b;
    if (!PinAt(library, sample.parts[wire.to], wire.toPin, b)) return false;
    // Two constants share this name: SampleWire's is the index -1 that stands for the rail, while
    // SampleSheets' is the rail's x position, 0. The test must come before from is used as an
    // index.
    if (wire.from == SampleWire::kLeftRail)
      a = {kLeftRail, b.y};
    else if (!PinAt(library, sample.parts[wire.from], wire.fromPin, a))
      return false;
    // 0 marks a direct wire, so it cannot serve as a bend column.
    if (wire.viaX == 0) {
      if (!Wire(sheet, a, b)) return false;
      continue;
    }
    const platform::Point bend1{wire.viaX, a.y};
    const platform::Point bend2{wire.viaX, b.y};
    // When both ends are level the two bends coincide, and the middle segment is left out instead
    // of being drawn with no length.
    if (!Wire(sheet, a, bend1) || (bend1.y != bend2.y && !Wire(sheet, bend1, bend2)) || !Wire(sheet, bend2, b))
      return false;
  }
  sheet.GetNodeManager().RebuildNet(true);
  return true;
}

bool SampleSheets::Write(const SampleSheet& sample, LibraryV200& library, const std::string& path) {
  SchemaEditor sheet;
  return Build(sample, library, sheet) && sheet.SaveSheetFile(path.c_str());
}
