// The MODBUS wake-up exchange on the serial channel at 57,600 baud: read the
// controller's identification register; when it does not answer with the
// identification code, write the wake-up value to its wake register. The serial port
// is left at the rate it had.
#pragma once

#include <cstdint>

#include "plclink/plclink.h"

namespace plclink {

class Link;

// Read from holding register 0xFFFF of a controller that is awake.
inline constexpr uint16_t kModbusIdentityCode = 0x515A;
// Written to holding register 0xFE00 to wake the controller's link.
inline constexpr uint16_t kModbusWakeValue = 0xA55A;
inline constexpr uint16_t kModbusIdentityRegister = 0xFFFF;
inline constexpr uint16_t kModbusWakeRegister = 0xFE00;
inline constexpr uint32_t kModbusWakeBaud = 57600;

// Always 0; the device information is not read.
int ModbusWakeUp(Link& link, int channel, tagPLCLINK& r, const tagDEVICE_INFO* info);
// 0 when the controller answered its identification code, kNoAnswer without an
// answer in 500 ms, kIdentityMismatch with another value. The value read goes into
// `reserved1` (host order).
int ModbusReadIdentity(Link& link, int channel, tagPLCLINK& r);
// Sends the wake-up value without waiting for a reply; 0.
int ModbusSendWakeValue(Link& link, int channel, tagPLCLINK& r);

}  // namespace plclink
