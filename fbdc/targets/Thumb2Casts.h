// The type conversions of the compiler's CAST blocks: the value in r0 converted from
// the source to the result type, by one rule shared with the runtime's conversion
// routines:
//   - a source is read at its own width: INT signed 16 bits, BYTE 8 and WORD 16 bits
//     unsigned, TIME and DURATION32 their ticks (bits 0-27);
//   - to BOOL, non-zero gives 1;
//   - integer to integer wraps to the result's width; a TIME or DURATION32 result is
//     the tick count, 0 for a negative INT or DINT (as for a negative REAL);
//   - integer to REAL rounds to nearest; REAL to the others truncates toward zero
//     and saturates, NaN giving 0.
// Pairs of other types, and a type to itself other than REAL, leave a "DEFAULT!"
// banner and no code.
#pragma once

#include <cstdint>
#include <vector>

struct CastLine {
  const char* text;     // one instruction line with its tab and line feed
  uint8_t size;         // the size the record is given
  const char* routine;  // the routine it calls (without "__"), or null
};

// The lines of the pair; false for a pair without a conversion (the DEFAULT! banner).
bool Thumb2CastLines(uint16_t source, uint16_t result, std::vector<CastLine>& lines);

// The banner and the code records of the conversion; each called routine is entered
// in the external list.
void IL_Cast(uint16_t source, uint16_t result);
