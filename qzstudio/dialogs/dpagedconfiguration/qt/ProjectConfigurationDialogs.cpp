/*
 * Connects the dialog table to the two dialogs. For the configuration sheet, data goes from the
 * request and the IDE configuration into the sheet's own copies, and comes back only after OK.
 */
#include "qzstudio/dialogs/dpagedconfiguration/qt/ProjectConfigurationDialogs.h"

#include "commons/vars/variablesmanager.h"
#include "commons/xml/IdeGlobals.h"
#include "qzstudio/boards/TargetBoard.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/DPagedConfiguration.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/DlgVarProps.h"
#include "qzstudio/docview/qt/DialogTable.h"

namespace {

int RunProjectConfiguration(QWidget* parent, ProjectConfigurationRequest& request) {
  DPagedConfiguration sheet(parent, 0, request.pageCode);
  IDEConfiguration& config = GetIDEConfiguration();
  TargetBoard_DefineWordTables(sheet.GetPLCWordTables());
  // Numbered before the copy, so the sheet starts with ordinals that match the list order.
  VariablesManager::RenumberOrdinals(request.variables);
  sheet.GetVariablesList().Copy(&request.variables);
  sheet.GetBoardResources().Copy(&request.resources);
  sheet.GetPinConfiguration().Copy(&request.pins);
  TargetBoard_LoadPwmParameters();
  sheet.GetPwmRecord() = {static_cast<int32_t>(config.devAndPeriph.pwm1freq),
                          static_cast<int32_t>(config.devAndPeriph.pwm1steps)};
  sheet.SetSelectedTarget(request.target);
  sheet.SetConfigurationSaver(request.saveConfiguration);
  sheet.SetDefaultVariablesHook(request.addDefaultVariables);
  const int result = ExecModal(sheet);
  // Any other result returns before the sheet's lists, board or PWM values are taken over, so
  // edits made in the sheet are dropped with it.
  if (result != kIdSheetOk) return result;
  request.variables.Copy(&sheet.GetVariablesList());
  // Rows may have been added, removed or moved in the sheet, so the ordinals are set again from
  // the new order.
  VariablesManager::RenumberOrdinals(request.variables);
  request.pins.Copy(&sheet.GetPinConfiguration());
  request.target = sheet.GetSelectedTarget();
  config.ideOptions.active_target = request.target.c_str();
  config.devAndPeriph.pwm1freq = static_cast<uint32_t>(sheet.GetPwmRecord().frequency);
  config.devAndPeriph.pwm1steps = static_cast<uint32_t>(sheet.GetPwmRecord().steps);
  // Comes last, after the chosen board and PWM values are in the configuration.
  TargetBoard_StoreProjectSettings();
  return result;
}

}  // namespace

void RegisterProjectConfigurationDialogs() {
  DialogTable& table = GetDialogTable();
  table.Register<ProjectConfigurationRequest>(kDialogProjectConfiguration, RunProjectConfiguration);
  table.Register<VariablePropertiesRequest>(kDialogVariableProperties, DlgVarProps::Run);
}
