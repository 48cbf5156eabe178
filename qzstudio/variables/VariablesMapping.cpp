/*
 * Turns project variables and the addresses written on sheets into controller addresses. A run
 * fills the shared word-table manager with the project variables, then the diagram variables, has
 * it allocate and translate, writes the map file and hands the results back. The lookups for
 * blocks, watches and netlists read what a run leaves behind: the manager's translations and the
 * assigned addresses of the project variables. Sheets pass one after another through a single
 * scratch sheet, so two collections must not overlap.
 */
#include "qzstudio/variables/VariablesMapping.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "commons/streams/PathUtility.h"
#include "commons/streams/RaiseError.h"
#include "commons/vars/dynwatch.h"
#include "commons/vars/variablesmanager.h"
#include "platform/Format.h"
#include "qzstudio/boards/TargetBoard.h"
#include "qzstudio/core/CompilerMessages.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/plctables/BoardPinTable.h"
#include "qzstudio/plctables/PLCWordTableManager.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "qzstudio/variables/BuildWorkspace.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

constexpr int16_t kScratchCapacity = 20000;
constexpr int16_t kScratchPickRadius = 4;
constexpr int32_t kScratchSheetSize = 1000;

// An address written on a block that the controller has no such place for (a bit
// past 7, a word past the table): the user's text, not a fault of the program. Where it
// was found goes to the trace and the log; the caller tells the user in words.
int Unmappable(int line) {
  // `line` comes from the caller, so the report points to where the address was found and not to
  // this helper.
  RaiseError(kInternal, 0, 1, __FILE__, line, nullptr);
  return 0;
}

// The watch symbols' lookups: the IDE's library and this mapping.
class MappingWatchResolver : public WatchSymbolResolver {
 public:
  SymbolV200* GetSymbolByName(const char* name) override {
    LibraryV200* library = GetSymbolLibrary();
    return library != nullptr ? library->GetSymbolByName(name, nullptr) : nullptr;
  }
  int MapItem(DirectAddress* address, SymbolV200* symbol, const char* reference) override {
    DirectAddress found;
    // The reference serves as both name and variable text: one starting with "%" is taken as an
    // address, anything else is looked up as a project variable's name.
    const int mapped = VariablesMapping_MapBlockAddress(found, symbol, reference, reference);
    if (address != nullptr) *address = mapped == 1 ? found : DirectAddress{};
    // A block member read from a hook needs no address: a block that maps no
    // operand and names no bit keeps an empty one.
    return mapped == 1 || symbol == nullptr || symbol->IsCompTypeEx(SchemaEditor::kMappedAddressBit) == 0 ? 1 : 0;
  }
};

// Created at the first call and kept for the life of the process; callers share it and must Init
// it before a load and Free it afterwards.
SchemaEditor& ScratchSheet() {
  static SchemaEditor* sheet = [] {
    auto* s = new SchemaEditor;
    s->SetNetTracking(false);
    return s;
  }();
  return *sheet;
}

void AssignAddress(AliasVariable* variable, const char* address) { variable->assignedAddress = address; }

// `buffer` must hold kSheetNameSize characters; a longer name is cut to fit with its terminator,
// and an unknown sheet number gives an empty string.
void SheetName(char* buffer, uint16_t sheet) {
  BuildWorkspaceItem item;
  const std::string name = FindWorkspaceItemById(sheet, item) ? item.name : std::string();
  std::snprintf(buffer, kSheetNameSize, "%s", name.c_str());
}

bool Parse(const char* text, DirectAddress& record) {
  Typ1131Parser parser;
  return parser.ParseDirectAddress(text, &record, 0) != 0;
}

// The memory access blocks of a loaded sheet named with a direct address; their count.
int CollectSheet(const SchemaEditor& sheet, uint16_t number, AliasVariableList& target) {
  const LibraryV200* library = sheet.GetLibrary();
  int count = 0;
  ForEachSheetComponent(sheet, [&](const SchemaComponent& component) {
    if (library == nullptr || library->IsMemoryAccessBlock(component.symbolName.GetSafeString()) == 0) return;
    // Blocks that name a variable are passed over; only addresses written directly on the block
    // become diagram variables.
    if (component.address.GetAt(0) != '%') return;
    DirectAddress address;
    AliasVariable v;
    v.sheet = number;
    const platform::Point center = component.GetCenter();
    v.blockX = static_cast<int16_t>(center.x);
    v.blockY = static_cast<int16_t>(center.y);
    v.address = component.address;
    v.tagName = component.address;
    // An address that does not parse is still collected, with data type 0.
    v.dataType = Parse(component.address.GetSafeString(), address) ? address.type : 0;
    target.AddItem(&v, true);
    ++count;
  });
  return count;
}

}  // namespace

