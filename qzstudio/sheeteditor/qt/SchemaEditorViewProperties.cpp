// The properties of a sheet's objects: a component's property dialog (the page
// summary component's summary dialog), a text's properties as one step, the page
// summary written into the summary component's fields, and the component menu's
// watch and on-line commands.
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "commons/streams/DiagnosticLog.h"
#include "commons/streams/RaiseError.h"
#include "commons/text/datetime.h"
#include "commons/text/typ1131.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaText.h"
#include "qzstudio/sheeteditor/SheetEditorHost.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "qzstudio/variables/VariablesMapping.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/libraryv200/LibraryV200.h"

namespace {

constexpr const char* kPropertiesSource = "sheeteditor/schemaeditorview";
constexpr const char* kTextSource = "sheeteditor/textproperties";
constexpr const char* kPageSummarySymbol = "PAGSUMRY";
// A property dialog that changed the component's data ends with this code.
constexpr unsigned short kDialogChanged = 9999;
constexpr std::array<std::string_view, 6> kInputSymbols = {"INPUT", "NCINPUT", "INP_P", "INP_N", "ENCINPUT", "EINPUT"};
constexpr std::array<std::string_view, 8> kOutputSymbols = {"OUTPUT",   "EOUTPUT",  "RELAY",    "OUTPUT_I",
                                                            "OUTPUT_P", "OUTPUT_N", "OUTPUT_S", "OUTPUT_R"};

template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& names, const char* name) {
  return name != nullptr && std::find(names.begin(), names.end(), std::string_view(name)) != names.end();
}

// The component takes the data a property dialog edited, with the reference it
// holds as its reference text (and as its direct address when it is one).
void TakeComponentData(SchemaComponent& component, const ComponentV200& edited) {
  ComponentV200& data = *component.GetData();
  data = edited;
  const char* own = data.GetOwnDataReference();
  const std::string reference = own != nullptr ? own : "";
  data.SetPrivateReference(reference.c_str());
  component.reference = reference.c_str();
  component.address = reference.starts_with('%') ? reference.c_str() : "";
}

}  // namespace

bool SchemaEditorView::IsInputComponent(const char* symbol) { return OneOf(kInputSymbols, symbol); }

bool SchemaEditorView::IsIoComponent(const char* symbol) {
  return OneOf(kInputSymbols, symbol) || OneOf(kOutputSymbols, symbol);
}

bool SchemaEditorView::IsVariableReader(const char* symbol, int& width) {
  if (symbol == nullptr) return false;
  if (std::strcmp(symbol, "READVAR") == 0) return width = 16, true;
  if (std::strcmp(symbol, "RDVAR32") == 0) return width = 32, true;
  return false;
}

// ---- Properties ------------------------------------------------------------------------------------

int SchemaEditorView::OpenObjectProperties(uint16_t index) {
  SchemaEditor& sheet = Sheet();
  SchemaObject* object = sheet.GetObject(index);
  if (object == nullptr) return 1;
  if (object->GetType() == kSchemaText) return DoTextProperties(index);
  if (object->GetType() != kSchemaComponent) return 1;
  auto* component = static_cast<SchemaComponent*>(object);
  LibraryV200* library = sheet.GetLibrary();
  const char* name = component->symbolName.GetSafeString();
  if (library == nullptr || library->GetSymbolByName(name, nullptr) == nullptr || component->GetData() == nullptr) {
    RaiseError(1, 0, 1, kPropertiesSource, __LINE__, name);
    return 0;
  }
  if (component->GetSubType() == SchemaEditor::kPageSummarySubType) {
    SummaryInfo summary = sheet.GetSummary();
    if (GetSheetEditorHost().RunSummaryDialog(summary) == 1) {
      sheet.GetSummary() = summary;
      WritePageSummary(summary);
    }
    return 1;
  }
  ComponentV200& data = *component->GetData();
  const unsigned int flags = library->IsMemoryAccessBlock(name) != 0 ? 1 : 0;
  GetSheetEditorHost().ProvideVariableNames();
  const ComponentV200 before(data);
  unsigned short result = 0;
  data.RunModalDialog(window(), &result, flags);
  sheet.SetLabelsDirty(1);
  if (result == kDialogChanged) {
    // The change is a step of its own: the component stays as it was, for undo, and
    // its copy takes the dialog's values.
    const ComponentV200 edited(data);
    data = before;
    SchemaComponent* changed = nullptr;
    doc_.ChangeObject(index, [&](SchemaObject& copy) {
      changed = static_cast<SchemaComponent*>(&copy);
      TakeComponentData(*changed, edited);
    });
    if (changed != nullptr) {
      GetSheetEditorHost().UpdateComponentWatches(doc_.GetDocumentId(), *changed);
      NewVariableForBlock(*changed);
    }
  }
  InvalidateSelection();
  // The component's labels are laid out again and may reach past the selection: the
  // whole picture is drawn again, not only the selection's part.
  InvalidateDrawing();
  return 1;
}

