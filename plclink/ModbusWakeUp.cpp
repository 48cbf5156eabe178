/*
 * Wakes a controller over MODBUS. The port is switched to the wake rate, the identification
 * register is read, and the wake-up value is written whenever that read gives anything but the
 * identification code. Both requests share one helper for the field layout, and the reply is
 * picked out of the link's shared MODBUS master.
 */
#include "plclink/ModbusWakeUp.h"

#include <cstring>

#include "plclink/Link.h"
#include "qzlang/MessageCodes.h"

namespace plclink {
namespace {

constexpr uint32_t kIdentityWaitMs = 500;
constexpr uint32_t kAfterWakeMs = 100;

// Station, function, register and value, each added to the CRC, then the CRC.
void SendRegisterRequest(ModbusMaster& modbus, int channel, uint8_t station, uint8_t function, uint16_t reg,
                         uint16_t value) {
  // Register and value go high byte first: 0xFE00 is sent as FE 00.
  const uint8_t fields[] = {station,
                            function,
                            static_cast<uint8_t>(reg >> 8),
                            static_cast<uint8_t>(reg),
                            static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value)};
  modbus.SendRequest(channel, fields, sizeof fields);
}

void SetReserved(tagPLCLINK& r, uint16_t value) { std::memcpy(r.reserved1, &value, sizeof value); }

}  // namespace

int ModbusWakeUp(Link& link, int channel, tagPLCLINK& r, const tagDEVICE_INFO*) {
  platform::SerialPort& serial = link.channels.Serial();
  const uint32_t previous = serial.Baud();
  serial.SetBaud(kModbusWakeBaud);
  // No answer and a wrong code are treated alike; only the value left in `reserved1` tells them
  // apart from here on.
  if (ModbusReadIdentity(link, channel, r) != 0) ModbusSendWakeValue(link, channel, r);
  // The write is not waited for, so the port must stay at the wake rate for a while before the old
  // rate returns.
  link.time.WaitWithPump(kAfterWakeMs);
  if (previous != 0) serial.SetBaud(previous);
  return 0;
}

int ModbusReadIdentity(Link& link, int channel, tagPLCLINK& r) {
  // Cleared first, so that a time-out leaves 0 and not the value of an earlier read.
  SetReserved(r, 0);
  link.channels.DropInput(channel);
  link.modbus.ResetReceiver();
  const auto station = static_cast<uint8_t>(r.station);
  SendRegisterRequest(link.modbus, channel, station, 3, kModbusIdentityRegister, 1);
  if (link.modbus.WaitReply(station, kIdentityWaitMs)) return codes::kNoAnswer;
  // Only a read reply of at least one register carries an identification.
  const ModbusMaster& modbus = link.modbus;
  // The count is in bytes, two to a register: 51 5A is put together as 0x515A.
  const bool read = modbus.LastOutcome() == ModbusMaster::Outcome::Data && modbus.DataCount() >= 2;
  const auto value = read ? static_cast<uint16_t>(modbus.Data()[0] << 8 | modbus.Data()[1]) : uint16_t{0};
  SetReserved(r, value);
  return value == kModbusIdentityCode ? 0 : codes::kIdentityMismatch;
}

int ModbusSendWakeValue(Link& link, int channel, tagPLCLINK& r) {
  SendRegisterRequest(link.modbus, channel, static_cast<uint8_t>(r.station), 6, kModbusWakeRegister, kModbusWakeValue);
  return 0;
}

}  // namespace plclink
