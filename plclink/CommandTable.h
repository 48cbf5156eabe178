// The commands of __PLC_Control by code. Each command reads the fields of the
// request it needs, works through the link and answers 0 or a result code; a code
// without a command answers -1.
#pragma once

#include "plclink/plclink.h"

namespace plclink {

class Link;

int RunCommand(Link& link, tagPLCLINK& request, const tagDEVICE_INFO* device);
// The debugger request of __PLC_ControlV2 (command byte '+', device 'G').
int RunDebuggerRequest(Link& link, PLCStr& request);

// The serial rates the port accepts; any other rate becomes 9600.
uint32_t ValidSerialBaud(uint32_t baud);
// The serial port number a request names: 1 to 32, any other number 1.
int ValidComPort(int number);

}  // namespace plclink