int SchemaEditorView::DoTextProperties(uint16_t index) {
  LogMessage("DoTextProperties: Enter", kTextSource, __LINE__);
  SchemaEditor& sheet = Sheet();
  const SchemaObject* object = sheet.GetObject(index);
  if (object != nullptr && object->GetType() == kSchemaText) {
    SchemaText record;
    record.CopyFrom(*static_cast<const SchemaText*>(object));
    LogMessage("DoTextProperties: RunPropertiesDialog (1)", kTextSource, __LINE__);
    const int ok = GetSheetEditorHost().RunTextPropertiesDialog(record);
    LogMessage("DoTextProperties: RunPropertiesDialog (2)", kTextSource, __LINE__);
    if (ok == 1 && doc_.IsEditingAllowed()) {
      const uint32_t t = sheet.StartModify();
      for (int p = 0; p < sheet.GetSelectionCount(); ++p) {
        SchemaObject* copy = sheet.GetObject(sheet.GetSelectionEntry(p).copy);
        if (copy == nullptr || copy->GetType() != kSchemaText) continue;
        auto* text = static_cast<SchemaText*>(copy);
        text->font = record.font;
        text->style = record.style;
        text->SetText(record.GetText());
      }
      sheet.EndModify(t);
      sheet.RefreshLabels();
      InvalidateSelection();
      InvalidateDrawing();
    }
  }
  LogMessage("DoTextProperties: Exit", kTextSource, __LINE__);
  return 1;
}

int SchemaEditorView::WritePageSummary(const SummaryInfo& summary) {
  SchemaEditor& sheet = Sheet();
  LibraryV200* library = sheet.GetLibrary();
  if (library == nullptr || library->GetSymbolByName(kPageSummarySymbol, nullptr) == nullptr) return 0;
  auto* component =
      static_cast<SchemaComponent*>(sheet.FindObjectByType(kSchemaComponent, SchemaEditor::kPageSummarySubType));
  if (component == nullptr || component->GetData() == nullptr) return 0;
  char date[kDateTextSize] = {};
  FormatDate(date, summary.date);
  const std::pair<const char*, const char*> fields[] = {
      {"COMPANY", summary.company}, {"TITLE", summary.title},       {"DOCUMENT_NUMBER", summary.documentNumber},
      {"SECTION", summary.section}, {"REVISION", summary.revision}, {"DATE", date},
  };
  ComponentV200& data = *component->GetData();
  for (const auto& [field, value] : fields) {
    // A symbol without the field keeps its other fields: the id of a missing name is 0.
    if (data.pSearchFieldByName(field) != nullptr) data.SetField_String(data.GetFieldID(field), value);
  }
  return 1;
}

// ---- The component menu's commands -----------------------------------------------------------------

void SchemaEditorView::RunComponentCommand(int command, uint16_t index) {
  SchemaObject* object = Sheet().GetObject(index);
  if (object == nullptr || object->GetType() != kSchemaComponent) return;
  auto& component = *static_cast<SchemaComponent*>(object);
  SheetEditorHost& host = GetSheetEditorHost();
  const char* symbol = component.symbolName.GetSafeString();
  switch (command) {
    case kCmdComponentProperties: OpenObjectProperties(index); return;
    case kCmdAddWatch:
      if (host.AddComponentWatches(doc_.GetDocumentId(), component) == 1) GetWorkspaceState().CountModification();
      return;
    case kCmdRemoveWatch:
      if (host.RemoveComponentWatches(doc_.GetDocumentId(), component) == 1) GetWorkspaceState().CountModification();
      return;
    case kCmdChangeIoType: {
      std::string chosen;
      if (host.RunIOTypeDialog(symbol, chosen) != 1 || !doc_.IsEditingAllowed()) return;
      if (Sheet().ChangeComponentSymbol(index, chosen.c_str(), true) != 0) OnDocumentChanged();
      InvalidateDrawing();
      return;
    }
    case kCmdChangeIoStatus:
    case kCmdChangeValue: break;
    default: return;
  }
  // The on-line dialogs need the controller address the block stands for (a
  // contact's bit, a variable reader's operand); a reference the mapping does not
  // know opens nothing, so nothing is written at an address it does not name.
  DirectAddress address;
  const SymbolV200* found =
      Sheet().GetLibrary() != nullptr ? Sheet().GetLibrary()->GetSymbolByName(symbol, nullptr) : nullptr;
  if (VariablesMapping_MapBlockAddress(address, found, component.reference.GetSafeString(),
                                       component.address.GetSafeString()) == 0) {
    RaiseError(-5, 0, 1, kPropertiesSource, __LINE__, component.reference.GetSafeString());
    return;
  }
  if (command == kCmdChangeIoStatus) {
    IOStatusRequest request{address.second, address.bit};
    host.RunIOStatusDialog(request);
    return;
  }
  OnlineValueRequest request;
  request.word = address.second;
  request.reference = component.reference.GetSafeString();
  kQC_String text;
  Typ1131::FormatDirectAddressByLevels(text, address);
  request.address = text.GetSafeString();
  IsVariableReader(symbol, request.width);
  host.RunChangeValueDialog(request);
}
