// What an opener of the new-variable dialog (dialog 313) hands it and takes back
// after OK: the variable (preset, then as edited) and the project's uses of
// addresses the dialog lists.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "commons/vars/AliasVariable.h"

struct VariablePropertiesRequest {
  AliasVariable variable;
  AliasVariableList usage;  // the project's uses of addresses
  // The name of the workspace item with that id (empty for none).
  std::function<std::string(uint16_t)> sheetName;
};
