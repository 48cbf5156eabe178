#include "qzstudio/dialogs/dpagedconfiguration/qt/ProjectConfigurationDialogs.h"

#include "commons/vars/variablesmanager.h"
#include "qzstudio/boards/TargetBoard.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/DPagedConfiguration.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/DlgVarProps.h"
#include "qzstudio/docview/qt/DialogTable.h"

namespace {

int RunProjectConfiguration(QWidget* parent, ProjectConfigurationRequest& request) {
  DPagedConfiguration sheet(parent, 0, request.pageCode);
  TargetBoard_DefineWordTables(sheet.GetPLCWordTables());
  VariablesManager::RenumberOrdinals(request.variables);
  sheet.GetVariablesList().Copy(&request.variables);
  sheet.GetBoardResources().Copy(&request.resources);
  sheet.GetPinConfiguration().Copy(&request.pins);
  sheet.SetSelectedTarget(request.target);
  sheet.SetConfigurationSaver(request.saveConfiguration);
  const int result = ExecModal(sheet);
  if (result != kIdSheetOk) return result;
  request.variables.Copy(&sheet.GetVariablesList());
  VariablesManager::RenumberOrdinals(request.variables);
  request.pins.Copy(&sheet.GetPinConfiguration());
  request.target = sheet.GetSelectedTarget();
  return result;
}

}  // namespace

void RegisterProjectConfigurationDialogs() {
  DialogTable& table = GetDialogTable();
  table.Register<ProjectConfigurationRequest>(kDialogProjectConfiguration, RunProjectConfiguration);
  table.Register<VariablePropertiesRequest>(kDialogVariableProperties, DlgVarProps::Run);
}
