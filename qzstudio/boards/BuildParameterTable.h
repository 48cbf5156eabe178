// The parameter table every build writes as parmstbl.asm: the PWM and MODBUS
// settings of the IDE configuration, each a named item with its identifier and its
// value as decimal text.
#pragma once

// Empties the global parameter-table list and appends the nine items; 1.
int ArmBuild_FillParameterTable();