// An empty result tells VariablesMapping_Run to skip the map file.
kQC_String VariablesMapping_MapFilePath() {
  const std::string folder = GetWorkspaceState().GetOpenFolder();
  if (folder.empty()) return {};
  kQC_String path = folder.c_str();
  PathUtility::AppendPath(path, "Lst");
  PathUtility::AppendPath(path, "varmap.txt");
  return path;
}

int VariablesMapping_CollectDiagramVariables(AliasVariableList& target) {
  target.RemoveAllItems();
  if (GetBuildWorkspace() == nullptr) return 1;
  SchemaEditor& sheet = ScratchSheet();
  for (const BuildWorkspaceItem& item : WorkspaceItemsOfType(kWorkspaceSheetItem)) {
    // The scratch sheet still has its settings from the previous item, so each load starts with
    // Init and sets the pick radius and size again. Both ways out of the loop body free it.
    sheet.Init(kScratchCapacity);
    sheet.SetPickRadius(kScratchPickRadius);
    sheet.SetSheetSize(kScratchSheetSize, kScratchSheetSize);
    if (LoadBuildSheet(sheet, item) != 1) {
      sheet.Free();
      return 0;
    }
    const int count = CollectSheet(sheet, item.id, target);
    CompilerMessagePushInfo(
        platform::Format("Mapping items for \"%s\", %d variables processed\n", item.fileName, count).c_str());
    sheet.Free();
  }
  return 1;
}

int VariablesMapping_CollectAllVariables(AliasVariableList& target) {
  // The project variables are added only after every sheet has loaded; on 0 `target` holds just
  // the diagram variables of the sheets before the failing one.
  if (VariablesMapping_CollectDiagramVariables(target) == 0) return 0;
  const AliasVariableList& project = GetProjectVariables();
  for (int i = 0; i < project.GetCount(); ++i) {
    if (project.Get(i)->kind == 'v') target.AddItem(project.Get(i), true);
  }
  return 1;
}

int VariablesMapping_Run(AliasVariableList& projectVariables) {
  PLCWordTableManager& manager = GetPLCWordTableManager();
  // The manager is shared and keeps the last run's content, so it is emptied first, and the
  // board's word tables are defined before any variable is added.
  manager.ResetContent();
  TargetBoard_DefineWordTables(manager);
  for (int i = 0; i < projectVariables.GetCount(); ++i) {
    const AliasVariable* v = projectVariables.Get(i);
    manager.AddVariable(nullptr, v->tagName.GetSafeString(), v->address.GetSafeString(), v->dataType,
                        static_cast<uint32_t>(v->ordinal), 'v', v->flags, v->lockByte);
  }
  AliasVariableList diagram;
  VariablesMapping_CollectDiagramVariables(diagram);
  for (int i = 0; i < diagram.GetCount(); ++i) manager.AddVariable(nullptr, diagram.Get(i), 'd');
  // Allocation needs the complete set of project and diagram variables, so it follows both loops;
  // the results are copied back only at the end.
  manager.Allocate(nullptr, nullptr, AssignAddress);
  manager.AddressTranslation();
  for (int i = 0; i < manager.Variables().GetCount(); ++i) {
    AliasVariable* v = manager.Variables().Get(i);
    uint8_t kind = 0;
    uint16_t code = 0;
    // The pin is looked up by the declared address, not the assigned one, and only for project
    // variables; without a match pin.id keeps its value.
    if (v->kind == 'v' && FindBoardPin(kind, code, v->address.GetSafeString()) == 1) v->pin.id = code;
  }
  const kQC_String map = VariablesMapping_MapFilePath();
  if (map.GetStrLength() != 0) manager.GenerateMapFile(map.GetSafeString(), SheetName);
  manager.UpdateAssignedAddress(&projectVariables);
  return 1;
}

