// The main frame's settings commands: the project configuration sheet on copies of
// the project's variables and pins, the port sheet, and the variable names the
// component dialogs offer.
#include "commons/xml/IdeGlobals.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/DPagedConfiguration.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/ProjectConfigurationDialogs.h"
#include "qzstudio/docview/qt/kQC_PropertySheet.h"
#include "qzstudio/mainframe/qt/CMainFrame.h"
#include "qzstudio/serialize/ConfigurationArchive.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "qzstudio/workspace/WorkspaceManager.h"

// Registers the two settings commands and carries the edited project settings to and from the
// configuration sheet. The sheet works on a request filled from the global project objects, and
// its changes reach them only after it closes with OK. The browsing list is rebuilt separately,
// from the project variables as they stand at the call.
void CMainFrame::AddConfigCommands() {
  handlers_[kCmdConfiguration] = {
      [this] { OpenConfigurationSheet(kPageTarget); },
      [] { return GetDialogTable().IsRegistered(kDialogProjectConfiguration) && GetPLCStatus().IsRunning() == 0; }};
  // The mask's top bit is ignored: 0x80000000 leaves the port command enabled, 0x80000001 disables
  // it.
  handlers_[kCmdPort] = {
      [this] { EditPorts(); },
      [] { return GetDialogTable().IsRegistered(kDialogPorts) && (RunningProcessMask_Get() & 0x7FFFFFFF) == 0; }};
}

int CMainFrame::OpenConfigurationSheet(int pageCode) {
  ProjectConfigurationRequest request;
  request.pageCode = pageCode;
  request.variables.Copy(&GetProjectVariables());
  // Resources are only input for the sheet; unlike variables and pins, they aren't copied back.
  request.resources.Copy(&GetIDEConfiguration().targetInfo.GetResources());
  request.pins.Copy(&GetPinConfiguration());
  request.target = GetConfigurationArchive().TargetName().GetSafeString();
  request.saveConfiguration = [this] { SaveXmlConfiguration(0); };
  request.addDefaultVariables = [](AliasVariableList&) {};
  const int result = GetDialogTable().Run(kDialogProjectConfiguration, this, request);
  // Any other result leaves variables, pins, target and the modified flag as this method found
  // them.
  if (result != kIdSheetOk) return result;
  GetProjectVariables().Copy(&request.variables);
  GetPinConfiguration().Copy(&request.pins);
  // The board chosen on the sheet is the project's target from now on.
  GetConfigurationArchive().TargetName() = request.target.c_str();
  // The target name is held in both the archive and the workspace state, so both are set together.
  GetWorkspaceState().SetTargetName(request.target.c_str());
  GetWorkspaceManager().SetModified(1);
  return result;
}

int CMainFrame::RebuildResourceBrowsingList() {
  // Emptied first, so repeated calls don't pile up names; null entries are skipped.
  browsingList_.RemoveAllItems();
  const AliasVariableList& variables = GetProjectVariables();
  for (int i = 0; i < variables.GetCount(); ++i) {
    const AliasVariable* variable = variables.Get(i);
    if (variable == nullptr) continue;
    ResourceListBrowsingItem name(variable->tagName.GetSafeString());
    browsingList_.AddItem(&name, true);
  }
  return 1;
}
