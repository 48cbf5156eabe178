/*
 * Answers questions about components, plugs, constants and nodes straight from the network tables,
 * and turns to the library for what a symbol defines. A component's plugs and constants lie in a
 * row from its first index, while a node reaches its plugs through its links. CompFindConstant
 * hands out a pointer into the constants table, not a copy, so a write through it changes the
 * network.
 */
#include "fbdc/netlist/ComponentAccess.h"

#include <string_view>

#include "commons/text/typ1131.h"
#include "fbdc/LabelNames.h"
#include "fbdc/LibraryBinding.h"
#include "fbdc/driver/RaiseError.h"
#include "qzlang/MessageCodes.h"
#include "symengine/DataStructItem.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

using namespace std::string_view_literals;

constexpr uint8_t kCallNamePlug = 62;

bool Named(uint16_t c, std::string_view name) { return CompGetRecord(c).symbolName == name; }

// Null when the component has no library symbol or the symbol has no such structure; the callers
// read both as an empty list.
const DataStructItemList* DataStructure(uint16_t c) {
  const SymbolV200* symbol = LibGetSymbolPtr(CompGetRecord(c).symbolIndex);
  return symbol ? symbol->GetLanguagePertinentDataStructure(kCompilerLanguage) : nullptr;
}

}  // namespace

uint16_t CompIndexOfInstance(uint16_t instance) {
  const NetworkTables& t = GetNetwork();
  // Instance numbers start at 1 and the map at 0: instance 1 reads entry 0, and number 0 gives
  // kNoInstance.
  return instance >= 1 && instance <= t.instanceMap.size() ? t.instanceMap[instance - 1u] : kNoInstance;
}

platform::PlainText CompPrintReference(const NetComponent& component, int slot) {
  return platform::PlainText(MakePrintableName(component.reference.c_str(), slot));
}

bool CompIsConst(uint16_t c) { return Named(c, "CONST"); }

bool IsValueClassName(std::string_view symbol) {
  // Each name compared as a literal: a compare of a few words, no call.
  return symbol == "IDENT"sv || symbol == "IDENT32"sv || symbol == "MIDENT32"sv || symbol == "CONST"sv ||
         symbol == "FIDENT32"sv;
}

// The result is true so that CompIsIdentLike still treats the component as a value once the error
// is raised.
bool CompValueFlagFault() {
  fbdc::RaiseError(codes::kFbdImpossibleState, 1, "complib", __LINE__);
  return true;
}

bool CompIsIdentLike(uint16_t c) {
  const NetComponent& component = CompGetRecord(c);
  return CompIsIdentLike(component, IsValueClassName(component.symbolName));
}

bool CompIsNamed(uint16_t c, std::string_view name) {
  const NetComponent& record = CompGetRecord(c);
  // For a rail the kind decides, not the stored name, so asking for "PWR" is false even on a power
  // feeder.
  if (record.symbolIndex == kRailSymbol) return record.kind == kKindGround && name == "GND"sv;
  return record.symbolName == name;
}

uint16_t CompGetPlugNodes(uint16_t c, uint16_t nodes[], uint16_t links[], uint16_t maximum) {
  const NetComponent& record = CompGetRecord(c);
  // Checked before anything is written, so both arrays stay untouched; a component without plugs
  // also gives 0.
  if (record.plugCount > maximum) return 0;
  for (uint8_t n = 0; n < record.plugCount; ++n) {
    const NetPlug& plug = PlugGetRecord(CompGetPlugIndex(c, n));
    nodes[n] = plug.node;
    links[n] = plug.slot;
  }
  return record.plugCount;
}

uint8_t CompGetPlugNumber(uint16_t c, const char* plug) {
  const NetComponent& record = CompGetRecord(c);
  if (record.symbolIndex == kRailSymbol) return 1;
  // The call name is tested before the pins, so a pin of the same name also gets 62. Comparing
  // addresses first spares the text compare when the caller passes the record's own string.
  if (!record.callName.empty() && (plug == record.callName.c_str() || record.callName == plug)) return kCallNamePlug;
  // Mostly the name is a plug's own text: its pin's place was noted when it was read.
  for (uint8_t n = 0; n < record.plugCount; ++n) {
    const NetPlug& own = PlugGetRecord(CompGetPlugIndex(record, n));
    // This compares addresses, not characters: an equal name held elsewhere goes on to the library
    // lookup below. An ordinal of 2 gives plug number 3.
    if (plug == own.name.c_str()) return static_cast<uint8_t>(1 + own.inputOrdinal);
  }
  return static_cast<uint8_t>(1 + LibGetPlugInfo(record.symbolIndex, record.kind, plug).inputOrdinal);
}

uint8_t CompGetPlugNumber(uint16_t c, const NetPlug& plug) {
  const NetComponent& record = CompGetRecord(c);
  if (record.symbolIndex == kRailSymbol) return 1;
  if (!record.callName.empty() && record.callName == PlugNameText(plug)) return kCallNamePlug;
  return static_cast<uint8_t>(1 + plug.inputOrdinal);
}

// The first constant of that name wins when there are several.
NetConstant* CompFindConstant(uint16_t c, const char* name) {
  for (uint8_t n = 0; n < CompGetConstantCount(c); ++n) {
    NetConstant& constant = CompGetConstant(c, n);
    if (constant.name == name) return &constant;
  }
  fbdc::RaiseError(codes::kFbdImpossibleState, 1, "complib", __LINE__);
  return nullptr;
}

uint16_t CompGetDataStructCount(uint16_t c) {
  const DataStructItemList* items = DataStructure(c);
  return items ? static_cast<uint16_t>(items->GetCount()) : 0;
}

const DataStructItem* CompGetDataStructItem(uint16_t c, uint16_t n) {
  const DataStructItemList* items = DataStructure(c);
  return items ? items->Get(n) : nullptr;
}

uint16_t CompGetDataStructSize(uint16_t c) {
  const DataStructItemList* items = DataStructure(c);  // looked up once, not per item
  const uint16_t count = items ? static_cast<uint16_t>(items->GetCount()) : 0;
  uint16_t size = 0;
  for (uint16_t n = 0; n < count; ++n) {
    const DataStructItem* item = items->Get(n);
    // Other items take no room in the sum. No padding is added: items of 4 and 2 bytes give 6.
    if (item && item->byte4 == kLaidOutDataItem)
      size = static_cast<uint16_t>(size + Iec1131TypeSize(item->dataType, 0, 0));
  }
  return size;
}

uint16_t NodeInputType(uint16_t node) {
  const NetNode& record = NodeGetRecord(node);
  uint16_t type = 0;
  for (uint8_t k = 0; k < record.linkCount; ++k) {
    const NetPlug& plug = PlugGetRecord(record.links[k].plug);
    // On equal rank the earlier link's type stays, so INT then WORD gives INT, while INT then REAL
    // gives REAL. Inputs that all have rank 0, such as STRING, leave the result 0.
    if (plug.workDirection == 'I') type = WiderType(type, plug.type);
  }
  return type;
}