bool VariablesMapping_IsDirectAddress(const char* text, char* letter) {
  if (text == nullptr || text[0] != '%') return false;
  // strchr also finds the terminating zero of "MIQ", so a lone "%" would pass without the second
  // test.
  if (std::strchr("MIQ", text[1]) == nullptr || text[1] == 0) return false;
  if (letter != nullptr) *letter = text[1];
  return true;
}

int VariablesMapping_ResolveAddress(DirectAddress& record, const char* text) {
  if (text == nullptr || text[0] == 0) return 1;
  if (VariablesMapping_IsDirectAddress(text, nullptr)) {
    kQC_String translated;
    GetPLCWordTableManager().CheckTranslatedVar(translated, text);
    return Parse(translated.GetSafeString(), record) ? 0 : 1;
  }
  kQC_String address;
  if (VariablesManager::GetAddressByName(GetProjectVariables(), &address, text) == 0) return 1;
  return Parse(address.GetSafeString(), record) ? 0 : 1;
}

int VariablesMapping_MapItem(DirectAddress* record, kQC_String& out, const SymbolV200* symbol, const char* name,
                             const char* variable) {
  // Both results are cleared before the first return, so a symbol that is no memory component
  // gives 1 with an empty address. Callers must test the text as well as the result.
  if (record != nullptr) *record = DirectAddress{};
  out = "";
  if (symbol == nullptr || symbol->IsCompTypeEx(SchemaEditor::kMappedAddressBit) == 0) return 1;
  kQC_String address;
  if (variable != nullptr && variable[0] == '%') {
    GetPLCWordTableManager().CheckTranslatedVar(address, variable);
  } else {
    const AliasVariable* v = VariablesManager::FindByName(GetProjectVariables(), name);
    const bool writes = symbol->IsMemoryWriteObject() != 0;
    // A translated variable has separate addresses for writing and reading: with both flags set, a
    // write block gets assignedOutputAddress and a read block assignedAddress. A variable with
    // neither flag counts as undefined, even if the project lists it.
    if (v != nullptr && writes && (v->allocState & kAllocTranslated) != 0) {
      address = v->assignedOutputAddress;
    } else if (v != nullptr && (v->allocState & kAllocAssigned) != 0) {
      address = v->assignedAddress;
    } else {
      ConfigErrorUndefinedVariable(name != nullptr ? name : "");
      return 0;
    }
  }
  // `out` is set before the parse, so the caller has the text even when 0 follows. Without
  // `record` nothing is parsed, and an address that is no place of the controller still returns 1.
  out = address;
  if (record != nullptr && !Parse(address.GetSafeString(), *record)) return Unmappable(__LINE__);
  return 1;
}

int VariablesMapping_MapBlockAddress(DirectAddress& record, const SymbolV200* symbol, const char* reference,
                                     const char* variable) {
  if (symbol != nullptr && symbol->IsCompTypeEx(SchemaEditor::kMappedAddressBit) != 0) {
    kQC_String text;
    // MapItem can return 1 with empty text, which does not count as mapped here.
    return VariablesMapping_MapItem(&record, text, symbol, reference, variable) == 1 && text.GetSafeString()[0] != '\0'
               ? 1
               : 0;
  }
  return VariablesMapping_ResolveAddress(record, reference) == 0 ? 1 : 0;
}

int VariablesMapping_ResolveWatchSymbols(WatchManager& manager) {
  // The resolver lives only for this call.
  MappingWatchResolver resolver;
  return ResolveWatchSymbols(manager, resolver);
}

void VariablesMapping_InstallAddressMapper(SchemaEditor& sheet) {
  // The mapper captures nothing, so it does not depend on this function's locals. The block's
  // reference is the name and its address field the variable text; an address starting with "%"
  // therefore wins over the name. An empty result is reported as false, which covers symbols that
  // are no memory component.
  sheet.SetAddressMapper([](const SymbolV200& symbol, const SchemaComponent& component, std::string& out) {
    kQC_String address;
    if (VariablesMapping_MapItem(nullptr, address, &symbol, component.reference.GetSafeString(),
                                 component.address.GetSafeString()) == 0) {
      return false;
    }
    out = address.GetSafeString();
    return !out.empty();
  });
}
