// Puts the project configuration sheet and the new-variable dialog into the dialog
// table. The sheet runs on a ProjectConfigurationRequest: its opener hands it the
// project's copies and takes them back when the sheet ends with OK (0x6FFF), then
// makes the chosen board the active target and keeps the PWM choice and the MODBUS
// values in the IDE configuration and the project's configuration archive; the
// new-variable dialog on a VariablePropertiesRequest. RegisterConfigurationDialogs
// calls it.
#pragma once

#include <functional>
#include <string>

#include "commons/vars/AliasVariable.h"
#include "commons/xml/pinproperties.h"
#include "qzstudio/dialogs/DialogIds.h"

struct ProjectConfigurationRequest {
  int pageCode = 0;                                             // the page shown first (5400 ... 5404), 0 for none
  AliasVariableList variables;                                  // the project's variables, renumbered
  AliasVariableList resources;                                  // the board's resources
  PinPropertiesList pins;                                       // the project's pin configuration
  std::string target;                                           // the project's board; after OK the chosen one
  std::function<void()> saveConfiguration;                      // saves the modified sections of config.xml
  std::function<void(AliasVariableList&)> addDefaultVariables;  // the main frame's default variables
};

void RegisterProjectConfigurationDialogs();
