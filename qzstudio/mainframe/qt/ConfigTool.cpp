/*
 * Runs the settings dialogs on copies of the program's shared settings and brings the copies back
 * only when the user confirms. The constructor ties commands to these dialogs, two of them with
 * enable rules that look at the controller or the running processes. After a confirmed environment
 * or port dialog the changed section is marked modified and then saved through the frame, while
 * the project sheet marks the workspace modified. A separate list of variable names is refilled
 * from the live project variables on request.
 */
#include "qzstudio/mainframe/qt/ConfigTool.h"

#include "commons/xml/IdeGlobals.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/dialogs/EnvironmentCopies.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/DPagedConfiguration.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/ProjectConfigurationDialogs.h"
#include "qzstudio/docview/qt/kQC_PropertySheet.h"
#include "qzstudio/mainframe/qt/DialogCommand.h"
#include "qzstudio/plclink/SessionController.h"
#include "qzstudio/serialize/ConfigurationArchive.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "qzstudio/workspace/WorkspaceManager.h"
#include "qzstudio/workspacepane/WorkSpaceTreeCtrl.h"

ConfigTool::ConfigTool(FrameServices& frame, CommandRegistry& commands) : frame_(frame) {
  AddDialogCommand(commands, kCmdEnvironment, kDialogEnvironment, [this] { EditEnvironment(); });
  commands.Add(
      kCmdConfiguration, [this] { OpenConfigurationSheet(kPageTarget); },
      [] { return GetDialogTable().IsRegistered(kDialogProjectConfiguration) && GetPLCStatus().IsRunning() == 0; });
  // The top bit of the mask is left out of the test: 0x80000000 alone still allows the port sheet,
  // 0x80000001 does not.
  commands.Add(
      kCmdPort, [this] { EditPorts(); },
      [] { return GetDialogTable().IsRegistered(kDialogPorts) && (RunningProcessMask_Get() & 0x7FFFFFFF) == 0; });
  commands.AddMessage(kCmdVariables, [this](uintptr_t, intptr_t) {
    OpenConfigurationSheet(kPageVariables);
    return intptr_t{0};
  });
}

ConfigTool::~ConfigTool() = default;

int ConfigTool::OpenConfigurationSheet(int pageCode) {
  ProjectConfigurationRequest request;
  request.pageCode = pageCode;
  request.variables.Copy(&GetProjectVariables());
  request.resources.Copy(&GetIDEConfiguration().targetInfo.GetResources());
  request.pins.Copy(&GetPinConfiguration());
  request.target = GetConfigurationArchive().TargetName().GetSafeString();
  // Lets the sheet save the configuration while it is still open; the copies reach the project
  // only after its OK.
  request.saveConfiguration = [this] { frame_.SaveXmlConfiguration(0); };
  request.addDefaultVariables = [](AliasVariableList&) {};
  const int result = GetDialogTable().Run(kDialogProjectConfiguration, frame_.DialogParent(), request);
  if (result != kIdSheetOk) return result;
  GetProjectVariables().Copy(&request.variables);
  GetPinConfiguration().Copy(&request.pins);
  // The board chosen on the sheet is the project's target from now on.
  GetConfigurationArchive().TargetName() = request.target.c_str();
  // The archive and the workspace state each hold the target's name, so both get the new one.
  GetWorkspaceState().SetTargetName(request.target.c_str());
  GetWorkspaceManager().SetModified(1);
  return result;
}

int ConfigTool::RebuildResourceBrowsingList() {
  // Emptied first, so a repeated refill does not add the earlier names again.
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

void ConfigTool::EditEnvironment() {
  IdeOptionsSection& options = GetIDEConfiguration().ideOptions;
  EnvironmentCopies copies;
  copies.TakeFrom(options);
  if (GetDialogTable().Run(kDialogEnvironment, frame_.DialogParent(), copies) != kIdSheetOk) return;
  copies.GiveTo(options);
  frame_.ApplyEnvironmentColors();
  // Marked before the save, which writes modified sections only.
  options.SetModified(1);
  frame_.SaveXmlConfiguration(0);
}

void ConfigTool::EditPorts() {
  IDEConfiguration copy;
  // The whole configuration is copied both ways, but only its comm section is marked for saving.
  copy.CopyFrom(GetIDEConfiguration());
  if (GetDialogTable().Run(kDialogPorts, frame_.DialogParent(), copy) != kIdOk) return;
  GetIDEConfiguration().CopyFrom(copy);
  // A controller of the user's own takes the place of a simulated one.
  if (NamesOwnController(GetIDEConfiguration().comm)) SetSessionController(std::nullopt);
  GetIDEConfiguration().comm.SetModified(1);
  frame_.SaveXmlConfiguration(0);
}
