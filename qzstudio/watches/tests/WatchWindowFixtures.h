// Test equipment of the watch window: the IDE around it as a fake that records
// what it is asked and answers the dialogs with scripts, and a counter block whose
// data structure has watchable items.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "commons/text/typ1131.h"
#include "commons/vars/WatchManager.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/watches/WatchWindowHost.h"
#include "symengine/DataStructItem.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace qztest {

class FakeHost : public WatchWindowHost {
 public:
  std::string SheetName(int16_t sheet) override { return "Sheet" + std::to_string(sheet); }
  SheetState GetSheetState(int16_t sheet) override {
    const auto found = sheets.find(sheet);
    return found != sheets.end() ? found->second : SheetState::kOpen;
  }
  // A direct address, or a variable of `variables` by its address.
  int ResolveAddress(DirectAddress& record, const char* text) override {
    const auto variable = variables.find(text);
    Typ1131Parser parser;
    return parser.ParseDirectAddress(variable != variables.end() ? variable->second.c_str() : text, &record, 0) ? 0 : 1;
  }
  void MarkWorkspaceModified() override { ++modified; }
  int PushWatchesUpload() override {
    ++uploads;
    return 1;
  }
  bool HasSectionsDialog() override { return dialogs; }
  int RunSectionsDialog(WatchSectionList& sections) override { return sectionsDialog(sections); }
  bool HasPropertiesDialog() override { return dialogs; }
  int RunPropertiesDialog(WatchEntry& entry) override { return propertiesDialog(entry); }

  std::map<int16_t, SheetState> sheets;
  std::map<std::string, std::string> variables;  // project variables: name, address
  int modified = 0;
  int uploads = 0;
  bool dialogs = true;
  std::function<int(WatchSectionList&)> sectionsDialog = [](WatchSectionList&) { return 0; };
  std::function<int(WatchEntry&)> propertiesDialog = [](WatchEntry&) { return 0; };
};

// A member of a block's data structure for the target: its type, whether a watch
// reads it and whether from the block's hook.
struct BlockMember {
  const char* name;
  uint16_t type;
  uint8_t watchable;
  uint8_t hook;
};

// A block symbol of that name whose target data structure holds the members, each
// with its place as its item number.
inline void BuildBlockSymbol(SymbolV200& symbol, const char* name, std::initializer_list<BlockMember> members) {
  symbol.SetName(name);
  DataStructItemList items;
  items.SetLanguage(254);
  for (const BlockMember& m : members) {
    DataStructItem item;
    item.name = m.name;
    item.dataType = m.type;
    item.exportFlag = m.watchable;
    item.generationFlag = m.hook;
    item.value = static_cast<uint32_t>(items.GetCount());
    items.AddItem(&item, 1);
  }
  symbol.GetDataStruct()->AddItem(&items, 1);
}

// The counter block "CTU": Q (BOOL), CV (WORD) and ET (DWORD, from a hook) are
// watchable in the target's data structure, PV (INT) is not.
inline void BuildCounterSymbol(SymbolV200& symbol) {
  BuildBlockSymbol(symbol, "CTU",
                   {{"Q", kIecBool, 1, 0}, {"PV", kIecInt, 0, 0}, {"CV", kIecWord, 1, 0}, {"ET", kIecDword, 1, 1}});
}

// A block of that symbol placed with the instance number and reference.
inline std::unique_ptr<SchemaComponent> PlaceBlock(SymbolV200& symbol, uint16_t instance, const char* reference) {
  auto component = std::make_unique<SchemaComponent>();
  component->EnsureData()->SetSymbolPtr(&symbol);
  component->GetData()->SetPrivateReference(reference);
  component->reference = reference;
  component->symbolName = symbol.GetName() ? symbol.GetName() : "";
  component->instance = instance;
  return component;
}

}  // namespace qztest
