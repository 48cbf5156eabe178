// A hexadecimal dump of a memory block to the build page of the output pane.
#pragma once

#include <cstdint>

// "Dumping %d bytes (%02XH) at %08lXH", then lines of 16 positions ("%04X [%08X] : ",
// 16 × "%02X " or "-- " past the end, " - " and the 16 characters: letters and digits
// as they are, everything else '.'), then an empty line. 1.
int HexDump(uint32_t address, const uint8_t* data, uint16_t size);
