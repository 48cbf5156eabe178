#include "data/SampleSheets.h"

#include <algorithm>

#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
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
constexpr std::size_t kMaxCapacity = 32767;

int16_t Capacity(const SampleSheet& sample) {
  const std::size_t wanted = kMinCapacity + 2 * sample.parts.size() + 4 * sample.wires.size();
  return static_cast<int16_t>(std::min(wanted, kMaxCapacity));
}

// Where a pin of a placed part lies on the sheet.
bool PinAt(LibraryV200& library, const SamplePart& part, const std::string& pin, platform::Point& out) {
  int index = 0;
  const SymbolV200* symbol = library.GetSymbolByName(part.symbol.c_str(), &index);
  if (!symbol) return false;
  for (int p = 0; p < symbol->GetPlugList()->GetCount(); ++p) {
    const kQC_Plugs* plug = symbol->GetPlugList()->Get(p);
    if (pin != plug->GetName()) continue;
    out = {part.x + plug->record.x, part.y + plug->record.y};
    return true;
  }
  return false;
}

bool Wire(SchemaEditor& sheet, platform::Point a, platform::Point b) {
  return sheet.AddWire(a, b, kWireStyle, false, nullptr) == 1;
}

}  // namespace

const std::vector<SampleSheet>& SampleSheets::All() {
  static const std::vector<SampleSheet> kSamples = {
      {"start_stop",
       {{"INPUT", "%IX0.0", 0, 32},
        {"INPUT", "%QX80.0", 0, 64},
        {"NCINPUT", "%IX0.1", 64, 32},
        {"OUTPUT", "%QX80.0", 160, 32}},
       {{0, "OUT", 2, "IN", 48}, {1, "OUT", 2, "IN", 48}, {2, "OUT", 3, "IN", 0}}},
      {"blinker",
       {{"INPUT", "%IX0.0", 0, 32},
        {"NCINPUT", "%QX80.0", 48, 32},
        {"TON", "T1", 120, 32},
        {"IDENT32", "T#1S", 48, 64},
        {"TOF", "T2", 200, 32},
        {"IDENT32", "T#1S", 136, 80},
        {"OUTPUT", "%QX80.0", 280, 32}},
       {{0, "OUT", 1, "IN", 0},
        {1, "OUT", 2, "IN", 0},
        {3, "OUT", 2, "PT", 104},
        {2, "Q", 4, "IN", 0},
        {5, "OUT", 4, "PT", 184},
        {4, "Q", 6, "IN", 0}}},
      {"counter",
       {{"INPUT", "%IX0.0", 0, 32},
        {"INPUT", "%IX0.1", 0, 64},
        {"CTU", "C1", 120, 32},
        {"IDENT", "3", 40, 96},
        {"OUTPUT", "%QX80.0", 200, 32}},
       {{0, "OUT", 2, "CU", 0}, {1, "OUT", 2, "R", 96}, {3, "OUT", 2, "PV", 104}, {2, "Q", 4, "IN", 0}}},
  };
  return kSamples;
}

bool SampleSheets::Build(const SampleSheet& sample, LibraryV200& library, SchemaEditor& sheet) {
  sheet.SetLibrary(&library);
  if (!sheet.Init(Capacity(sample))) return false;
  sheet.GetNodeManager().SetRails(kLeftRail, kRightRail);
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
    if (sheet.PlaceComponent(placement, nullptr, nullptr) != 1) return false;
  }
  for (const SampleWire& wire : sample.wires) {
    platform::Point a, b;
    if (!PinAt(library, sample.parts[wire.from], wire.fromPin, a) ||
        !PinAt(library, sample.parts[wire.to], wire.toPin, b))
      return false;
    if (wire.viaX == 0) {
      if (!Wire(sheet, a, b)) return false;
      continue;
    }
    const platform::Point bend1{wire.viaX, a.y};
    const platform::Point bend2{wire.viaX, b.y};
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
