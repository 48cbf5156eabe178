/*
 * Copies nine PWM and MODBUS settings from the in-memory IDE configuration into the global
 * parameter table list; nothing is read from the project archive here, so the configuration has to
 * be loaded before the call.
 */
#include "qzstudio/boards/BuildParameterTable.h"

#include <cstdint>

#include "commons/xml/IdeGlobals.h"
#include "platform/Format.h"

namespace {

struct ParameterRow {
  const char* name;
  int32_t id;
  int32_t value;
};

}  // namespace

int ArmBuild_FillParameterTable() {
  const IDEConfiguration& config = GetIDEConfiguration();
  const DevAndPeriphSection& pwm = config.devAndPeriph;
  const ModbusSection& modbus = config.modbus;
  // The names match the archive keys in TargetBoard.cpp, but this list is separate: a new setting
  // needs a row in both.
  const ParameterRow rows[] = {
      {"pwm1freq", 0x5000001, static_cast<int32_t>(pwm.pwm1freq)},
      {"pwm1steps", 0x5000002, static_cast<int32_t>(pwm.pwm1steps)},
      {"mbch1krnen", 0x9000001, modbus.kernelEnable},
      {"mbch1adr", 0x9000002, modbus.stationAddress},
      {"mbch1br", 0x9000003, static_cast<int32_t>(modbus.baudRate)},
      {"mbch1port", 0x9000004, modbus.uartPort},
      {"mbch1rs485txpin", 0x9000005, modbus.rs485TxPin},
      {"mbch1btb", 0x9000006, modbus.mbch1btb},
      {"mbch1eof", 0x9000007, modbus.mbch1eof},
  };
  ParameterTableList& list = GetParameterTableList();
  // Emptied first, so a second build replaces the nine items instead of appending nine more.
  list.RemoveAllItems();
  for (const ParameterRow& row : rows) {
    ParameterTableItem item;
    item.name = row.name;
    item.id = row.id;
    item.value.SetString(platform::Format("%ld", row.value).c_str());
    list.AddItem(&item, true);
  }
  return 1;
}
