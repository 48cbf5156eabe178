// The runtime calls on IEC direct addresses: input contacts, coils, and the
// assignment and read of WORD, DWORD and REAL variables. Each is one call with the
// address's resource operand in line behind it ("\tbl __<routine>\n\t.word 0x%08lX\n"),
// made as a runtime-call record of size 8 that forgets the registers the printer
// tracks; the routine is entered in the external list.
//
// Edge contacts and edge coils (INPUT_P, INP_P, INPUT_N, INP_N, OUT_P, OUT_N) are
// refused with error 752 naming the component and its address: the runtime's edge
// routines are function blocks with records, not in-line-operand calls.
#pragma once

#include <cstdint>
#include <string_view>

struct DirectAddress;

// An input contact of the component: 8, or 0 when nothing was emitted.
uint8_t __iltgt_MemoryIORead(uint16_t component, std::string_view blockName, const DirectAddress& address);
// A coil of the component: 8, or 0 when nothing was emitted.
uint8_t __iltgt_MemoryIOWrite(uint16_t component, std::string_view blockName, const DirectAddress& address);
// r0 stored to, or read from, the address; 8.
uint8_t Thumb2EmitAssign(const DirectAddress& address, uint16_t type);
uint8_t Thumb2EmitReadVariable(const DirectAddress& address, uint16_t type);
