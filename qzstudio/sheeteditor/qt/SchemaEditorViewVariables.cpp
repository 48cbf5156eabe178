// The sheet view's new project variable for a memory-access block whose operand
// names no variable yet: the variable dialog preset with the operand's name and the
// block's data type, and on OK the variable added to the project.
#include <QDialog>
#include <cctype>

#include "commons/vars/variablesmanager.h"
#include "platform/MessageBox.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "qzstudio/variables/VariablePropertiesRequest.h"
#include "qzstudio/variables/VariablesMapping.h"
#include "qzstudio/workspace/WorkspaceManager.h"
#include "symengine/libraryv200/LibraryV200.h"

int SchemaEditorView::NewVariableForBlock(SchemaComponent& component) {
  LibraryV200* library = doc_.GetBackView().GetLibrary();
  const char* symbol = component.symbolName.GetSafeString();
  if (!library || library->IsMemoryAccessBlock(symbol) != 1) return 1;
  const char* operand = component.reference.GetSafeString();
  if (operand[0] == '%') return 1;
  if (!std::isalpha(static_cast<unsigned char>(operand[0]))) return 0;
  AliasVariableList& project = GetProjectVariables();
  if (VariablesManager::FindByName(project, operand)) return 1;
  VariablePropertiesRequest request;
  VariablesMapping_CollectAllVariables(request.usage);
  request.variable.tagName = operand;
  request.variable.dataType = library->GetGlobalDataType(symbol);
  request.variable.flags = kNewVariableFlags;
  if (GetDialogTable().Run(kNewVariableDialog, this, request) != QDialog::Accepted) return 1;
  project.AddItem(&request.variable, 1);
  VariablesManager::RenumberOrdinals(project);
  GetWorkspaceManager().SetModified(1);
  platform::ShowMessage("", "New variable added to table", platform::MessageButtons::Ok,
                        platform::MessageIcon::Information);
  return 1;
}
