// What the IDE knows of the two controller boards, Kestrel and Osprey, without
// reading any file: the board's I/O points as project variables, its connector
// pins with their signal functions, its PLC word table and the PWM parameters kept
// in the project's configuration archive. The selected target's name chooses the
// board; the tables are rebuilt from the code every time they are asked for.
#pragma once

#include "commons/vars/AliasVariable.h"
#include "commons/xml/pinproperties.h"

class PLCWordTableManager;

// 1 after filling `variables` (emptied first), 0 for an unknown target (internal
// error -2); a null list does nothing and answers 1.
int TargetBoard_BuildIoPointTable(AliasVariableList* variables);
// Fills `pins` (emptied first) and places them; 1, also for an unknown target
// (internal error -2, the list untouched).
int TargetBoard_BuildPinTable(PinPropertiesList& pins);
// The PWM frequency and steps of channel 1 from the archive path
// "\quenby4\pwmparms" (1000 and 64 when missing) into the IDE configuration; 1.
int TargetBoard_LoadPwmParameters();
// The PWM values and the MODBUS values of channel 1 ("\quenby4\modbus\ch1\": enable
// 0, address 1, port 1, 115200 baud, RS485 transmit pin 1, byte time-out 100, end of
// frame 250 when missing) from the archive into the IDE configuration; 1.
int TargetBoard_LoadProjectSettings();
// The PWM frequency and steps and the MODBUS values of the IDE configuration into the
// project's configuration archive ("\quenby4\pwmparms", "\quenby4\modbus\ch1\"),
// where the build and the next opening of the project find them; 1.
int TargetBoard_StoreProjectSettings();
// Empties the manager's tables and defines the target's one table; 1.
int TargetBoard_DefineWordTables(PLCWordTableManager& manager);

// Attribute words of a board's I/O points.
inline constexpr uint32_t kBoardInputPoint = 0x1E000;
inline constexpr uint32_t kBoardOutputPoint = 0x2E000;
